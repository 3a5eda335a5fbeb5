/*
 * Carries out what the menus ask for: starting or continuing a game, changing options and
 * choosing, adding or deleting players. The functions for new panels fill the controls from
 * current settings, and the action functions tell from the control's name what was pressed.
 * ContinueGame is shared by the main menu's start button and by the choice of an existing player.
 * The profile screen's button wrappers are kept at file level, because the profile layer holds
 * plain pointers to them from one call to the next.
 */
#include "game/main/qhMenus.h"

#include "engine/app/Application.h"
#include "engine/app/Functors.h"
#include "engine/audio/MusicManager.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/render/Gfx.h"
#include "engine/resources/Profile.h"
#include "engine/scene/NodeSearch.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelControl.h"
#include "engine/ui/PanelControlEditBox.h"
#include "engine/ui/PanelControlSliderHor.h"
#include "engine/ui/PanelManager.h"
#include "game/adventure/qhAdventure.h"
#include "game/adventure/qhDiary.h"
#include "game/adventure/qhHint.h"
#include "game/adventure/qhInventory.h"
#include "game/flow/qhGameData.h"
#include "game/flow/qhGameManager.h"
#include "game/flow/qhStartPanels.h"
#include "platform/System.h"

#include <cstring>
#include <memory>

namespace {

constexpr int kNameSlots = 8;
constexpr int kWholeColor = 3;

// A control of the profile screen as the profile layer's name button.
class NameButton : public NameListControl {
public:
    explicit NameButton(PanelControl* control) : m_control(control) {}
    void SetEnabled(bool enabled) override
    {
        if (PanelControl* c = m_control.Get())
            c->SetEnabled(enabled);
    }
    void SetTag(int tag) override
    {
        if (PanelControl* c = m_control.Get())
            c->SetTag(tag);
    }
    // A wrapper may hold no control, as when the screen has no "Next" button: the setters then do
    // nothing and the tag reads -1.
    int GetTag() const override { return m_control.Get() ? m_control.Get()->GetTag() : -1; }
    void SetTextColor(std::uint32_t argb) override
    {
        if (PanelControl* c = m_control.Get())
            c->SetColor(argb, kWholeColor);
    }
    void SetText(const char* text) override
    {
        if (PanelControl* c = m_control.Get())
            c->SetText(text);
    }

private:
    ref<PanelControl> m_control;
};

// The profile screen's buttons, alive while the profile layer points at them.
std::unique_ptr<NameButton> g_nextButton;
std::unique_ptr<NameButton> g_previousButton;
std::unique_ptr<NameButton> g_nameButtons[kNameSlots];

PanelManager* Panels() { return PanelManager::Instance(); }
TransformNode* Root() { return TransformNode::GetRoot(); }

// Null stands for no player; ContinueGame then ignores any player data and plays the intro.
const char* CurrentPlayerName() { return Profile::Exists() ? Profile::Instance()->GetCurrentName() : nullptr; }

void ShowPlayerNameInMainMenu()
{
    SetNodeText(Find<TransformNode>(Root(), "2_player_text2"), CurrentPlayerName());
}

std::uint32_t ColorOf(TransformNode* node, std::uint32_t fallback) { return node ? node->GetColor() : fallback; }

PanelControlCheckBox* FindCheckBox(TransformNode* start, const char* name)
{
    return Find<PanelControlCheckBox>(start, name);
}

void SetChecked(TransformNode* panel, const char* name, bool checked)
{
    if (PanelControlCheckBox* box = FindCheckBox(panel, name))
        box->SetChecked(checked);
}

// The first scene of the chapter a start button begins.
struct ChapterStart {
    const char* control;
    const char* scene;
    int chapter;
};
constexpr ChapterStart kChapterStarts[] = {
    {"Start1", "HouseStairs", 1}, {"Start2", "Portrait", 2}, {"Start4", "Corridor", 4},
    {"Start5", "Hall", 5},        {"Start6", "Cell", 6},     {"Start7", "Entrance", 7},
};
// Serves every name without a row above: "Start3" has none and so begins chapter 3 in "Koridor1",
// as an unknown name would.
constexpr ChapterStart kOtherStart = {"", "Koridor1", 3};

void ResetPlayerGame()
{
    if (qhUnique* data = GetPlayerData())
        data->Reset();
}

} // namespace

// Answers true when an adventure or a movie was started, and false when the player's game is
// already complete and the main menu is shown instead. ProfileAction relies on the false to pause
// again.
bool ContinueGame()
{
    qhUnique* data = CurrentPlayerName() ? GetPlayerData() : nullptr;
    if (data && GetGlobalVar("GameComplete") > 0) {
        // The menu is created if it is not in the tree yet, so a call from the main menu itself
        // does not stack a second one.
        if (!Find<PaneObject>(Root(), "MainMenu"))
            Panels()->NewPanel("MainMenu", nullptr);
        return false;
    }
    if (data) {
        qhGameManager::Instance()->StartAdventure(data->GetResumeScene().c_str(), data->GetResumeChapter(), true);
        return true;
    }
    qhGameManager::Instance()->StartMovie("Main_Intro1", 1, true, true);
    return true;
}

void StartAction(PanelControl* control)
{
    if (!control)
        return;
    platform::DebugOutput("Control_StartAction pause:false\n");
    // Cleared before the name is examined, so whatever starts below runs unpaused; the reset
    // branch, which starts nothing, sets it again.
    SetGlobalPause(false);
    const char* name = control->GetName() ? control->GetName() : "";
    if (StartsWith(name, "StartMG_")) {
        // "StartMG_" has 8 characters, so "StartMG_Abc" leaves "Abc" as the minigame's name, with
        // the control's tag as its number.
        const char* rest = name + 8;
        if (StartsWith(rest, "Reset")) {
            SetGlobalPause(true);
            platform::DebugOutput("Control_StartAction pause:true\n");
            ResetPlayerGame();
        } else {
            qhGameManager::Instance()->StartMinigame(rest, control->GetTag(), true);
        }
        return;
    }
    if (SafeStrCmp(name, "mm_Start") == 0) {
        ContinueGame();
        return;
    }
    // From here on the button begins a chapter afresh. Diary, inventory and player data are
    // emptied before StartAdventure, so the new scene does not open with what the last game left.
    // "mm_Start" has returned above and keeps all of it.
    qhDiary::Instance()->Reset();
    qhInventory::Instance()->Clear();
    ResetPlayerGame();
    const ChapterStart* start = &kOtherStart;
    for (const ChapterStart& row : kChapterStarts)
        if (SafeStrCmp(name, row.control) == 0)
            start = &row;
    qhGameManager::Instance()->StartAdventure(start->scene, start->chapter, true);
    if (start->chapter == 2) {
        // From the menu there is usually no bar to fly into; the item then
        // waits in the entries for the new scene's bar.
        qhInventory* inventory = qhInventory::Instance();
        // Without a bar AddItems is not called at all, and if it refuses, AddEntry still stores
        // the item. This has to come after Clear above, which would otherwise throw the item away.
        if (!inventory->GetBar() || !inventory->AddItems("3in1", true))
            inventory->AddEntry("3in1");
    }
}

void LevelPanelCreated(PaneObject* panel)
{
    if (qhAdventure* scene = GetTopAdventure())
        scene->OnPanelCreated(panel);
}

void HintSkipPanelCreated(PaneObject* panel)
{
    if (!panel)
        return;
    const char* name = panel->GetName();
    // Names are compared by their beginning, so numbered or longer variants of a panel name match
    // too. A gameplay panel is shown to the scene before its hint timer is set up; the minigame
    // menu gets a skip timer and no call to the scene.
    if (StartsWith(name, "Gameplay")) {
        if (qhAdventure* scene = GetTopAdventure())
            scene->OnPanelCreated(panel);
        qhHintSkipTimer::Setup(new qhHintSkipTimer("ho_hint"), panel);
    } else if (StartsWith(name, "MinigameMenu")) {
        qhHintSkipTimer::Setup(new qhHintSkipTimer("mg_skip"), panel);
    }
}

void OptionsPanelCreated(PaneObject* panel)
{
    if (!panel)
        return;
    if (auto* music = Find<PanelControlSliderHor>(panel, "mus"))
        music->SetValue(MusicManager::Instance()->GetVolume(), true);
    if (auto* sound = Find<PanelControlSliderHor>(panel, "snd"))
        sound->SetValue(SoundManager::Instance()->GetMasterVolume(), true);
    Gfx* gfx = Gfx::Exists() ? Gfx::Instance() : nullptr;
    // Without a renderer both screen boxes are unchecked and "custom" is checked. That last box is
    // the reverse of the system cursor setting.
    SetChecked(panel, "fullscreen", gfx && !gfx->IsWindowed());
    SetChecked(panel, "widescreen", gfx && gfx->IsWide());
    SetChecked(panel, "Difficulty", qhGameManager::Instance()->GetDifficulty() != 2);
    SetChecked(panel, "custom", !(gfx && gfx->IsSystemCursor()));
}

void OptionsAction(PanelControl* control)
{
    if (!control)
        return;
    const char* name = control->GetName();
    if (SafeStrCmp(name, "fullscreen") == 0 || SafeStrCmp(name, "widescreen") == 0) {
        // SetScreenMode takes both values at once, so a press on either box sends the state of
        // both and the other setting is kept. If one box is missing, nothing changes.
        PaneObject* panel = control->GetPane();
        PanelControlCheckBox* full = FindCheckBox(panel, "fullscreen");
        PanelControlCheckBox* wide = FindCheckBox(panel, "widescreen");
        if (full && wide && Gfx::Exists())
            Gfx::Instance()->SetScreenMode(full->IsChecked(), wide->IsChecked());
    } else if (SafeStrCmp(name, "Difficulty") == 0) {
        qhGameManager* manager = qhGameManager::Instance();
        // A difficulty of 1 becomes 2 and any other value becomes 1. The box's own state is not
        // read; it agrees because OptionsPanelCreated checks it for every value but 2.
        manager->SetDifficulty(manager->GetDifficulty() == 1 ? 2 : 1);
    } else if (SafeStrCmp(name, "custom") == 0) {
        auto* box = dynamic_cast<PanelControlCheckBox*>(control);
        if (box && Gfx::Exists())
            Gfx::Instance()->SetSystemCursor(!box->IsChecked());
    }
}

void ProfilePanelCreated(PaneObject* panel)
{
    if (!panel || !Profile::Exists())
        return;
    Profile* profile = Profile::Instance();
    const char* name = panel->GetName();
    if (StartsWith(name, "Del")) {
        SetNodeText(Find<TransformNode>(panel, "TextProf"), profile->GetCurrentName());
    } else if (StartsWith(name, "Sel")) {
        // The current player's data is stored before the list offers a change to another player.
        profile->Save();
        // The two colours are sampled from the controls as the screen was laid out, so this has to
        // precede RefreshNameList, which can recolour names through SetTextColor. The opaque
        // fallbacks serve when a control is missing.
        profile->SetNameColors(ColorOf(Find<TransformNode>(panel, "Name1"), 0xffc00000),
                               ColorOf(Find<TransformNode>(panel, "Name0"), 0xff000000));
        // Assigning destroys the wrappers of an earlier visit, to which the profile layer may
        // still point. SetupNameList must therefore follow before that layer uses its buttons
        // again.
        g_nextButton = std::make_unique<NameButton>(Find<PanelControl>(panel, "Next"));
        g_previousButton = std::make_unique<NameButton>(Find<PanelControl>(panel, "Prev"));
        profile->SetupNameList(g_nextButton.get(), g_previousButton.get(), kNameSlots);
        for (int i = 0; i < kNameSlots; ++i) {
            // Looks for "Name0" to "Name7"; a number without a control is passed over, so a screen
            // may show fewer names.
            auto* control = Find<PanelControl>(Root(), FormatText("Name%i", i));
            if (!control)
                continue;
            g_nameButtons[i] = std::make_unique<NameButton>(control);
            profile->SetNameControl(i, g_nameButtons[i].get());
        }
        profile->RefreshNameList(true);
    } else if (StartsWith(name, "New")) {
        // Once renamed, an old delete panel is no longer found by a search for "DelProfile".
        if (PaneObject* deleted = Panels()->FindPanel("DelProfile"))
            deleted->SetName("DeletedProfile");
    }
}

void ProfileAction(PanelControl* control)
{
    if (!control || !Profile::Exists())
        return;
    Profile* profile = Profile::Instance();
    const char* name = control->GetName();
    // The order of these tests is free, as no tested beginning is the start of another: "Next" and
    // "New" part at the third letter, and "AddOk" does not begin with "Ok".
    if (StartsWith(name, "Name")) {
        // This wrapper is a temporary that ends with the statement, so SelectFromControl may read
        // it during the call but must not keep its address.
        profile->SelectFromControl(NameButton(control));
        profile->RefreshNameList(true);
    } else if (StartsWith(name, "Ok")) {
        profile->LoadCurrent();
        ShowPlayerNameInMainMenu();
    } else if (StartsWith(name, "Next") || StartsWith(name, "Prev")) {
        if (StartsWith(name, "Next"))
            profile->NextPage();
        else
            profile->PrevPage();
        profile->RefreshNameList(false);
    } else if (StartsWith(name, "AddOk") || StartsWith(name, "CreateOk")) {
        auto* edit = Find<PanelControlEditBox>(control->GetPane(), "TextProf");
        // A missing edit box counts as an empty name. Two answers lead on from here; with any
        // other the screen stays, with its list refreshed.
        const int answer = profile->SelectOrAddPlayer(edit ? edit->GetText() : std::string());
        profile->RefreshNameList(true);
        Functors* functors = Functors::Instance();
        if (answer == Profile::kSelected) {
            // The pause is lifted before ContinueGame, so a game it starts is running. When it
            // answers false there is just the menu behind this screen, and the pause is put back.
            functors->RunAction(Functors::ActionResume, control);
            if (!ContinueGame())
                functors->RunAction(Functors::ActionPause, control);
        } else if (answer == Profile::kDone) {
            qhGameManager::Instance()->StartMovie("Main_Intro4", 1, true, true);
        }
    } else if (StartsWith(name, "DelOk")) {
        const int answer = profile->DeleteCurrent();
        profile->RefreshNameList(true);
        // With no player left the screen for a new one is added; otherwise the main menu has to
        // show the name that is current after the deletion.
        if (answer == Profile::kNoneLeft)
            Panels()->AddPanel("NewProfile", nullptr);
        else
            ShowPlayerNameInMainMenu();
    } else if (StartsWith(name, "New")) {
        qhGameManager::Instance()->StartMovie("Main_Intro1", 1, true, true);
    }
}
