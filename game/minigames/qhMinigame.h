#pragma once
// The base of every minigame: a level over the shared "MinigameMenu" panel
// with the menu cursors, the help text shown once per player, the skip
// timer kept per minigame, and the way back to the scene that opened it.
// Also the shuffle the minigames lay out their puzzles with, the menu's
// panel action and the factory that makes a minigame by its name.

#include "engine/app/Application.h"
#include "engine/core/Callback.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Random.h"
#include "engine/scene/Model.h"
#include "game/flow/qhLevel.h"

#include <utility>
#include <vector>

class PanelControl;
class PaneObject;
class TransformNode;

class qhMinigame : public qhLevel {
public:
    // Hover states of the menu models.
    enum Hover { kHoverNone = 0, kHoverBack = 1, kHoverButtons = 2 };

    qhMinigame() = default;
    ~qhMinigame() override;

    // The level's update, then the menu cursors and the click that closes
    // the message box. Every minigame calls it first.
    bool Update(float dt) override;

    // The pointer entered the back model, the buttons model, or left both.
    virtual void OnHoverBack();
    virtual void OnHoverButtons();
    virtual void OnHoverOther();
    // The puzzle is solved (also by the skip button and the debug key).
    virtual void Win(int unused) = 0;
    virtual void ShowHelp() = 0;

    int GetHoverState() const { return m_hoverState; }
    Model* GetBackModel() const { return m_backModel.Get(); }
    Model* GetButtonsModel() const { return m_buttonsModel.Get(); }

    // "mini_back" and "mini_btns" of the minigame's own panel (null when absent).
    void BindMenuModels(TransformNode* panelRoot);
    void ShowMessageText(const char* textId);
    // Shows the help when the global variable is below 1, then sets it to 1.
    void ShowHelpOnce(const char* variable);
    // The menu's skip timer "hs" takes the minigame's own key (its key plus
    // the suffix), starts full when that variable is unset and restarts.
    void RestartHintSkipTimer(const char* suffix);
    // Fades out the timer's light, hides its progress bar and shows the skip
    // button disabled.
    void DisableSkipButton();

protected:
    // The common first step of a Load: name and chapter, the own panel
    // opened with this level as its data, and the menu models bound. Null
    // when the panel could not be opened.
    PaneObject* OpenOwnPanel(const char* name, int chapter);
    // StartAdventure(scene, chapter, fade on).
    void ReturnTo(const char* scene);
    // Plays the empty animation on the node for the time; Back runs at its end.
    void BackAfter(TransformNode* node, float seconds);
    // The end callback of BackAfter.
    void OnBackWaitDone(TransformNode* node);

    int m_hoverState = -1;
    ref<Model> m_backModel;
    ref<Model> m_buttonsModel;
};

// The minigames' shuffle: for i = 1 .. n - 1, element i swaps with element
// Below(i + 1) mod (i + 1). A fixed seed gives a fixed order.
template <class T>
void ShuffleMinigame(std::vector<T>& items, math::random& generator)
{
    for (std::size_t i = 1; i < items.size(); ++i) {
        const auto n = static_cast<std::uint32_t>(i + 1);
        std::swap(items[i], items[generator.Below(n) % n]);
    }
}

// HideNodeCallback (engine/app/Application.h) hides the node an animation ran on.

// The skip timer "hs" under the renderer's root (null without one).
class qhHintSkipTimer;
qhHintSkipTimer* FindHintSkipTimer();

// Panel action "MGMenu": the top level, when it is a minigame, wins for a
// control named "Button..." and shows its help for "Instr...".
void OnMinigameMenuAction(PanelControl* control);

// The minigame class of that exact (case-sensitive) name, null for any other.
qhLevel* CreateMinigameByName(const char* name);
// The game manager's minigame factory: CreateMinigameByName, with a log line
// for a name no minigame has.
qhLevel* CreateMinigame(const char* name);
