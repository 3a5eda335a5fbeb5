#pragma once
// One keyed track of a named animation. The tracks of an animation form a
// chain headed by the track that the AnimationManager registers; the chain
// is applied on an Animator's target array, one slot per target index.

#include "engine/core/Ref.h"
#include "engine/resources/Loader.h"
#include "engine/scene/IAnimation.h"

#include <memory>
#include <string>

class TransformNode;

using AnimationTargets = std::unique_ptr<ref<TransformNode>[]>;

class Animation : public ILoadable, public IAnimation {
public:
    // Interpolation kinds; every kind but linear evaluates stepped.
    enum { Linear = 0, Step = 1, Bezier = 2 };

    // Takes one use.
    Animation();
    // Deletes the rest of the chain too.
    ~Animation() override;

    // Each track kind reads one key from a "Point" element.
    void Load(ILoadable* parent, IElementLoad& element) override = 0;
    void End(ILoadable* parent) override {}
    void AddChild(ILoadable* child) override {}

    // The chain from this track on, every track on the one node.
    void Apply(float progress, TransformNode* node) final;
    // This track alone at a progress.
    virtual void ApplyTrack(float progress, TransformNode* node) = 0;
    // Kinds that keep per-node state create it here.
    virtual void Begin(TransformNode* node) {}
    // Frees the per-node state of this track on the node.
    virtual void Finish(TransformNode* node);

    void SetName(const char* name);
    const char* GetName() const;
    void SetTargetName(const char* name);
    const char* GetTargetName() const;
    void SetTargetIndex(int index) { m_targetIndex = index; }
    int GetTargetIndex() const { return m_targetIndex; }
    void SetDuration(float seconds) { m_duration = seconds; }
    float GetDuration() const { return m_duration; }
    void SetInterpolation(int kind) { m_interpolation = kind; }
    int GetInterpolation() const { return m_interpolation; }

    // Puts the track directly after this one.
    void AppendTrack(Animation* track);
    Animation* GetNext() const { return m_next; }

    // Chain operations, on the head.
    AnimationTargets ResolveTargets(TransformNode* node) const;
    int TargetCount() const;
    void ApplyToTargets(float progress, const AnimationTargets& targets);
    void BeginTargets(const AnimationTargets& targets);
    void FinishTargets(const AnimationTargets& targets);

private:
    std::unique_ptr<std::string> m_name;
    Animation* m_next = nullptr;
    std::unique_ptr<std::string> m_targetName;
    int m_targetIndex = 0;
    float m_duration = 1.0f;
    int m_interpolation = Linear;
};

// The do-nothing animation that stands for id -1.
class AnimEmpty : public Animation {
public:
    void Load(ILoadable* parent, IElementLoad& element) override {}
    void ApplyTrack(float progress, TransformNode* node) override {}
    void Finish(TransformNode* node) override {}

    // The one shared instance, alive for the whole program.
    static AnimEmpty* Get();
};
