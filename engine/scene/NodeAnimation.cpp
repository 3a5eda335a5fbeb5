/*
 * Starts animations and moves on scene nodes through the AnimationManager. Playing by id or object
 * first prepares the node, which stops its present Animator and rewinds its clock, and then asks
 * the manager for a new Animator; a name is turned into an id beforehand. Moves build a Mover and
 * add it to an Animator, with -1 passed for whichever of speed and time is not in use. The
 * remaining functions limit a move's time, or look up a node's current Animator to reach its Mover
 * or to pause it.
 */
#include "engine/scene/NodeAnimation.h"

#include "engine/scene/Animation.h"
#include "engine/scene/AnimationManager.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Mover.h"
#include "engine/scene/TransformNode.h"

#include <algorithm>

bool PrepareAnimation(TransformNode* node, int id, float duration)
{
    AnimationManager* manager = AnimationManager::Instance();
    Animation* animation = manager->GetAnimation(id);
    if (!animation || !node)
        return false;
    // Written as a negated test so that a NaN duration also falls back to the animation's own.
    if (!(duration > 0.0f))
        duration = animation->GetDuration();
    // Stopping waits until the id has proved valid, so a bad id leaves the running animation and
    // the clock untouched.
    manager->StopAnimator(node);
    node->SetInheritColor(true, true);
    node->SetDuration(duration);
    node->SetTime(0.0f);
    return true;
}

bool PrepareAnimationObj(TransformNode* node, IAnimation* animation, float duration)
{
    if (!node)
        return false;
    AnimationManager::Instance()->StopAnimator(node);
    node->SetInheritColor(true, true);
    node->SetDuration(duration);
    node->SetTime(0.0f);
    return true;
}

Animator* PlayAnimationId(TransformNode* node, int id, float duration, Callback::PlainFunction callback)
{
    if (!PrepareAnimation(node, id, duration))
        return nullptr;
    return AnimationManager::Instance()->PlayById(id, node, callback);
}

Animator* PlayAnimation(TransformNode* node, const char* name, float duration, Callback::PlainFunction callback)
{
    return PlayAnimationId(node, AnimationManager::Instance()->IndexOf(name), duration, callback);
}

Animator* PlayAnimationObj(TransformNode* node, IAnimation* animation, float duration,
                           Callback::PlainFunction callback)
{
    if (!PrepareAnimationObj(node, animation, duration))
        return nullptr;
    return AnimationManager::Instance()->Play(animation, node, callback);
}

Animator* PlayAnimationCallback(TransformNode* node, const char* name, float duration, const Callback& endCallback)
{
    AnimationManager* manager = AnimationManager::Instance();
    const int id = manager->IndexOf(name);
    if (!PrepareAnimation(node, id, duration))
        return nullptr;
    // The Animator is built step by step because PlayById takes a plain function, not a Callback
    // object. The end callback is in place before the animation is added.
    Animator* animator = manager->CreateAnimator(node);
    animator->SetEndCallback(endCallback);
    animator->Add(manager->GetAnimation(id));
    return animator;
}

Animator* StartMove(TransformNode* node, Animator* animator, const math::vector2& target, float speed, float time)
{
    if (!node || !animator)
        return animator;
    auto* mover = new Mover(node);
    if (speed > 0.0f) {
        // A result under 0.001 is replaced by a timed move of 0.001, the same floor that the time
        // branch applies.
        if (mover->MoveWithSpeed(target, speed) < 0.001f)
            mover->MoveInTime(target, 0.001f);
    } else if (time > 0.0f) {
        mover->MoveInTime(target, std::max(time, 0.001f));
    }
    animator->Add(mover);
    return animator;
}

Animator* MoveToSpeed(TransformNode* node, const math::vector2& target, float speed, Callback::PlainFunction callback)
{
    if (!node)
        return nullptr;
    Animator* animator = AnimationManager::Instance()->CreateAnimator(node);
    animator->GetEndCallback().SetFunction(callback);
    return StartMove(node, animator, target, speed, -1.0f);
}

Animator* MoveToTime(TransformNode* node, const math::vector2& target, float time, Callback::PlainFunction callback)
{
    if (!node)
        return nullptr;
    Animator* animator = AnimationManager::Instance()->CreateAnimator(node);
    animator->GetEndCallback().SetFunction(callback);
    return StartMove(node, animator, target, -1.0f, time);
}

float ClampMoveTime(TransformNode* node, const math::vector2& target, float time, float minSpeed, float maxSpeed)
{
    // The distance is measured from the node's own position, so target has to be in the same
    // space.
    const math::vector2* from = node->GetPosition();
    const float distance = math::vector2(target.x - from->x, target.y - from->y).Length();
    const float speed = distance / time;
    // A limit of 0 or less is off. Distance 100 in 10 s is speed 10, so minSpeed 20 shortens the
    // move to 5 s; in 1 s it is speed 100, so maxSpeed 50 stretches it to 2 s.
    if (minSpeed > 0.0f && minSpeed > speed)
        return distance / minSpeed;
    if (maxSpeed > 0.0f && speed > maxSpeed)
        return distance / maxSpeed;
    return time;
}

Mover* GetMover(const TransformNode* node)
{
    if (!node || !AnimationManager::Exists())
        return nullptr;
    Animator* animator = AnimationManager::Instance()->FindAnimator(node);
    return animator ? animator->FindMover() : nullptr;
}

void SetPositionOnPath(TransformNode* node, const math::vector2& point)
{
    if (Mover* mover = GetMover(node))
        mover->PlaceOnPath(point);
}

void PauseAnimations(TransformNode* node, bool paused)
{
    if (!node)
        return;
    // A node without an Animator is passed over, but its children are still visited.
    if (Animator* animator = AnimationManager::Instance()->FindAnimator(node))
        animator->SetPaused(paused);
    for (TransformNode* child = node->GetFirstChild(); child; child = child->GetNextSibling())
        PauseAnimations(child, paused);
}
