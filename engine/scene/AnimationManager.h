#pragma once
// The registry of animations by name and id (-1 is the empty animation) and
// the list of running Animators, updated once per frame.

#include "engine/core/Callback.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"

#include <list>
#include <vector>

class Animation;
class Animator;
class IAnimation;
class TransformNode;

// One entry of the game's table of animation event names; the table ends
// with an entry whose name is null.
struct AnimationEventName {
    const char* name;
    int id;
};

class AnimationManager : public Singleton<AnimationManager> {
public:
    // Installs the node destroy hook that stops a dying node's Animator.
    AnimationManager();
    // Deletes every running Animator, then every animation.
    virtual ~AnimationManager();

    // Registers a chain under its head's name; a known name is replaced in
    // place and keeps its id. A replaced chain lives on while Animators run it.
    int AddAnimation(Animation* head);
    int IndexOf(const char* name) const;
    // -1: the empty animation; outside 0..count-1: null.
    Animation* GetAnimation(int id) const;
    Animation* FindAnimation(const char* name) const;
    const char* GetAnimationName(int id) const;
    int GetCount() const { return int(m_animations.size()); }

    void SetEventTable(const AnimationEventName* table) { m_events = table; }
    // The id of a named event; 0 with a log line when the table lacks it.
    int EventId(const char* event, const char* file) const;
    // Signal 9 with the id.
    void FireEvent(int id);
    // Signal 7 with a reference to the node.
    void NotifyAnimationEnded(TransformNode* node);

    // Deletes the node's Animator, if any, and starts a new one.
    Animator* CreateAnimator(TransformNode* node);
    Animator* FindAnimator(const TransformNode* node) const;
    void StopAnimator(TransformNode* node);
    Animator* Play(IAnimation* animation, TransformNode* node, Callback::PlainFunction function);
    Animator* PlayById(int id, TransformNode* node, Callback::PlainFunction function);

    // Once per frame: ticks every clock, then updates every Animator.
    void Update();

private:
    std::vector<Animation*> m_animations;
    std::list<ref<Animator>> m_running;
    const AnimationEventName* m_events = nullptr;
};

// Whether the manager exists, without making it.
bool HasAnimationManager();
