/*
 * Counts down a level's input block and message time, and takes the message box from opening to
 * closing. ShowRemark chooses a text, ShowMessage writes it into the node that GetMessageTextNode
 * supplies and sets the busy flag, and HideMessage closes the box on timeout or click. While the
 * flag is set, new messages are dropped; the end of a text fade or AdvTutAnimCompleted clears it.
 * The free functions at the end pass panel events to the level on top of qhLevelStack.
 */
#include "game/flow/qhLevel.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Mouse.h"
#include "engine/resources/Localisation.h"
#include "engine/scene/SpriteText.h"
#include "engine/ui/PanelControl.h"
#include "engine/ui/PanelManager.h"
#include "game/flow/qhGameData.h"
#include "game/flow/qhGameManager.h"
#include "game/flow/qhLevelStack.h"
#include "platform/System.h"

#include <cstring>

namespace {

constexpr const char* kDeletedPrefix = "__del__";

// The callback carries the node but no level, so the top level handles it. With an empty stack the
// marked control still has to be released here. The 7 is the length of "__del__".
void TextFadedAtEnd(CallbackArg node)
{
    if (qhLevel* top = qhLevelStack::Instance()->GetTopLevel())
        top->OnTextFaded(FromCallbackArg<TransformNode*>(node));
    else if (auto* n = FromCallbackArg<TransformNode*>(node); n && n->GetName() &&
                                                            std::strncmp(n->GetName(), kDeletedPrefix, 7) == 0)
        n->Release();
}

void WriteText(TransformNode* node, const char* text)
{
    if (auto* model = dynamic_cast<Model*>(node))
        model->SetText(text);
    else if (auto* control = dynamic_cast<PanelControl*>(node))
        control->SetText(text);
}

} // namespace

qhLevel::qhLevel() { m_pauseSlot.Connect<&qhLevel::OnPauseChanged>(GetSignal(SignalPauseChanged), this); }

qhLevel::~qhLevel()
{
    if (qhLevelStack::Exists())
        qhLevelStack::Instance()->RemoveLevel(this);
    // Delayed calls registered for this level are dropped, so that none runs on a destroyed
    // object. Both Exists checks allow for a stack or manager that is already gone.
    if (qhGameManager::Exists())
        qhGameManager::Instance()->RemoveDelayedCalls(this);
    m_pauseSlot.Disconnect();
}

bool qhLevel::Update(float dt)
{
    if (IsGlobalPaused())
        return false;
    // A negative timer means off. BlockInputFor(0.5) with steps of 0.2 leaves 0.3, 0.1 and then
    // -0.1, where the block ends; later updates skip this part.
    if (m_blockTimer >= 0.0f) {
        m_blockTimer -= dt;
        if (m_blockTimer < 0.0f)
            m_inputBlocked = false;
    }
    if (m_messageTimer >= 0.0f) {
        m_messageTimer -= dt;
        if (m_messageTimer < 0.0f && m_messagePanel.Get())
            HideMessage();
    }
    if (Mouse::Exists() && Mouse::Instance()->WasPressed(0))
        if (Model* back = m_backArea.Get(); back && back->HitTest(Mouse::Instance()->GetPosition())) {
            // The click is the box's: no button under it takes it as well.
            PanelManager::Instance()->ResetControls(nullptr);
            HideMessage();
            return false;
        }
    return true;
}

void qhLevel::SetInputBlocked(bool blocked)
{
    m_inputBlocked = blocked;
    // Stops a countdown left by BlockInputFor, which would otherwise lift a block set here.
    m_blockTimer = -1.0f;
}

void qhLevel::BlockInputFor(float seconds)
{
    m_inputBlocked = true;
    m_blockTimer = seconds;
}

void qhLevel::Activate()
{
    SetInputBlocked(false);
    if (Mouse::Exists())
        Mouse::Instance()->ClearAllowedRects();
}

void qhLevel::SaveRestoreCursor(bool paused)
{
    qhGameManager* manager = qhGameManager::Instance();
    if (paused)
        m_savedCursor = manager->GetCursorRequest();
    else
        manager->SetCursor(m_savedCursor);
}

void qhLevel::ShowRemark(const char* textId, int variantCount, bool cycle)
{
    if (m_messageBusy || !textId)
        return;
    // The counter is stored before the text is looked up, so a call whose text is missing still
    // counts. With three variants and cycle, a stored 2 becomes 3 and wraps to 0, giving the
    // suffix "_0".
    int counter = GetMessageCounter(textId) + 1;
    if (cycle && counter >= variantCount)
        counter = 0;
    SetMessageCounter(textId, counter);
    std::string text;
    if (variantCount > 1) {
        text = FormatText("%s_%i", textId, counter);
    } else {
        // With a single variant, a counter above 0 keeps the remark silent; cycle has already
        // turned a 1 back into 0, so a cycling remark shows again.
        if (counter > 0)
            return;
        text = textId;
    }
    // The lookup takes the id without its first character, the "$" of ids such as "$ID_LOCAL".
    if (!text.empty() && Localisation::Instance()->HasLocalisedText(text.c_str() + 1))
        ShowMessage(text.c_str());
}

void qhLevel::ShowMessage(const char* textId)
{
    if (m_messageBusy || !textId || m_currentMessage == textId)
        return;
    // Must come before the timer and m_currentMessage are set: for a box that is closing, it calls
    // HideMessage, which resets both.
    TransformNode* text = GetMessageTextNode();
    m_messageTimer = m_messageTime;
    if (text) {
        WriteText(text, textId);
        if (auto* model = dynamic_cast<Model*>(text))
            model->GetTextSprite()->SetTransformed();
        if (PaneObject* panel = m_messagePanel.Get())
            m_backArea = panel->FindModel("Back");
    }
    m_messageBusy = true;
    m_currentMessage = textId;
    // The text id on the debug output: which remark or message a click gave.
    platform::DebugOutput(FormatText("Message:%s\n", textId));
}

TransformNode* qhLevel::GetMessageTextNode()
{
    PaneObject* panel = m_messagePanel.Get();
    if (panel && panel->IsClosing()) {
        HideMessage();
        panel = nullptr;
    }
    if (panel) {
        auto* old = dynamic_cast<PanelControl*>(panel->FindChild("Text"));
        if (old && old->GetDescriptor()) {
            TransformNode* parent = old->GetParent();
            // The new name marks the control for release when its fade ends, and takes it out of
            // later searches for "Text".
            old->SetName(kDeletedPrefix);
            old->PlayAnimationNameCb("fadeout", kTextFadeTime, &TextFadedAtEnd);
            PanelControl* fresh = PanelControl::Create(parent, old->GetDescriptor());
            if (fresh) {
                fresh->Setup();
                // Ends in the same callback as the fade-out; without the prefix this control is
                // kept, and just the busy flag is cleared.
                fresh->PlayAnimationNameCb("fadein", kTextFadeTime, &TextFadedAtEnd);
            }
            return fresh;
        }
        return panel->FindNode("Text");
    }
    panel = PanelManager::Instance()->AddPanel("AdvTutorial", nullptr);
    m_messagePanel = panel;
    return panel ? panel->FindNode("Text") : nullptr;
}

void qhLevel::OnTextFaded(TransformNode* node)
{
    if (node && node->GetName() && std::strncmp(node->GetName(), kDeletedPrefix, 7) == 0)
        node->Release();
    m_messageBusy = false;
}

void qhLevel::HideMessage()
{
    m_currentMessage.clear();
    // Only the box's own controls are reset: the click that closes it may be
    // half way through a button of another panel.
    if (PaneObject* panel = m_messagePanel.Get())
        panel->Close(false, true);
    m_messagePanel = nullptr;
    m_messageTimer = -1.0f;
    m_backArea = nullptr;
}

// ---- panel functions ----

void OnDialogEndAction(PanelControl*)
{
    if (qhLevel* top = qhLevelStack::Instance()->GetTopLevel())
        top->Activate();
}

void MGBackAction(PanelControl* control)
{
    qhLevel* top = qhLevelStack::Instance()->GetTopLevel();
    if (!top)
        return;
    top->Back(control);
    // Disabled after the call so that a second press does not send Back again.
    if (control)
        control->SetEnabled(false);
}

void AdvTutAnimCompleted(PaneObject*)
{
    if (qhLevel* top = qhLevelStack::Instance()->GetTopLevel())
        top->ClearMessageFlag();
}
