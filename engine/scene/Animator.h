#pragma once
// Runs animations on one node from the node's clock: turns the clock into a
// progress, applies every entry at it and announces the end.

#include "engine/core/Callback.h"
#include "engine/core/Ref.h"
#include "engine/scene/Animation.h"

#include <list>

class IAnimation;
class Mover;
class TransformNode;

struct AnimatorEntry {
    IAnimation* animation = nullptr; // holds one use
    AnimationTargets targets;        // keyed chains only
};

class Animator : public ref_object {
public:
    explicit Animator(TransformNode* node);
    // Stops: chains snap to their end state; no signal, no end callback.
    ~Animator() override;
    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;

    // Adds an entry and applies every entry at progress 0. Always true.
    bool Add(IAnimation* animation);
    void AddById(int id);
    void AddByName(const char* name);

    // Advances the node's clock unless paused.
    void Tick();
    // One frame; false when nothing is left to run.
    bool Update();

    void SetPaused(bool paused) { m_paused = paused; }
    bool IsPaused() const { return m_paused; }

    // Called with the node when an animation of this Animator has ended.
    Callback& GetEndCallback() { return m_endCallback; }
    void SetEndCallback(const Callback& callback) { m_endCallback = callback; }

    TransformNode* GetNode() const;
    bool IsEmpty() const { return m_entries.empty(); }
    // The first Mover among the entries, or null.
    Mover* FindMover() const;

private:
    void ApplyAll(float progress);

    Callback m_endCallback;
    std::list<AnimatorEntry> m_entries;
    ref<TransformNode> m_node;
    bool m_paused = false;
};
