/*
 * Registers animation chains and drives the Animators that run them. A chain's id is its index in
 * a vector that only grows until the destructor, so ids stay valid while chains are replaced.
 * Playing leads from an id to a chain to a fresh Animator on the node, which Update then drives
 * each frame. The running list holds refs that turn null when their Animator is deleted, so
 * stopping one leaves an empty entry for the next Update to erase.
 */
#include "engine/scene/AnimationManager.h"

#include "engine/core/Log.h"
#include "engine/core/SignalManager.h"
#include "engine/core/TraceScope.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Animator.h"
#include "engine/scene/TransformNode.h"

#include <cstring>

namespace {
bool g_managerExists = false;

void StopOnDestroy(TransformNode* node)
{
    // Asking first keeps a node that dies without a manager from reaching Instance().
    if (AnimationManager::Exists())
        AnimationManager::Instance()->StopAnimator(node);
}
} // namespace

bool HasAnimationManager()
{
    return g_managerExists;
}

AnimationManager::AnimationManager()
{
    g_managerExists = true;
    TransformNode::SetDestroyHook(&StopOnDestroy);
}

AnimationManager::~AnimationManager()
{
    TraceScope scope("AnimationManager::~AnimationManager");
    // Animators go first: their destructors still apply and release the chains deleted below.
    for (ref<Animator>& animator : m_running)
        delete animator.Get();
    m_running.clear();
    for (Animation* head : m_animations)
        delete head;
    m_animations.clear();
    TransformNode::SetDestroyHook(nullptr);
    g_managerExists = false;
}

int AnimationManager::AddAnimation(Animation* head)
{
    if (!head)
        return -1;
    const int id = IndexOf(head->GetName());
    // A head without a name also gets -1, so it is appended and no name finds it. With three
    // chains held, the new id is 3.
    if (id < 0) {
        m_animations.push_back(head);
        return int(m_animations.size()) - 1;
    }
    // The old chain goes with the manager's use; Animators that still run
    // it hold their own uses and free it when they are done.
    Animation* old = m_animations[id];
    m_animations[id] = head;
    // Registering the same head again must not drop the use the manager still relies on.
    if (old != head)
        old->Release();
    return id;
}

int AnimationManager::IndexOf(const char* name) const
{
    if (!name)
        return -1;
    for (size_t i = 0; i < m_animations.size(); ++i) {
        const char* own = m_animations[i]->GetName();
        if (own && std::strcmp(own, name) == 0)
            return int(i);
    }
    return -1;
}

Animation* AnimationManager::GetAnimation(int id) const
{
    if (id == -1)
        return AnimEmpty::Get();
    if (id < 0 || id >= int(m_animations.size()))
        return nullptr;
    return m_animations[id];
}

Animation* AnimationManager::FindAnimation(const char* name) const
{
    // An unknown name gives the empty animation, not null, because IndexOf answers -1.
    return GetAnimation(IndexOf(name));
}

const char* AnimationManager::GetAnimationName(int id) const
{
    if (id < 0 || id >= int(m_animations.size()))
        return nullptr;
    return m_animations[id]->GetName();
}

int AnimationManager::EventId(const char* event, const char* file) const
{
    if (m_events && event) {
        for (const AnimationEventName* entry = m_events; entry->name; ++entry)
            if (std::strcmp(entry->name, event) == 0)
                return entry->id;
    }
    Out_log("Animation event:%s not defined in file:%s", event ? event : "", file ? file : "");
    return 0;
}

void AnimationManager::FireEvent(int id)
{
    GetSignal(SignalAnimationEvent)->EmitObject(ToCallbackArg(id));
}

void AnimationManager::NotifyAnimationEnded(TransformNode* node)
{
    GetSignal(SignalAnimationEnded)->EmitReference<TransformNode>(node);
}

Animator* AnimationManager::CreateAnimator(TransformNode* node)
{
    // Stopping first matters: the old Animator's destructor snaps its chains to their end, which
    // would otherwise overwrite the new start state.
    StopAnimator(node);
    auto* animator = new Animator(node);
    m_running.emplace_back(animator);
    return animator;
}

Animator* AnimationManager::FindAnimator(const TransformNode* node) const
{
    for (const ref<Animator>& entry : m_running) {
        Animator* animator = entry.Get();
        if (animator && animator->GetNode() == node)
            return animator;
    }
    return nullptr;
}

void AnimationManager::StopAnimator(TransformNode* node)
{
    // An Animator whose node died also reports a null node, so FindAnimator would match it without
    // this check.
    if (!node)
        return;
    delete FindAnimator(node);
}

Animator* AnimationManager::Play(IAnimation* animation, TransformNode* node, Callback::PlainFunction function)
{
    Animator* animator = CreateAnimator(node);
    animator->GetEndCallback().SetFunction(function);
    animator->Add(animation);
    return animator;
}

Animator* AnimationManager::PlayById(int id, TransformNode* node, Callback::PlainFunction function)
{
    return Play(GetAnimation(id), node, function);
}

void AnimationManager::Update()
{
    TraceScope scope("AnimationManager::Update");
    // All clocks advance in this pass, before the second pass lets any end handler run.
    for (auto it = m_running.begin(); it != m_running.end();) {
        Animator* animator = it->Get();
        if (!animator || !animator->GetNode()) {
            // An Animator whose node died goes with it.
            it = m_running.erase(it);
            delete animator;
            continue;
        }
        animator->Tick();
        ++it;
    }

    // End handlers may start or stop Animators and so change m_running; the walk uses a copy. An
    // Animator started there gets its first Tick next frame.
    const std::list<ref<Animator>> walk = m_running;
    for (const ref<Animator>& entry : walk) {
        Animator* animator = entry.Get();
        // The ref is read again because a handler may already have deleted the Animator; it is
        // then null and the delete does nothing.
        if (animator && !animator->Update())
            delete entry.Get();
    }
}
