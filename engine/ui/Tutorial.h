#pragma once
// Tutorials: event-driven state machines over a hint panel. Each step shows
// a text, hint models and the hint panel's "click", "ok" and "skip"
// controls, and restricts the mouse to given rectangles or disables it.

#include "engine/core/Ref.h"
#include "engine/core/SignalManager.h"
#include "engine/core/Singleton.h"
#include "engine/core/math/Rect.h"
#include "engine/ui/CustomData.h"
#include "engine/ui/PaneObject.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class PanelControl;
class TransformNode;

struct TutorialObject {
    std::string modelName;
    math::vector2 position;
    float rotation = 0.0f;
    int fadeIn = -1;
    int fadeOut = -1;
    float delayIn = 0.0f;
    float delayOut = 0.0f;
};

struct TutorialState {
    std::string textKey;
    math::vector2 textPosition;
    std::vector<TutorialObject> objects;
    std::vector<math::rect> mouseRects;
    bool click = false;
    bool ok = false;
    bool skip = false;
    math::vector2 captionOffset;
    int textFadeIn = -1;
    int textFadeOut = -1;
    std::string textModel;
};

// One "State" element as the document gives it, before the table is built.
struct TutorialStateSource {
    std::string val;
    std::string plus;
    std::string minus;
    bool pause = false;
    TutorialState state;
};

class Tutorial {
public:
    struct Transition {
        int next = -1;
        int step = -1;
        std::uint8_t flag = 0;
    };

    Tutorial() = default;
    virtual ~Tutorial() = default;

    virtual void Activate() {}
    virtual void Deactivate() {}
    virtual bool IsActive() const { return false; }
    virtual int EventIndex(const char* name) { return 0; }
    virtual int EventCount() const = 0;
    virtual const char* EventName(int index) const { return nullptr; }
    // The text control of the hint panel (opening it on first use).
    virtual PanelControl* GetTextNode(int fadeInIndex) = 0;
    virtual void ShowClick() {}
    virtual void HideClick() {}
    virtual void ShowOk(bool) {}
    virtual void ShowSkip(bool) {}
    virtual void Finish() {}

    // Steps and the transition table from the document's states.
    void Build(const std::string& prefix, const std::vector<TutorialStateSource>& states);
    // Signal 13.
    void OnEvent(int event);
    void ShowStep(int step);
    void DisableMouse();
    void EnableMouse();
    // Releases or fades out the "__delme*" models of the node's pane.
    static void FadeOutHintObjects(TransformNode* node);

    int GetCurrentState() const { return m_current; }
    void SetCurrentState(int state) { m_current = state; }
    int GetStateCount() const { return m_stateCount; }
    const std::vector<TutorialState>& GetSteps() const { return m_steps; }
    const Transition* GetTransition(int state, int event) const;
    void SetPanelName(const char* name) { m_panelName = name ? name : ""; }
    const std::string& GetPanelName() const { return m_panelName; }
    void SetEntries(int opening, int closing)
    {
        m_openingEntry = opening;
        m_closingEntry = closing;
    }
    int GetOpeningEntry() const { return m_openingEntry; }
    int GetClosingEntry() const { return m_closingEntry; }

protected:
    std::vector<TutorialState> m_steps;
    std::vector<std::vector<Transition>> m_table;
    int m_current = 0;
    int m_stateCount = 0;
    std::string m_panelName;
    int m_openingEntry = -1;
    int m_closingEntry = -1;
};

// The tutorial kind of this program: driven through its hint panel.
class TutorialCD : public Tutorial, public CustomData {
public:
    TutorialCD() = default;
    ~TutorialCD() override;

    void Activate() override;
    void Deactivate() override;
    bool IsActive() const override { return m_active; }
    int EventIndex(const char* name) override;
    int EventCount() const override;
    const char* EventName(int index) const override;
    PanelControl* GetTextNode(int fadeInIndex) override;
    void ShowClick() override;
    void HideClick() override;
    void ShowOk(bool visible) override;
    void ShowSkip(bool visible) override;
    void Finish() override { ShowOk(true); }
    // The pane never deletes its tutorial.
    bool DeleteWithOwner() override { return false; }

    void OnAnimationEnded(ref<TransformNode>* node);
    PaneObject* GetHintPanel() const { return m_panel.Get(); }

private:
    void ShowNamed(const char* pattern, bool visible);

    SignalSlot m_eventSlot;
    SignalSlot m_animationSlot;
    bool m_active = false;
    ref<PaneObject> m_panel;
};

class TutorialManager : public Singleton<TutorialManager> {
public:
    TutorialManager();
    virtual ~TutorialManager();

    Tutorial* Find(const char* name) const;
    // Null (and a log line) when the name is taken.
    Tutorial* Create(const char* name);
    bool Activate(const char* name);
    // Activate, then event 1 ("CLICK").
    bool ActivateAndNotify(const char* name);
    void AddEvent(const char* name) { m_events.emplace_back(name); }
    const std::vector<std::string>& GetEvents() const { return m_events; }

private:
    std::map<std::string, std::unique_ptr<Tutorial>> m_tutorials;
    std::vector<std::string> m_events{"BEGIN", "CLICK", "ANIM"};
};
