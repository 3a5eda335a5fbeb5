// Opening and closing transitions: the choice of FadeIn and FadeOut entries,
// the global transition rules, and playing one transition on a pane.

#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/scene/Animation.h"
#include "engine/scene/AnimationManager.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelManager.h"
#include "platform/System.h"

#include <climits>
#include <string>

namespace {

// The matcher is set up again on each call, so nothing is kept between patterns.
bool Matches(const std::string& pattern, const char* name)
{
    WildcardMatch match;
    match.SetPattern(pattern.c_str());
    return match.Match(name);
}

// The first live pane of the list whose name matches; dead references met
// on the way are erased.
PaneObject* FirstMatch(std::list<ref<PaneObject>>& panes, const std::string& pattern)
{
    // erase returns the element after the dead one, so the iterator only steps forward by itself
    // past a live pane that did not match.
    for (auto it = panes.begin(); it != panes.end();) {
        PaneObject* pane = it->Get();
        if (!pane) {
            it = panes.erase(it);
            continue;
        }
        if (Matches(pattern, pane->GetName()))
            return pane;
        ++it;
    }
    return nullptr;
}

} // namespace

// ---- PaneObject ----

const PanelLinkDesc* PaneObject::FindFadeIn(const char* name, int& index) const
{
    if (!m_desc)
        return nullptr;
    for (std::size_t i = 0; i < m_desc->fadeIn.size(); ++i) {
        const PanelLinkDesc& entry = m_desc->fadeIn[i];
        // Entries are tried in descriptor order and the first fit wins. With a name only pattern
        // entries count, with null only entries without a pattern. When nothing fits, index keeps
        // the value the caller gave it.
        if (entry.hasPattern ? (name && Matches(entry.pattern, name)) : name == nullptr) {
            index = int(i);
            return &entry;
        }
    }
    return nullptr;
}

// Returns the first entry whose pattern matches the name. Otherwise it returns the last entry
// without a pattern, and in that case index is left untouched, which ArrangeClosing relies on. A
// null name can only yield the entry without a pattern.
const PanelLinkDesc* PaneObject::FindFadeOut(const char* name, int& index) const
{
    if (!m_desc)
        return nullptr;
    const PanelLinkDesc* fallback = nullptr;
    for (std::size_t i = 0; i < m_desc->fadeOut.size(); ++i) {
        const PanelLinkDesc& entry = m_desc->fadeOut[i];
        if (!entry.hasPattern) {
            fallback = &entry;
            continue;
        }
        if (name && Matches(entry.pattern, name)) {
            index = int(i);
            return &entry;
        }
    }
    return fallback;
}

void PaneObject::StartTransition(const PanelLinkDesc* entry, TransitionEnd callback)
{
    // Without an entry there is nothing to play, so the callback runs at once. For OnCloseFinished
    // this means the pane is released before the call returns, so callers must hold a ref if they
    // touch the pane afterwards.
    if (!entry) {
        if (callback)
            callback(ToCallbackArg(this));
        return;
    }
    AnimationManager* animations = AnimationManager::Instance();
    Animation* animation = animations->GetAnimation(entry->animation);
    const char* kind = callback == &PaneObject::OnOpenFinished    ? "OPEN"
                       : callback == &PaneObject::OnCloseFinished ? "CLOSE"
                                                                  : "NULL";
    platform::DebugOutput(FormatText("Start animation. %s %s %s\n", GetName() ? GetName() : "",
                                     animation && animation->GetName() ? animation->GetName() : "", kind));
    // A duration in the entry, in milliseconds, overrides the length of the animation. With 0 in
    // the entry and an animation of 1.5 seconds the result is 1500.
    int durationMs = entry->duration;
    if (durationMs < 1)
        durationMs = animation ? int(animation->GetDuration() * 1000.0f) : 0;
    if (durationMs < 1)
        return;
    SetInheritColor(true, true);
    // The delay is in milliseconds and becomes a negative start time: 250 gives -0.25.
    SetTime(-entry->delay / 1000.0f);
    SetDuration(float(durationMs) / 1000.0f);
    // The pane's running animator is stopped before the new animation is played, so an opening
    // pane can be turned into a closing one halfway.
    animations->StopAnimator(this);
    animations->PlayById(entry->animation, this, callback);
    // Only an opening sets the input delay. The enable value is a factor on the duration: 800 ms
    // with 0.5 gives 0.4 seconds. The entry's own delay is not part of it.
    if (callback == &PaneObject::OnOpenFinished)
        m_inputDelay = float(durationMs) * entry->enable / 1000.0f;
}

// Plays the entry at that position directly, without the matching done by ArrangeOpening. An index
// outside the list, such as -1, does nothing.
void PaneObject::PlayFadeIn(int index)
{
    if (m_desc && index >= 0 && index < int(m_desc->fadeIn.size()))
        StartTransition(&m_desc->fadeIn[std::size_t(index)], &PaneObject::OnOpenFinished);
}

// Counterpart of PlayFadeIn for closing: the callback releases the pane when the transition ends.
void PaneObject::PlayFadeOut(int index)
{
    if (m_desc && index >= 0 && index < int(m_desc->fadeOut.size()))
        StartTransition(&m_desc->fadeOut[std::size_t(index)], &PaneObject::OnCloseFinished);
}

void PaneObject::OnOpenFinished(CallbackArg pane)
{
    if (auto* p = FromCallbackArg<PaneObject*>(pane))
        p->SetInheritColor(true, true);
}

// Last step of a closing. It can run from inside StartTransition, when no entry was found, as well
// as at the end of an animation.
void PaneObject::OnCloseFinished(CallbackArg pane)
{
    if (auto* p = FromCallbackArg<PaneObject*>(pane))
        p->Release();
}

// ---- PanelManager ----

bool PanelManager::ApplyTransitionRules()
{
    // Rules are tried in the order they were added and only the first that fits is played. True
    // tells the caller to skip its own choice of entries.
    for (const auto& rule : m_rules) {
        std::vector<PaneObject*> opened;
        std::vector<PaneObject*> closed;
        bool fits = true;
        // Each pattern searches the list from its start, so one pane may satisfy two patterns of
        // the same rule.
        for (const auto& entry : rule->openStates) {
            PaneObject* pane = FirstMatch(m_open, entry.pattern);
            if (!pane) {
                fits = false;
                break;
            }
            opened.push_back(pane);
        }
        for (std::size_t i = 0; fits && i < rule->closeStates.size(); ++i) {
            PaneObject* pane = FirstMatch(m_closing, rule->closeStates[i].pattern);
            if (!pane)
                fits = false;
            else
                closed.push_back(pane);
        }
        // Only open panes can break an absent state; a matching pane that is already closing does
        // not count.
        for (std::size_t i = 0; fits && i < rule->absentStates.size(); ++i)
            for (const auto& open : m_open)
                if (open.Get() && Matches(rule->absentStates[i].pattern, open->GetName()))
                    fits = false;
        if (!fits)
            continue;
        // Panes are looked up again: a transition may release another pane.
        std::vector<ref<PaneObject>> openRefs(opened.begin(), opened.end());
        std::vector<ref<PaneObject>> closeRefs(closed.begin(), closed.end());
        // Position i in the refs belongs to position i in the rule's states, because a pane was
        // pushed for each state in turn. Keep both in the same order, or panes get the index meant
        // for another.
        for (std::size_t i = 0; i < openRefs.size(); ++i) {
            PaneObject* pane = openRefs[i].Get();
            int index = rule->openStates[i].index;
            // An index outside the pane's entries leaves that pane alone, but the rule still
            // counts as applied.
            if (pane && pane->GetDescriptor() && index >= 0 && index < int(pane->GetDescriptor()->fadeIn.size()))
                pane->StartTransition(&pane->GetDescriptor()->fadeIn[std::size_t(index)], &PaneObject::OnOpenFinished);
        }
        for (std::size_t i = 0; i < closeRefs.size(); ++i) {
            PaneObject* pane = closeRefs[i].Get();
            int index = rule->closeStates[i].index;
            if (pane && pane->GetDescriptor() && index >= 0 && index < int(pane->GetDescriptor()->fadeOut.size()))
                pane->StartTransition(&pane->GetDescriptor()->fadeOut[std::size_t(index)],
                                      &PaneObject::OnCloseFinished);
        }
        return true;
    }
    return false;
}

// Global rules come first. If none fits, the new pane's own entries are matched against the other
// live panes, closing ones included.
void PanelManager::ArrangeOpening(PaneObject* pane, bool closeOthers)
{
    if (ApplyTransitionRules())
        return;
    ref<PaneObject> self(pane);
    int best = INT_MAX;
    const PanelLinkDesc* chosen = nullptr;
    for (const auto& other : m_live) {
        if (!other.Get() || other.Get() == pane)
            continue;
        int index = -1;
        // The lowest entry index wins, whatever the order of the live panes: if the others match
        // entries 2 and 0, entry 0 is played. The order of entries in the descriptor is therefore
        // their priority.
        if (const PanelLinkDesc* entry = pane->FindFadeIn(other->GetName(), index))
            if (index < best) {
                best = index;
                chosen = entry;
            }
    }
    // No other pane matched, or there is none, so the entry without a pattern is used. If that is
    // missing too, StartTransition gets null and ends the opening at once.
    if (!chosen) {
        int index = -1;
        chosen = pane->FindFadeIn(nullptr, index);
    }
    pane->StartTransition(chosen, &PaneObject::OnOpenFinished);
    if (!closeOthers || !self.IsValid())
        return;
    // Works on a copy of the refs because starting a closing can release a pane immediately; each
    // ref is checked again before use.
    std::vector<ref<PaneObject>> others(m_live.begin(), m_live.end());
    for (const auto& other : others) {
        PaneObject* o = other.Get();
        if (!o || o == pane)
            continue;
        // A pane already closing with an animator keeps its transition instead of starting over.
        if (o->IsClosing() && AnimationManager::Instance()->FindAnimator(o))
            continue;
        int index = -1;
        o->StartTransition(o->FindFadeOut(pane->GetName(), index), &PaneObject::OnCloseFinished);
    }
}

void PanelManager::ArrangeClosing(PaneObject* pane)
{
    if (ApplyTransitionRules())
        return;
    // A fallback entry carries the index of the last match before it.
    int best = INT_MAX;
    // While no pattern has matched, a fallback counts as index -1, which no later match can
    // undercut. After a match of entry 2, a fallback counts as 2 and so does not replace that
    // entry.
    int lastMatched = -1;
    const PanelLinkDesc* chosen = nullptr;
    for (const auto& other : m_live) {
        // Unlike in ArrangeOpening, panes that are closing themselves have no say in the choice.
        PaneObject* o = other.Get();
        if (!o || o == pane || o->IsClosing())
            continue;
        int index = lastMatched;
        const PanelLinkDesc* entry = pane->FindFadeOut(o->GetName(), index);
        if (!entry)
            continue;
        if (entry->hasPattern)
            lastMatched = index;
        if (index < best || !chosen) {
            best = index;
            chosen = entry;
        }
    }
    // Reached when no other open pane gave an entry, for instance when this is the last one. A
    // null result here releases the pane at once.
    if (!chosen) {
        int index = -1;
        chosen = pane->FindFadeOut(nullptr, index);
    }
    pane->StartTransition(chosen, &PaneObject::OnCloseFinished);
}

// The AddRule calls that follow fill this rule until EndRule or the next BeginRule. The raw
// pointer stays valid when m_rules grows, since the vector holds the rules by unique_ptr.
void PanelManager::BeginRule()
{
    m_rules.push_back(std::make_unique<TransitionRule>());
    m_currentRule = m_rules.back().get();
}

void PanelManager::EndRule() { m_currentRule = nullptr; }

// The index is a position in the fadeIn list of whichever pane matches. Calls outside BeginRule
// and EndRule are ignored.
void PanelManager::AddRuleOpenState(const char* pattern, int index)
{
    if (m_currentRule && pattern)
        m_currentRule->openStates.push_back({pattern, index});
}

// Here the index is a position in the fadeOut list of the matching pane.
void PanelManager::AddRuleCloseState(const char* pattern, int index)
{
    if (m_currentRule && pattern)
        m_currentRule->closeStates.push_back({pattern, index});
}

void PanelManager::AddRuleAbsentState(const char* pattern)
{
    // An absent state plays nothing, so its index of -1 is never read.
    if (m_currentRule && pattern)
        m_currentRule->absentStates.push_back({pattern, -1});
}
