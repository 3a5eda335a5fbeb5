/*
 * Runs what the minigames share: menu hover, help, the skip timer and the way out. Update turns
 * pointer position into hover changes and calls the virtual hooks only when the stored state
 * differs, so a subclass can write -1 into that state to have the hook called again. A Load goes
 * through OpenOwnPanel first, because the hover tests use the models bound there, and
 * RestartHintSkipTimer then gives the menu's timer a key of its own. Leaving ends in Back,
 * directly or through the timed wait of BackAfter.
 */
#include "game/minigames/qhMinigame.h"

#include "engine/core/Mouse.h"
#include "engine/core/StringUtils.h"
#include "engine/scene/Animator.h"
#include "engine/scene/NodeSearch.h"
#include "engine/ui/PanelControl.h"
#include "engine/ui/PanelManager.h"
#include "game/adventure/qhHint.h"
#include "game/flow/qhGameData.h"
#include "game/flow/qhGameManager.h"
#include "game/flow/qhLevelStack.h"

#include <string>

namespace {

constexpr float kLightFadeTime = 0.25f;

void RequestCursor(int index)
{
    if (qhGameManager::Exists())
        qhGameManager::Instance()->SetCursor(index);
}

// An empty reference counts as not hit, so a panel without one of the menu models simply never
// enters that hover state.
bool Hits(const ref<Model>& model, const math::vector2& point)
{
    Model* m = model.Get();
    return m && m->HitTest(point);
}

// The timer keeps its key for life, so the minigame's own key is given to a
// fresh timer set up on the same panel. The old timer writes its remaining
// time under the menu's plain key as it dies; that variable is put back as
// it was, so only the minigame's key is ever stored.
qhHintSkipTimer* RekeyTimer(qhHintSkipTimer* timer, const std::string& key)
{
    auto* panel = dynamic_cast<PaneObject*>(timer->GetParent());
    qhUnique* player = GetPlayerData();
    if (!panel || !player)
        return timer;
    // Copied into a string because the name is still needed after the timer is released below.
    const std::string oldKey = timer->GetKeyName();
    GameVariables& globals = player->GetGlobals();
    const auto found = globals.find(oldKey);
    const bool had = found != globals.end();
    const int before = had ? found->second : -1;

    // The restore must come after this release, since the dying timer would otherwise overwrite
    // the value just put back.
    timer->Release();
    if (had)
        globals[oldKey] = before;
    else
        globals.erase(oldKey);

    auto* fresh = new qhHintSkipTimer(key.c_str());
    qhHintSkipTimer::Setup(fresh, panel);
    return fresh;
}

} // namespace

qhMinigame::~qhMinigame()
{
    m_backModel = nullptr;
    m_buttonsModel = nullptr;
}

bool qhMinigame::Update(float dt)
{
    if (!qhLevel::Update(dt))
        return false;
    if (!Mouse::Exists())
        return true;
    Mouse* mouse = Mouse::Instance();
    const math::vector2 point = mouse->GetPosition();
    const bool overBack = Hits(m_backModel, point);
    const bool overButtons = Hits(m_buttonsModel, point);
    if (overBack && m_hoverState != kHoverBack) {
        m_hoverState = kHoverBack;
        OnHoverBack();
    }
    if (overButtons && m_hoverState != kHoverButtons) {
        m_hoverState = kHoverButtons;
        OnHoverButtons();
    }
    // The state starts at -1, which matches none of the hover values, so the first update calls a
    // hook even if the pointer is over neither model.
    if (!overBack && !overButtons && m_hoverState != kHoverNone) {
        m_hoverState = kHoverNone;
        OnHoverOther();
    }
    if (mouse->WasPressed(0))
        HideMessage();
    return true;
}

void qhMinigame::OnHoverBack() { RequestCursor(10); }
void qhMinigame::OnHoverButtons() { RequestCursor(0); }
void qhMinigame::OnHoverOther() { RequestCursor(0); }

void qhMinigame::BindMenuModels(TransformNode* panelRoot)
{
    m_backModel = FindModelByPath(panelRoot, "mini_back");
    m_buttonsModel = FindModelByPath(panelRoot, "mini_btns");
}

void qhMinigame::ShowMessageText(const char* textId) { ShowMessage(textId); }

void qhMinigame::ShowHelpOnce(const char* variable)
{
    if (GetGlobalVar(variable) < 1)
        ShowHelp();
    SetGlobalVar(variable, 1);
}

void qhMinigame::RestartHintSkipTimer(const char* suffix)
{
    qhHintSkipTimer* timer = FindHintSkipTimer();
    if (!timer)
        return;
    // The suffix is added to whatever key the timer has now, so a second call on the same timer
    // would lengthen the key again.
    const std::string key = std::string(timer->GetKeyName()) + (suffix ? suffix : "");
    timer = RekeyTimer(timer, key);
    // A negative value means no time is stored yet. The variable holds milliseconds, so a total of
    // 60 seconds is written as 60000. This has to precede the restore, which reads the time back
    // from the profile.
    if (GetGlobalVar(key.c_str()) < 0)
        SetGlobalVar(key.c_str(), int(timer->GetTotalTime() * 1000.0f));
    timer->RestoreFromProfile();
    timer->Restart();
}

void qhMinigame::DisableSkipButton()
{
    qhHintSkipTimer* timer = FindHintSkipTimer();
    if (!timer)
        return;
    // The timer's parts lie in the panel it is attached to.
    const TransformNode* panel = timer->GetParent() ? timer->GetParent() : timer;
    if (TransformNode* light = panel->FindNode("light"); light && light->IsVisible(false))
        light->PlayAnimationNameCb("fadeout", kLightFadeTime, &HideNodeCallback);
    if (TransformNode* progress = panel->FindNode("Progress"))
        progress->SetVisible(false);
    if (auto* button = Find<PanelControl>(panel, "Button")) {
        button->SetVisible(true);
        button->SetEnabled(false);
    }
}

PaneObject* qhMinigame::OpenOwnPanel(const char* name, int chapter)
{
    SetName(name);
    SetChapter(chapter);
    PaneObject* panel = PanelManager::Instance()->AddPanel(name, this);
    SetPanel(panel);
    BindMenuModels(panel);
    return panel;
}

void qhMinigame::ReturnTo(const char* scene) { qhGameManager::Instance()->StartAdventure(scene, m_chapter, true); }

// Back runs in every case: at once when there is no node or no animator, otherwise from the end
// callback. The callback holds a plain pointer to this level, which must therefore outlive the
// wait.
void qhMinigame::BackAfter(TransformNode* node, float seconds)
{
    if (!node) {
        Back(nullptr);
        return;
    }
    if (Animator* wait = node->PlayAnimationId(-1, seconds))
        wait->SetEndCallback(Callback::Member<&qhMinigame::OnBackWaitDone>(this));
    else
        Back(nullptr);
}

void qhMinigame::OnBackWaitDone(TransformNode*) { Back(nullptr); }

qhHintSkipTimer* FindHintSkipTimer() { return Find<qhHintSkipTimer>(TransformNode::GetRoot(), "hs"); }

void OnMinigameMenuAction(PanelControl* control)
{
    auto* game = dynamic_cast<qhMinigame*>(qhLevelStack::Instance()->GetTopLevel());
    if (!game || !control || !control->GetName())
        return;
    if (StartsWith(control->GetName(), "Button"))
        game->Win(0);
    else if (StartsWith(control->GetName(), "Instr"))
        game->ShowHelp();
}
