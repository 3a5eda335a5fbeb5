/*
 * Runs tutorials as state machines driven by events that arrive as signals. Build turns the given
 * states into a list of steps and a table of transitions by state and event, so the event list
 * must be filled before it. Activate enters state 0 and connects OnEvent, which looks up the
 * table, shows the step and moves on until a transition leads to no known state and Finish is
 * called. Nodes made for one step are named with "__delme" and carry their fade-out in the tag, so
 * that the next step or Deactivate can find and remove them.
 */
#include "engine/ui/Tutorial.h"

#include "engine/core/Log.h"
#include "engine/core/Mouse.h"
#include "engine/core/StringUtils.h"
#include "engine/scene/Animator.h"
#include "engine/scene/AnimationManager.h"
#include "engine/scene/TransformNode.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelControl.h"
#include "engine/ui/PanelManager.h"
#include "platform/System.h"

#include <algorithm>
#include <cstring>

namespace {

// All twelve low bits of a tag set: release the node without a fade-out. Animation id 4095 is
// therefore not usable as a fade-out.
constexpr int kNoFadeOut = 0xFFF;

// The signal is dropped when no signal manager exists.
void EmitSignal(int signal, CallbackArg value)
{
    if (SignalManager::Exists())
        GetSignal(signal)->EmitObject(value);
}

void ReleaseNodeCallback(CallbackArg node)
{
    if (auto* n = FromCallbackArg<TransformNode*>(node))
        n->Release();
}

// Every node below start whose name matches, all depths.
void CollectMatching(TransformNode* start, const char* pattern, std::vector<TransformNode*>& out)
{
    WildcardMatch match;
    match.SetPattern(pattern);
    for (TransformNode* child = start->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->GetName() && match.Match(child->GetName()))
            out.push_back(child);
        // Goes on below nodes that matched too, so the result can hold both a node and its
        // descendant. The start node itself is not tested.
        CollectMatching(child, pattern, out);
    }
}

int ValueNumber(const std::string& val)
{
    // A negative value or none counts as 0.
    int n = ParseInt(val.c_str());
    return n < 0 ? 0 : n;
}

} // namespace

// ---- Tutorial ----

const Tutorial::Transition* Tutorial::GetTransition(int state, int event) const
{
    if (state < 0 || state >= int(m_table.size()))
        return nullptr;
    const auto& row = m_table[std::size_t(state)];
    if (event < 0 || event >= int(row.size()))
        return nullptr;
    return &row[std::size_t(event)];
}

// State n is the one in which step n - 1 is on screen. For val "3" the plus event shows step 3 and
// leads to state "4", while the minus event shows step 1 and leads back to state "2".
void Tutorial::Build(const std::string& prefix, const std::vector<TutorialStateSource>& states)
{
    struct Pending {
        std::string from;
        int event;
        std::string to;
        int step;
        std::uint8_t flag;
    };
    std::vector<Pending> transitions;
    std::vector<std::string> names;
    for (const TutorialStateSource& source : states) {
        const int n = ValueNumber(source.val);
        // Values may come in any order or with gaps; numbers without a source keep a default step.
        if (int(m_steps.size()) <= n)
            m_steps.resize(std::size_t(n) + 1);
        TutorialState& step = m_steps[std::size_t(n)];
        const TutorialState& given = source.state;
        step.textKey = given.textKey.empty() ? std::string() : prefix + given.textKey;
        step.textPosition = given.textPosition;
        step.click = given.click;
        step.ok = given.ok;
        step.skip = given.skip;
        step.captionOffset = given.captionOffset;
        step.textFadeIn = given.textFadeIn;
        step.textFadeOut = given.textFadeOut;
        step.textModel = given.textModel;
        // Objects and rects are appended while the other fields are overwritten, so two sources
        // with the same number add up their objects but the later one sets the text.
        step.objects.insert(step.objects.end(), given.objects.begin(), given.objects.end());
        step.mouseRects.insert(step.mouseRects.end(), given.mouseRects.begin(), given.mouseRects.end());

        transitions.push_back({source.val, EventIndex(source.plus.c_str()), std::to_string(n + 1), n,
                               std::uint8_t(source.pause)});
        if (!source.minus.empty())
            transitions.push_back({source.val, EventIndex(source.minus.c_str()), std::to_string(n - 1), n - 2, 0});
        // Table rows follow the first appearance of each value. State 0, where Activate starts, is
        // thus the first one listed, whatever its number.
        if (std::find(names.begin(), names.end(), source.val) == names.end())
            names.push_back(source.val);
    }
    const int events = EventCount();
    if (events <= 0)
        return;
    m_stateCount = int(names.size());
    m_table.assign(names.size(), std::vector<Transition>(std::size_t(events)));
    auto indexOf = [&names](const std::string& text) {
        auto it = std::find(names.begin(), names.end(), text);
        return it == names.end() ? -1 : int(it - names.begin());
    };
    // Targets are resolved only now because a state may lead to one listed after it. Names are
    // compared as text, so a target "4" does not find a state written "04".
    for (const Pending& t : transitions) {
        const int from = indexOf(t.from);
        if (from < 0 || t.event < 0 || t.event >= events)
            continue;
        const int to = indexOf(t.to);
        // A target that is no known state becomes -2, which OnEvent takes as the end. A later
        // transition for the same state and event replaces the earlier one.
        m_table[std::size_t(from)][std::size_t(t.event)] = {to < 0 ? -2 : to, t.step, t.flag};
    }
}

void Tutorial::OnEvent(int event)
{
    const char* name = EventName(event);
    platform::DebugOutput(FormatText("state:%i ev:%s  %i\n", m_current, name ? name : "", event));
    // -1 means not running, either finished or deactivated.
    if (m_current == -1)
        return;
    const Transition* entry = GetTransition(m_current, event);
    if (!entry || entry->next == -1 || entry->step == -1)
        return;
    // A copy, so the values hold even if code run by the signal or by ShowStep changes the table.
    const Transition taken = *entry;
    // A step outside the steps (a "minus" from the first state) changes nothing.
    if (taken.step < 0 || taken.step >= int(m_steps.size())) {
        Out_log("Tutorial step %i out of range", taken.step);
        return;
    }
    // The new state is set before the signal goes out and the step is shown, so an event sent from
    // there is judged by the new state.
    m_current = taken.next;
    EmitSignal(SignalTutorialStep, ToCallbackArg(int(taken.flag)));
    ShowStep(taken.step);
    const TutorialState& step = m_steps[std::size_t(taken.step)];
    // Must come after ShowStep: for a click step DisableMouse replaces the rects that ShowStep has
    // just allowed.
    if (step.click) {
        ShowClick();
        DisableMouse();
    } else {
        HideClick();
    }
    ShowOk(step.ok);
    ShowSkip(step.skip);
    // The last step is still shown before the end. The state goes to -1 ahead of Finish, so
    // further events are ignored.
    if (taken.next == -2) {
        m_current = -1;
        Finish();
    }
}

void Tutorial::ShowStep(int n)
{
    if (m_steps.empty())
        return;
    if (n < 0 || n >= int(m_steps.size())) {
        Out_log("Tutorial step %i out of range", n);
        return;
    }
    const TutorialState& step = m_steps[std::size_t(n)];
    // Opens the tutorial panel if it is not live, so the first step shown also brings up the
    // panel.
    PanelControl* t = GetTextNode(m_openingEntry);
    if (!t) {
        Out_log("Tutorial %s: no text control", m_panelName.c_str());
        return;
    }
    if (!step.textKey.empty()) {
        t->SetText(step.textKey.c_str());
        t->SetVisible(true);
    } else {
        t->SetVisible(false);
    }
    if (step.textFadeIn != -1)
        t->PlayAnimationId(step.textFadeIn, 0.0f);
    // Has to run before the nodes of this step are created, as it would collect those as well.
    FadeOutHintObjects(t);
    t->SetPosition(step.textPosition);

    // A hidden copy of the text that fades out when the next step begins.
    PanelControl* copy = PanelControl::Create(t, t->GetDescriptor());
    copy->Setup();
    copy->SetPosition({0.0f, 0.0f});
    copy->SetName("__delme_text");
    copy->SetVisible(false);
    // The low twelve bits hold the fade-out animation. The bits above them, the delay, stay 0 for
    // the text.
    copy->SetTag(step.textFadeOut == -1 ? kNoFadeOut : (step.textFadeOut & 0xFFF));
    copy->SetText(t->GetText());

    PaneObject* pane = t->GetPane();
    for (const TutorialObject& object : step.objects) {
        PanelControl* model = PanelControl::Create(pane, nullptr);
        model->SetWorldPosition(object.position);
        model->SetRotation(object.rotation);
        const int fadeOut = object.fadeOut == -1 ? kNoFadeOut : (object.fadeOut & 0xFFF);
        // Packs the delay in milliseconds above the twelve bits of the animation: 0.5 seconds and
        // animation 7 give 500 * 4096 + 7 = 2048007. FadeOutHintObjects unpacks it, so both must
        // change together.
        model->SetTag(int(unsigned(object.delayOut * 1000.0f) << 12) | fadeOut);
        // The prefix is what FadeOutHintObjects searches for; without it the model would stay on
        // screen through later steps.
        model->SetName(("__delme_" + object.modelName).c_str());
        if (object.fadeIn != -1) {
            model->PlayAnimationId(object.fadeIn, 0.0f);
            model->SetTime(-object.delayIn);
        }
    }
    if (!step.mouseRects.empty()) {
        // Clears the list first, so that only this step's rects are allowed and not those of the
        // step before.
        EnableMouse();
        if (Mouse::Exists())
            for (const math::rect& r : step.mouseRects)
                Mouse::Instance()->AddAllowedRect(r);
    } else {
        DisableMouse();
    }
}

void Tutorial::FadeOutHintObjects(TransformNode* node)
{
    auto* control = dynamic_cast<PanelControl*>(node);
    // Searches from the owning pane where there is one, because models hang on the pane and not
    // below the text control.
    TransformNode* pane = control && control->GetPane() ? control->GetPane() : node;
    if (!pane)
        return;
    std::vector<TransformNode*> found;
    CollectMatching(pane, "__delme*", found);
    // Releasing one node may take a collected descendant with it, so refs are held and checked
    // instead of raw pointers.
    std::vector<ref<TransformNode>> models(found.begin(), found.end());
    for (auto& r : models) {
        TransformNode* model = r.Get();
        if (!model)
            continue;
        const int anim = model->GetTag() & 0xFFF;
        // The unsigned shift keeps long delays from turning negative. Tag 2048007 gives animation
        // 7 and 0.5 seconds.
        const float delay = float(unsigned(model->GetTag()) >> 12) / 1000.0f;
        if (anim == kNoFadeOut) {
            model->Release();
            continue;
        }
        // Taken off its parent first, since the pane may be released while the fade-out is still
        // playing, as Deactivate does.
        model->AttachTo(nullptr, true);
        // The text copy was created hidden and appears only now, in place of the text that has
        // moved on.
        model->SetVisible(true);
        model->PlayAnimationIdCb(anim, 0.0f, &ReleaseNodeCallback);
        model->SetTime(-delay);
    }
}

// Leaves one allowed rect, set from 0, 0, 1, 1, where EnableMouse leaves the list empty.
void Tutorial::DisableMouse()
{
    platform::DebugOutput("DisableMouse\n");
    if (!Mouse::Exists())
        return;
    Mouse::Instance()->ClearAllowedRects();
    Mouse::Instance()->AddAllowedRect(math::rect().Set(0.0f, 0.0f, 1.0f, 1.0f));
}

void Tutorial::EnableMouse()
{
    platform::DebugOutput("EnableMouse\n");
    if (Mouse::Exists())
        Mouse::Instance()->ClearAllowedRects();
}

// ---- TutorialCD ----

TutorialCD::~TutorialCD()
{
    // The pane may outlive this object, so its pointer back is cleared, but only if it has not
    // been given other data meanwhile.
    if (PaneObject* pane = m_panel.Get())
        if (pane->GetCustomData() == this)
            pane->SetCustomData(nullptr);
}

// Shows nothing yet: the first step appears when an event arrives that has a transition from state
// 0.
void TutorialCD::Activate()
{
    DisableMouse();
    m_current = 0;
    m_eventSlot.Connect<&Tutorial::OnEvent>(GetSignal(SignalTutorialEvent), this);
    m_animationSlot.Connect<&TutorialCD::OnAnimationEnded>(GetSignal(SignalAnimationEnded), this);
    m_active = true;
}

void TutorialCD::Deactivate()
{
    platform::DebugOutput("Deact\n");
    EnableMouse();
    m_current = -1;
    m_eventSlot.Disconnect();
    // Disconnected before the panel closes, otherwise the end of its closing animation would be
    // sent on as a tutorial event.
    m_animationSlot.Disconnect();
    m_active = false;
    PaneObject* pane = m_panel.Get();
    if (!pane)
        return;
    // Any child will do here, as a control leads FadeOutHintObjects to the whole pane.
    if (TransformNode* first = pane->GetFirstChild())
        FadeOutHintObjects(first);
    pane->SetCustomData(nullptr);
    // -1 stands for no closing transition, so the pane goes at once. Otherwise the fade-out
    // releases it when it ends.
    if (m_closingEntry == -1)
        pane->Release();
    else
        pane->PlayFadeOut(m_closingEntry);
}

int TutorialCD::EventIndex(const char* name)
{
    const auto& events = TutorialManager::Instance()->GetEvents();
    for (std::size_t i = 0; name && i < events.size(); ++i)
        if (events[i] == name)
            return int(i);
    Out_log("Event not found:%s", name ? name : "");
    return 0;
}

int TutorialCD::EventCount() const { return int(TutorialManager::Instance()->GetEvents().size()); }

const char* TutorialCD::EventName(int index) const
{
    const auto& events = TutorialManager::Instance()->GetEvents();
    return index >= 0 && index < int(events.size()) ? events[std::size_t(index)].c_str() : nullptr;
}

// The panel is opened on first use and again if it has been released since. Null means no such
// panel, or no child "text_*" that is a control.
PanelControl* TutorialCD::GetTextNode(int fadeInIndex)
{
    if (!m_panel.Get()) {
        PaneObject* pane = PanelManager::Instance()->AddPanel(m_panelName.c_str(), nullptr);
        if (!pane) {
            Out_log("Tutorial panel %s not found", m_panelName.c_str());
            return nullptr;
        }
        m_panel = pane;
        pane->PlayFadeIn(fadeInIndex);
        // Checked through the ref before the raw pointer is used again, in case the pane did not
        // survive the start of its transition.
        if (!m_panel.Get())
            return nullptr;
        pane->SetCustomData(this);
        // Both stay hidden until OnEvent shows them for a step that asks for them.
        ShowNamed("ok_*", false);
        ShowNamed("click_*", false);
    }
    return dynamic_cast<PanelControl*>(m_panel->FindChild("text_*"));
}

// Does nothing without a live panel or a matching node, so a panel may leave out the ok, click or
// skip parts.
void TutorialCD::ShowNamed(const char* pattern, bool visible)
{
    if (PaneObject* pane = m_panel.Get())
        if (TransformNode* node = pane->FindNode(pattern))
            node->SetVisible(visible);
}

void TutorialCD::ShowClick() { ShowNamed("click_*", true); }
void TutorialCD::HideClick() { ShowNamed("click_*", false); }
void TutorialCD::ShowOk(bool visible) { ShowNamed("ok_*", visible); }
void TutorialCD::ShowSkip(bool visible) { ShowNamed("skip_*", visible); }

void TutorialCD::OnAnimationEnded(ref<TransformNode>* node)
{
    // The receiver owns the ref passed with the signal; the unique_ptr frees it on every path,
    // also when the node is not ours.
    std::unique_ptr<ref<TransformNode>> owned(node);
    // Only the tutorial's own panel counts. The 2 is an index into the manager's event list, and
    // OnEvent receives it through the signal.
    if (owned && owned->Get() && owned->Get() == m_panel.Get())
        EmitSignal(SignalTutorialEvent, ToCallbackArg(2));
}

// ---- TutorialManager ----

TutorialManager::TutorialManager() = default;
TutorialManager::~TutorialManager() = default;

Tutorial* TutorialManager::Find(const char* name) const
{
    if (!name)
        return nullptr;
    auto found = m_tutorials.find(name);
    return found == m_tutorials.end() ? nullptr : found->second.get();
}

// A name already in use gives null and leaves the existing tutorial as it is. The manager keeps
// ownership of the returned object.
Tutorial* TutorialManager::Create(const char* name)
{
    const std::string key = name ? name : "";
    if (m_tutorials.count(key)) {
        Out_log("Tutorial %s exists", key.c_str());
        return nullptr;
    }
    return (m_tutorials[key] = std::make_unique<TutorialCD>()).get();
}

bool TutorialManager::Activate(const char* name)
{
    Tutorial* tutorial = Find(name);
    if (!tutorial)
        return false;
    tutorial->Activate();
    return true;
}

bool TutorialManager::ActivateAndNotify(const char* name)
{
    if (!Activate(name))
        return false;
    // Sent after Activate, because only there is the tutorial connected to the signal. Event 1 can
    // then take it out of state 0 to its first step.
    EmitSignal(SignalTutorialEvent, ToCallbackArg(1));
    return true;
}
