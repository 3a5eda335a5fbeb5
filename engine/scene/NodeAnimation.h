#pragma once
// The node-side entries of animation and movement: prepare and play
// animations by id, name or object, start moves, place a node on its
// mover's path and pause the animators of a tree. TransformNode's own play
// and move operations hand over to these.

#include "engine/core/Callback.h"
#include "engine/core/math/Vector.h"

class Animator;
class IAnimation;
class Mover;
class TransformNode;

// Stops the node's Animator and sets its clock for the animation; false when
// the id gives no animation. A duration not above 0 takes the animation's own.
bool PrepareAnimation(TransformNode* node, int id, float duration);
// The same for any animation object, with the duration used as it is.
bool PrepareAnimationObj(TransformNode* node, IAnimation* animation, float duration);

Animator* PlayAnimationId(TransformNode* node, int id, float duration, Callback::PlainFunction callback = nullptr);
Animator* PlayAnimation(TransformNode* node, const char* name, float duration,
                        Callback::PlainFunction callback = nullptr);
Animator* PlayAnimationObj(TransformNode* node, IAnimation* animation, float duration,
                           Callback::PlainFunction callback = nullptr);
// Plays the named animation with an end callback on an object.
Animator* PlayAnimationCallback(TransformNode* node, const char* name, float duration, const Callback& endCallback);

// A new Mover for the node, set up by speed (> 0) or time, added to animator.
Animator* StartMove(TransformNode* node, Animator* animator, const math::vector2& target, float speed, float time);
Animator* MoveToSpeed(TransformNode* node, const math::vector2& target, float speed,
                      Callback::PlainFunction callback = nullptr);
Animator* MoveToTime(TransformNode* node, const math::vector2& target, float time,
                     Callback::PlainFunction callback = nullptr);
// The time of a move limited to a speed range.
float ClampMoveTime(TransformNode* node, const math::vector2& target, float time, float minSpeed, float maxSpeed);

// The Mover that the node's Animator runs, or null.
Mover* GetMover(const TransformNode* node);
// Places the node in its mover's path frame; nothing without a mover.
void SetPositionOnPath(TransformNode* node, const math::vector2& point);

// Pauses or resumes the Animators of the node and of all its descendants.
void PauseAnimations(TransformNode* node, bool paused);
