#pragma once
// The base of every level on the level stack (adventure
// scenes and minigames): name and chapter, an input block with a timer, the
// message box with its timeout and click-to-close, counted remarks and the
// cursor kept over a pause. A level is the custom data of its own panel and
// dies with it.

#include "engine/core/Ref.h"
#include "engine/core/SignalManager.h"
#include "engine/ui/CustomData.h"

#include "engine/scene/Model.h"
#include "engine/ui/PaneObject.h"

#include <string>

class PanelControl;
class TransformNode;
struct CommandRecord;

class qhLevel : public CustomData {
public:
    static constexpr float kMessageTime = 5.0f;
    static constexpr float kTextFadeTime = 0.25f;

    qhLevel();
    // Takes the level off the level stack.
    ~qhLevel() override;

    // Adventure scenes write their state here.
    void Leave() override {}
    bool DeleteWithOwner() override { return true; }
    // The base every derived update calls first; false while paused or when
    // a click closed the message box.
    virtual bool Update(float dt);
    virtual void Load(const char* name, int chapter, const char* previousName, int previousChapter) {}
    virtual void SetInputBlocked(bool blocked);
    virtual void BlockInputFor(float seconds);
    // An inventory item offered to the level.
    virtual bool OfferItem(TransformNode* item) { return false; }
    // The item on the pointer, if the level lets the player carry one, and
    // its release (back to the bar, or dropped).
    virtual TransformNode* GetHeldNode() { return nullptr; }
    virtual bool ReleaseHeldItem(bool backToBar) { return false; }
    virtual void Activate();
    // A faded request of the game manager, before it runs.
    virtual void ReviewCommand(CommandRecord& record) {}
    virtual void Back(PanelControl* control) {}
    // The level is on top again.
    virtual void Resume() { RefreshHighlights(); }
    // The game-wide input block starts (true) or ends (false).
    virtual void RunPendingChange(bool blocked) {}
    virtual void OnQuestionAnswer(bool yes) {}
    virtual void RefreshHighlights() {}
    virtual void SaveRestoreCursor(bool paused);
    virtual void ShowRemark(const char* textId, int variantCount, bool cycle);
    virtual void ShowMessage(const char* textId);
    virtual void HideMessage();
    virtual void ClearMessageFlag() { m_messageBusy = false; }
    virtual void SetBarPanel(PaneObject* panel) { m_barPanel = panel; }

    // The message box's "Text" control to write into; a shown message
    // cross-fades to a new control.
    TransformNode* GetMessageTextNode();
    // End of a text fade: a node named "__del__..." is released.
    void OnTextFaded(TransformNode* node);

    const char* GetName() const { return m_name.c_str(); }
    void SetName(const char* name) { m_name = name ? name : ""; }
    int GetChapter() const { return m_chapter; }
    void SetChapter(int chapter) { m_chapter = chapter; }
    PaneObject* GetPanel() const { return m_panel.Get(); }
    void SetPanel(PaneObject* panel) { m_panel = panel; }
    PaneObject* GetBarPanel() const { return m_barPanel.Get(); }
    bool IsInputBlocked() const { return m_inputBlocked; }
    float GetBlockTimer() const { return m_blockTimer; }
    PaneObject* GetMessagePanel() const { return m_messagePanel.Get(); }
    float GetMessageTimer() const { return m_messageTimer; }
    bool IsMessageBusy() const { return m_messageBusy; }
    const std::string& GetCurrentMessage() const { return m_currentMessage; }

protected:
    ref<PaneObject> m_panel;
    ref<PaneObject> m_barPanel;
    std::string m_name;
    int m_chapter = 0;
    bool m_inputBlocked = false;
    float m_blockTimer = -1.0f;
    ref<PaneObject> m_messagePanel;
    float m_messageTimer = -1.0f;
    float m_messageTime = kMessageTime;
    bool m_messageBusy = false;
    std::string m_currentMessage;
    ref<Model> m_backArea;
    SignalSlot m_pauseSlot;
    int m_savedCursor = 0;

private:
    void OnPauseChanged(bool paused) { SaveRestoreCursor(paused); }
};

// Panel functions of the level base, registered by the application; each
// does nothing with an empty level stack.
void OnDialogEndAction(PanelControl* control);
void MGBackAction(PanelControl* control);
void AdvTutAnimCompleted(PaneObject* panel);
