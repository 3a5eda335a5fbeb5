#pragma once
// Keeps the panel descriptors, opens panels by name beside the others
// (AddPanel) or instead of them (NewPanel), chooses their opening and
// closing transitions, blocks input under modal panels, switches music per
// panel and runs every live panel's input pass once per frame.

#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "engine/core/math/Rect.h"
#include "engine/ui/PanelDesc.h"

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class PaneObject;
class PanelControl;
class CustomData;

// The control that owns the mouse pointer (hover, press or slider drag).
PanelControl*& HotButton();
// Music names pushed by modal panels with music, popped when they close.
std::vector<std::string>& PanelMusicStack();
// Grown by every control's setup while a panel is built.
math::rect& ControlRectAccumulator();

class PanelManager : public Singleton<PanelManager> {
public:
    PanelManager();
    virtual ~PanelManager();

    // The live, not closing panel of that name, else a new one beside the
    // others; null when no descriptor has the name.
    PaneObject* AddPanel(const char* name, CustomData* level);
    // A new panel; every other live panel closes. Null without descriptor.
    PaneObject* NewPanel(const char* name, CustomData* level);
    // First live panel, in creation order, not closing, matching the pattern.
    PaneObject* FindPanel(const char* pattern) const;
    // Every live panel matching the pattern, closing ones included.
    std::vector<PaneObject*> FindPanels(const char* pattern) const;
    std::vector<ref<PaneObject>> FindPanelRefs(const char* pattern) const;
    // Total and hold both negative: NewPanel(name); else a start-up logo.
    void ShowLogo(const char* name, float total, float hold);
    // The per-frame pass over the live panels.
    void Update();

    virtual bool BuildPanel(PaneObject* pane, const PanelDesc* desc);
    virtual const PanelDesc* FindDescriptor(const char* name) const;
    void AddDescriptor(std::unique_ptr<PanelDesc> desc);
    // Resets the direct child controls of the pane, or with null of every
    // live pane that is not closing.
    void ResetControls(PaneObject* pane);

    const Style* FindStyle(const char* name) const;
    // Null when the name is taken.
    Style* AddStyle(const char* name);

    // Transitions.
    bool ApplyTransitionRules();
    void ArrangeOpening(PaneObject* pane, bool closeOthers);
    void ArrangeClosing(PaneObject* pane);
    void BeginRule();
    void EndRule();
    void AddRuleOpenState(const char* pattern, int index);
    void AddRuleCloseState(const char* pattern, int index);
    void AddRuleAbsentState(const char* pattern);

    // Called by PaneObject::Close.
    void OnPanelClosing(PaneObject* pane);
    void MoveToClosing(PaneObject* pane);
    void RemoveClosingPanel(PaneObject* pane);
    void AddOpenPanel(PaneObject* pane);
    // Releases every live panel (tests and shutdown).
    void ReleaseAll();
    // Ticks or clears every "fullscreen" check box of the live panels.
    void SetFullscreenCheckBoxes(bool checked);

private:
    PaneObject* BuildPanelFromDescriptor(const char* name, CustomData* level);
    PaneObject* CreatePane(const PanelDesc* desc, CustomData* level);
    bool BuildControls(const CONTROL_DESCRIPTOR* d, class TransformNode* parent, bool fadeable);
    void StartMusic(const PanelDesc* desc);
    void EraseDead();

    std::vector<std::unique_ptr<PanelDesc>> m_descriptors;
    std::vector<ref<PaneObject>> m_live;
    std::map<std::string, std::unique_ptr<Style>> m_styles;
    std::list<ref<PaneObject>> m_open;
    std::list<ref<PaneObject>> m_closing;
    std::vector<std::unique_ptr<TransitionRule>> m_rules;
    TransitionRule* m_currentRule = nullptr;
};
