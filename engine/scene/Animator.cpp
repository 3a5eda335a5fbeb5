/*
 * Runs a list of animations on one node, all at the progress of that node's clock. Add takes a use
 * of the animation and shows its start; after that the manager calls Tick and then Update once per
 * frame. At progress 1 Update finishes the entries that do not repeat, drops them and announces
 * the end. A false answer from Update tells the manager to delete the Animator, and the destructor
 * gives back the uses still held.
 */
#include "engine/scene/Animator.h"

#include "engine/scene/AnimationManager.h"
#include "engine/scene/Mover.h"
#include "engine/scene/TransformNode.h"

#include <cmath>

Animator::Animator(TransformNode* node) : m_node(node) {}

Animator::~Animator()
{
    for (AnimatorEntry& entry : m_entries) {
        // The chain must snap and finish its targets while its use is still held, since the
        // Release below may delete it.
        if (entry.targets) {
            auto* chain = static_cast<Animation*>(entry.animation);
            chain->ApplyToTargets(1.0f, entry.targets);
            chain->FinishTargets(entry.targets);
            entry.targets.reset();
        }
        // A chain gives its use back too, so a replaced chain can go.
        if (IAnimation* animation = entry.animation) {
            entry.animation = nullptr;
            animation->Release();
        }
    }
    m_entries.clear();
}

TransformNode* Animator::GetNode() const
{
    return m_node.Get();
}

bool Animator::Add(IAnimation* animation)
{
    AnimatorEntry entry;
    entry.animation = animation;
    if (animation) {
        animation->AddRef();
        // A chain looks up its targets once, here, and later frames reuse them. Other animations
        // get the node at each Apply and know their Animator as owner.
        if (auto* chain = dynamic_cast<Animation*>(animation)) {
            entry.targets = chain->ResolveTargets(m_node.Get());
            chain->BeginTargets(entry.targets);
        } else {
            animation->SetOwner(this);
        }
    }
    m_entries.push_back(std::move(entry));
    ApplyAll(0.0f);
    return true;
}

void Animator::AddById(int id)
{
    Add(AnimationManager::Instance()->GetAnimation(id));
}

void Animator::AddByName(const char* name)
{
    AddById(AnimationManager::Instance()->IndexOf(name));
}

void Animator::Tick()
{
    if (m_paused)
        return;
    if (TransformNode* node = m_node.Get())
        node->Advance();
}

void Animator::ApplyAll(float progress)
{
    TransformNode* node = m_node.Get();
    for (AnimatorEntry& entry : m_entries) {
        if (!entry.animation)
            continue;
        // Targets are set only for entries that Add found to be an Animation, which is what makes
        // the static_cast valid.
        if (entry.targets)
            static_cast<Animation*>(entry.animation)->ApplyToTargets(progress, entry.targets);
        else
            entry.animation->Apply(progress, node);
    }
}

bool Animator::Update()
{
    if (m_paused)
        return true;
    TransformNode* node = m_node.Get();
    if (!node)
        return false;
    const float progress = node->GetProgress();

    if (progress >= 1.0f) {
        for (AnimatorEntry& entry : m_entries) {
            if (!entry.animation)
                continue;
            // At progress 1.03 a repeating entry only wraps the clock and is applied again next
            // frame, a Mover gets the raw 1.03, and everything else gets exactly 1, so it lands on
            // its end state.
            if (entry.animation->IsRepeat())
                node->WrapTime();
            else if (dynamic_cast<Mover*>(entry.animation))
                entry.animation->Apply(progress, node);
            else if (entry.targets)
                static_cast<Animation*>(entry.animation)->ApplyToTargets(1.0f, entry.targets);
            else
                entry.animation->Apply(1.0f, node);
        }

        ref<Mover> finishedMover;
        bool removed = false;
        // Finished entries leave the list before any handler runs, so a handler that deletes this
        // Animator does not make the destructor release them a second time.
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (!it->animation || it->animation->IsRepeat()) {
                ++it;
                continue;
            }
            if (auto* mover = dynamic_cast<Mover*>(it->animation))
                finishedMover = mover;
            else
                it->animation->Release();
            it = m_entries.erase(it);
            removed = true;
        }

        if (removed) {
            // Handlers may delete this Animator: nothing of it is read after
            // the signal but through these copies.
            ref<TransformNode> nodeRef(node);
            ref<Animator> self(this);
            const Callback callback = m_endCallback;
            if (nodeRef.IsValid())
                AnimationManager::Instance()->NotifyAnimationEnded(nodeRef.Get());
            if (nodeRef.IsValid())
                callback.Invoke(ToCallbackArg(nodeRef.Get()));
            // The Mover's use is given back after the handlers, and through a ref, in case one of
            // them deleted it.
            if (Mover* mover = finishedMover.Get())
                static_cast<IAnimation*>(mover)->Release();
            if (!self.IsValid())
                return false;
        }
    } else if (progress >= 0.0f) {
        // A negative progress applies nothing but keeps the Animator running until the clock
        // reaches 0.
        ApplyAll(progress);
    }
    // Checked after the handlers, so an animation added by one of them keeps this Animator alive.
    return !m_entries.empty();
}

Mover* Animator::FindMover() const
{
    for (const AnimatorEntry& entry : m_entries)
        if (auto* mover = dynamic_cast<Mover*>(entry.animation))
            return mover;
    return nullptr;
}
