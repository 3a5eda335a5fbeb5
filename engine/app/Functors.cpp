/*
 * Turns names used by UI data into function calls. Registration appends to one of six tables
 * through Add, a lookup returns the entry's index through Find, and descriptors carry that index
 * so that a signal handler can call the function without another search. A control's actions run
 * from OnControlAction through RunAction to the small functions at the top, while pane events go
 * through CallPanel. Because an id is a position, entries are only appended, and a name has to be
 * registered before it is looked up. Signals reach the handlers once Initialize has connected the
 * slots.
 */
#include "engine/app/Functors.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/TraceScope.h"
#include "engine/render/Gfx.h"
#include "engine/scene/ClothControl.h"
#include "engine/scene/SpriteMorph.h"
#include "engine/scene/TransformNode.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelControl.h"
#include "engine/ui/PanelManager.h"
#include "engine/ui/Tutorial.h"
#include "platform/Window.h"

#include <memory>

namespace {

void CloseAction(PanelControl* control)
{
    // A control without a pane has nothing to close.
    if (PaneObject* pane = control ? control->GetPane() : nullptr)
        pane->Close(true, true);
}

// The parameter of the first action entry with the id, and whether one exists.
bool FindOwnParam(PanelControl* control, int id, const char*& param)
{
    // The cast also gives null for a null control, so this one test covers a missing control, a
    // control that is no button and a button without a descriptor. On false, param is left as the
    // caller set it.
    auto* button = dynamic_cast<PanelControlButton*>(control);
    const BUTTON_DESCRIPTOR* desc = button ? button->GetButtonDescriptor() : nullptr;
    if (!desc)
        return false;
    for (std::size_t i = 0; i < desc->actions.size(); ++i)
        if (desc->actions[i].id == id) {
            param = desc->GetParam(i);
            return true;
        }
    return false;
}

void AddPanelAction(PanelControl* control)
{
    const char* name = nullptr;
    if (!FindOwnParam(control, Functors::ActionAddPanel, name))
        return;
    // Marked before the panel call, because opening a panel may release the control; nothing
    // touches control afterwards.
    control->SetOpenedPanel(true);
    PanelManager::Instance()->AddPanel(name, nullptr);
}

void NewPanelAction(PanelControl* control)
{
    const char* name = nullptr;
    if (!FindOwnParam(control, Functors::ActionNewPanel, name))
        return;
    // As in AddPanelAction, the control is finished with before the manager is called: a new panel
    // may take the button and its pane away.
    control->SetOpenedPanel(true);
    PanelManager::Instance()->NewPanel(name, nullptr);
}

void PauseAction(PanelControl*) { SetGlobalPause(true); }
void ResumeAction(PanelControl*) { SetGlobalPause(false); }
void FadeInAction(PanelControl*) { GetSignal(SignalScreenDim)->EmitBool(true); }
void FadeOutAction(PanelControl*) { GetSignal(SignalScreenDim)->EmitBool(false); }

void FullscreenAction(PanelControl* control)
{
    auto* box = dynamic_cast<PanelControlCheckBox*>(control);
    if (!box)
        return;
    const bool checked = box->IsChecked();
    box->SetChecked(!checked);
    if (Gfx::Exists())
        Gfx::Instance()->SetFullscreen(checked);
}

void TutCloseAction(PanelControl* control)
{
    // Each step may come up empty: no control, no pane, or custom data that is not a Tutorial. In
    // those cases the action does nothing.
    PaneObject* pane = control ? control->GetPane() : nullptr;
    if (auto* tutorial = pane ? dynamic_cast<Tutorial*>(pane->GetCustomData()) : nullptr)
        tutorial->Deactivate();
}

void TutClickAction(PanelControl*) { GetSignal(SignalTutorialEvent)->EmitObject(ToCallbackArg(1)); }

} // namespace

void InstallFunctors()
{
    // Both lambdas fetch the singleton when they are called, not when they are installed, so this
    // may run before Initialize has filled the tables.
    IFunctors::SetProvider([]() -> IFunctors* { return Functors::Instance(); });
    SetMorphClassFactory([](const char* className, const char* dataName) {
        return Functors::Instance()->CreateMorphClass(className, dataName);
    });
}

// Shared by the six registration methods. The first entry of a name wins: a duplicate is logged
// with the caller's format, which must hold one %s, and the table stays as it was, so ids already
// given out keep their meaning.
template <class F>
bool Functors::Add(std::vector<Entry<F>>& table, const char* name, F function, const char* duplicateFormat)
{
    if (!name)
        return false;
    if (Find(table, name) >= 0) {
        Out_log(duplicateFormat, name);
        return false;
    }
    table.push_back({name, function});
    return true;
}

// A linear search with exact, case-sensitive comparison. Null is turned away first, since
// comparing a std::string with a null pointer is undefined; -1 stands for not found and is ignored
// by RunAction and CallPanel.
template <class F>
int Functors::Find(const std::vector<Entry<F>>& table, const char* name)
{
    if (!name)
        return -1;
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].name == name)
            return int(i);
    return -1;
}

void Functors::Initialize()
{
    TraceScope trace("Functors::Initialize");
    SignalManager* signals = SignalManager::Instance();
    m_controlActionSlot.Connect<&Functors::OnControlAction>(signals->GetSignal(SignalControlAction), this);
    m_panelCreatedSlot.Connect<&Functors::OnPanelCreate>(signals->GetSignal(SignalPanelCreated), this);
    m_panelDestroyedSlot.Connect<&Functors::OnPanelDestroy>(signals->GetSignal(SignalPanelDestroyed), this);
    m_animationEndedSlot.Connect<&Functors::OnPanelAnimComplete>(signals->GetSignal(SignalAnimationEnded), this);
    // A second call connects the slots again but leaves the tables alone, which avoids a duplicate
    // message for every built-in name. An action added before the first call would keep the
    // built-ins out, so this has to come first.
    if (!m_actions.empty())
        return;
    // The order matters: the index becomes the id. "close" gets 0, "addpanel" 1 and "newpanel" 2,
    // and FindOwnParam compares such ids with Functors::ActionAddPanel and
    // Functors::ActionNewPanel, so those constants must agree with the positions here.
    AddActionFunc("close", &CloseAction);
    AddActionFunc("addpanel", &AddPanelAction);
    AddActionFunc("newpanel", &NewPanelAction);
    AddActionFunc("pause", &PauseAction);
    AddActionFunc("resume", &ResumeAction);
    // A second name for the same function, with an id of its own.
    AddActionFunc("forceresume", &ResumeAction);
    AddActionFunc("fadein", &FadeInAction);
    AddActionFunc("fadeout", &FadeOutAction);
    AddActionFunc("exit", &Functors::ExitAction);
    AddActionFunc("fullscreen", &FullscreenAction);
    AddActionFunc("tut_close", &TutCloseAction);
    AddActionFunc("tut_click", &TutClickAction);
    AddMorphClass("cloth", &ClothMC::Create);
    AddMorphClass("tug", &TugMC::Create);
}

void Functors::AddActionFunc(const char* name, ActionFunction function)
{
    TraceScope trace("Functors::AddActionFunc");
    Add(m_actions, name, function, "Functor action exist:%s");
}

int Functors::GetActionFuncID(const char* name)
{
    // Unlike the panel lookups below, a null name is logged here too, as an empty one.
    TraceScope trace("Functors::GetActionFuncID");
    int id = Find(m_actions, name);
    if (id < 0)
        Out_log("Functor action:%s not found", name ? name : "");
    return id;
}

const char* Functors::GetActionName(int id) const
{
    // The pointer belongs to the string inside the entry. A later AddActionFunc can move the
    // entries when the vector grows, so callers should not keep it.
    return id >= 0 && id < int(m_actions.size()) ? m_actions[std::size_t(id)].name.c_str() : nullptr;
}

void Functors::AddPanelCreateFunc(const char* name, PanelFunction function)
{
    TraceScope trace("Functors::AddPanelCreateFunc");
    Add(m_panelCreate, name, function, "Functor panel_create exist:%s");
}

int Functors::GetPanelCreateFuncID(const char* name)
{
    TraceScope trace("Functors::GetPanelCreateFuncID");
    // A panel without a create function is an ordinary case, so null gives -1 without a log line;
    // a name that is given but unknown is logged.
    if (!name)
        return -1;
    int id = Find(m_panelCreate, name);
    if (id < 0)
        Out_log("Functor panel_create:%s not found", name);
    return id;
}

void Functors::AddPanelDestroyFunc(const char* name, PanelFunction function)
{
    TraceScope trace("Functors::AddPanelDestroyFunc");
    Add(m_panelDestroy, name, function, "Functor panel_destroy exist:%s");
}

int Functors::GetPanelDestroyFuncID(const char* name)
{
    TraceScope trace("Functors::GetPanelDestroyFuncID");
    if (!name)
        return -1;
    int id = Find(m_panelDestroy, name);
    if (id < 0)
        Out_log("Functor panel_destroy:%s not found", name);
    return id;
}

void Functors::AddPanelAnimCompleteFunc(const char* name, PanelFunction function)
{
    TraceScope trace("Functors::AddPanelAnimCompleteFunc");
    Add(m_panelAnimComplete, name, function, "Functor panel_animcomplete exist:%s");
}

int Functors::GetPanelAnimCompleteFuncID(const char* name)
{
    TraceScope trace("Functors::GetPanelAnimCompleteFuncID");
    if (!name)
        return -1;
    int id = Find(m_panelAnimComplete, name);
    if (id < 0)
        Out_log("Functor panel_animcomplete:%s not found", name);
    return id;
}

void Functors::AddMorphClass(const char* name, MorphFactory factory)
{
    Add(m_morphClasses, name, factory, "Morph class exist:%s");
}

void Functors::AddMorphData(const char* name, MorphFactory factory)
{
    Add(m_morphData, name, factory, "Morph data exist:%s");
}

MorphControl* Functors::CreateMorphClass(const char* className, const char* dataName)
{
    (void)Find(m_morphData, dataName); // looked up, but the factories take no data
    int id = Find(m_morphClasses, className);
    // The factory gets null as its data. An unknown class and a factory that returns null end in
    // the same log line and the same null result.
    MorphControl* made = id >= 0 ? m_morphClasses[std::size_t(id)].function(nullptr) : nullptr;
    if (!made)
        Out_log("Can't create morph_class:%s", className ? className : "");
    return made;
}

void Functors::RunAction(int id, PanelControl* control)
{
    // Ids come from data and may be -1 after a failed lookup, so the range is tested before
    // indexing; such an action is skipped silently.
    if (id >= 0 && id < int(m_actions.size()) && m_actions[std::size_t(id)].function)
        m_actions[std::size_t(id)].function(control);
}

void Functors::OnControlAction(PanelControl* control)
{
    TraceScope trace("Functors::OnControlAction");
    auto* button = dynamic_cast<PanelControlButton*>(control);
    if (!button || !button->GetButtonDescriptor())
        return;
    // An action may release the button (and its pane and descriptor with a
    // "newpanel"): the loop stops as soon as the button is gone.
    ref<PanelControlButton> alive(button);
    for (std::size_t i = 0;; ++i) {
        PanelControlButton* b = alive.Get();
        if (!b)
            return;
        // The descriptor is fetched anew on every pass, because the action just run may have
        // changed or removed it. A pointer kept from the pass before could be stale.
        const BUTTON_DESCRIPTOR* desc = b->GetButtonDescriptor();
        if (!desc || i >= desc->actions.size())
            return;
        // The parameter is set before the action runs, so the action can read its own entry's
        // value from the button. With two actions, the second sees parameter 1, not 0.
        b->SetCurrentParam(desc->GetParam(i));
        RunAction(desc->actions[i].id, b);
    }
}

// The id counts within the given table only. The same name can be entry 0 in m_panelCreate and
// entry 3 in m_panelDestroy, so a handler must pair the table with the matching descriptor field.
void Functors::CallPanel(const std::vector<Entry<PanelFunction>>& table, int id, PaneObject* pane)
{
    if (id >= 0 && id < int(table.size()) && table[std::size_t(id)].function)
        table[std::size_t(id)].function(pane);
}

void Functors::OnPanelCreate(PaneObject* pane)
{
    TraceScope trace("Functors::OnPanelCreate");
    if (pane && pane->GetDescriptor())
        CallPanel(m_panelCreate, pane->GetDescriptor()->createFunc, pane);
}

void Functors::OnPanelDestroy(PaneObject* pane)
{
    TraceScope trace("Functors::OnPanelDestroy");
    if (pane && pane->GetDescriptor())
        CallPanel(m_panelDestroy, pane->GetDescriptor()->destroyFunc, pane);
}

void Functors::OnPanelAnimComplete(ref<TransformNode>* node)
{
    // Owned from the first line, so the heap-allocated reference is deleted on every path, also
    // when the node is gone or is not a pane.
    std::unique_ptr<ref<TransformNode>> owned(node);
    auto* pane = owned ? dynamic_cast<PaneObject*>(owned->Get()) : nullptr;
    if (pane && pane->GetDescriptor())
        CallPanel(m_panelAnimComplete, pane->GetDescriptor()->animCompleteFunc, pane);
}

void Functors::ExitAction(PanelControl*)
{
    // The application hears of the exit before its window is destroyed. The control is not used,
    // so RunAction may pass null for this action.
    if (Application* app = Application::GetInstance())
        app->OnExit();
    if (platform::WindowHandle window = Application::GetMainWindow())
        platform::DestroyAppWindow(window);
}
