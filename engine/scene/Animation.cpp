/*
 * Links tracks into a chain and runs each operation along it, either on one node or on an array of
 * resolved targets. ResolveTargets builds that array from the tracks' name patterns and target
 * indices. The same array then goes to BeginTargets, to ApplyToTargets for each progress, and to
 * FinishTargets, so per-node state is freed on the nodes where it was made. The array carries no
 * length, so it must come from this chain, with no higher index set since.
 */
#include "engine/scene/Animation.h"

#include "engine/core/StringUtils.h"
#include "engine/scene/TransformNode.h"

#include <algorithm>

namespace {
std::unique_ptr<std::string> CopyName(const char* name)
{
    return name ? std::make_unique<std::string>(name) : nullptr;
}
} // namespace

Animation::Animation()
{
    SetUseCount(1);
}

Animation::~Animation()
{
    // Unlinked one by one, so a long chain does not recurse.
    Animation* next = m_next;
    m_next = nullptr;
    while (next) {
        Animation* after = next->m_next;
        next->m_next = nullptr;
        delete next;
        next = after;
    }
}

void Animation::Apply(float progress, TransformNode* node)
{
    for (Animation* track = this; track; track = track->m_next)
        track->ApplyTrack(progress, node);
}

void Animation::Finish(TransformNode* node)
{
    if (node)
        node->FreeState(this);
}

void Animation::SetName(const char* name)
{
    m_name = CopyName(name);
}

const char* Animation::GetName() const
{
    return m_name ? m_name->c_str() : nullptr;
}

void Animation::SetTargetName(const char* name)
{
    m_targetName = CopyName(name);
}

const char* Animation::GetTargetName() const
{
    return m_targetName ? m_targetName->c_str() : nullptr;
}

// Inserting B after A in the chain A, C gives A, B, C. The added track's own link is overwritten,
// so it must not already head a chain.
void Animation::AppendTrack(Animation* track)
{
    track->m_next = m_next;
    m_next = track;
}

// The highest index plus one, and at least 1. Indices 0 and 2 give three slots, with slot 1 left
// empty.
int Animation::TargetCount() const
{
    int largest = 0;
    for (const Animation* track = this; track; track = track->m_next)
        largest = std::max(largest, track->m_targetIndex);
    return largest + 1;
}

AnimationTargets Animation::ResolveTargets(TransformNode* node) const
{
    AnimationTargets targets(new ref<TransformNode>[TargetCount()]);
    for (const Animation* track = this; track; track = track->m_next) {
        if (track->m_targetIndex < 0)
            continue;
        ref<TransformNode>& slot = targets[track->m_targetIndex];
        const char* pattern = track->GetTargetName();
        // Without a pattern the track drives the start node itself.
        if (!pattern || !node) {
            slot = node;
            continue;
        }
        WildcardMatch match;
        match.SetPattern(pattern);
        // The start node is tested before FindNode is asked. If two tracks share an index, the
        // later one decides the slot.
        slot = match.Match(node->GetName()) ? node : node->FindNode(pattern);
    }
    return targets;
}

void Animation::ApplyToTargets(float progress, const AnimationTargets& targets)
{
    if (!targets)
        return;
    for (Animation* track = this; track; track = track->m_next)
        if (track->m_targetIndex >= 0)
            if (TransformNode* target = targets[track->m_targetIndex].Get())
                track->ApplyTrack(progress, target);
}

void Animation::BeginTargets(const AnimationTargets& targets)
{
    if (!targets)
        return;
    for (Animation* track = this; track; track = track->m_next)
        if (track->m_targetIndex >= 0)
            if (TransformNode* target = targets[track->m_targetIndex].Get())
                track->Begin(target);
}

void Animation::FinishTargets(const AnimationTargets& targets)
{
    if (!targets)
        return;
    for (Animation* track = this; track; track = track->m_next)
        if (track->m_targetIndex >= 0)
            if (TransformNode* target = targets[track->m_targetIndex].Get())
                track->Finish(target);
}

AnimEmpty* AnimEmpty::Get()
{
    // Made on first use and kept for the whole program (never released).
    static AnimEmpty* empty = new AnimEmpty();
    return empty;
}
