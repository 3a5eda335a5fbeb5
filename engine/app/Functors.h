#pragma once
// Named actions and panel functions: tables from names to functions that
// data refers to by id (the index of the entry, stable for the program's
// life), and the handlers of the signals that run them.

#include "engine/core/Callback.h"
#include "engine/core/IFunctors.h"
#include "engine/core/Ref.h"
#include "engine/core/SignalManager.h"
#include "engine/core/Singleton.h"

#include <string>
#include <vector>

class PanelControl;
class PaneObject;
class MorphControl;
class TransformNode;

// Hands the tables to the loaders below the frame: the IFunctors provider
// and the morph class factory (run by RegisterAppModule).
void InstallFunctors();

class Functors : public Singleton<Functors>, public IFunctors {
public:
    using ActionFunction = void (*)(PanelControl* control);
    using PanelFunction = void (*)(PaneObject* pane);
    using MorphFactory = MorphControl* (*)(void* data);

    Functors() = default;
    ~Functors() override = default;

    // Connects the four signals and registers the built-in actions.
    void Initialize();

    void AddActionFunc(const char* name, ActionFunction function);
    int GetActionFuncID(const char* name) override;
    const char* GetActionName(int id) const;
    void AddPanelCreateFunc(const char* name, PanelFunction function);
    int GetPanelCreateFuncID(const char* name) override;
    void AddPanelDestroyFunc(const char* name, PanelFunction function);
    int GetPanelDestroyFuncID(const char* name) override;
    void AddPanelAnimCompleteFunc(const char* name, PanelFunction function);
    int GetPanelAnimCompleteFuncID(const char* name) override;
    void AddMorphClass(const char* name, MorphFactory factory);
    void AddMorphData(const char* name, MorphFactory factory);
    // A new controller of the class, or null (logged).
    MorphControl* CreateMorphClass(const char* className, const char* dataName);

    // Signal handlers.
    void OnControlAction(PanelControl* control);
    void OnPanelCreate(PaneObject* pane);
    void OnPanelDestroy(PaneObject* pane);
    // Takes ownership of the reference.
    void OnPanelAnimComplete(ref<TransformNode>* node);

    // Runs one action directly (the window's close request runs "exit").
    void RunAction(int id, PanelControl* control);
    static void ExitAction(PanelControl* control);

private:
    template <class F>
    struct Entry {
        std::string name;
        F function;
    };
    template <class F>
    static bool Add(std::vector<Entry<F>>& table, const char* name, F function, const char* duplicateFormat);
    template <class F>
    static int Find(const std::vector<Entry<F>>& table, const char* name);
    static void CallPanel(const std::vector<Entry<PanelFunction>>& table, int id, PaneObject* pane);

    SignalSlot m_controlActionSlot;
    SignalSlot m_panelCreatedSlot;
    SignalSlot m_panelDestroyedSlot;
    SignalSlot m_animationEndedSlot;
    std::vector<Entry<ActionFunction>> m_actions;
    std::vector<Entry<PanelFunction>> m_panelCreate;
    std::vector<Entry<PanelFunction>> m_panelDestroy;
    std::vector<Entry<PanelFunction>> m_panelAnimComplete;
    std::vector<Entry<MorphFactory>> m_morphClasses;
    std::vector<Entry<MorphFactory>> m_morphData;
};
