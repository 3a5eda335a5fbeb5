/*
 * Joins the engine's application frame to the game: it binds names to functions in Functors, fixes
 * the order of start-up and passes each frame on to the manager, the inventory and the top level.
 * InitDevice prepares profiles, device, functions, configuration and signals in that order, and
 * OnLoadingComplete then opens the menu. Update runs per frame, while OnKeyUp follows the debug
 * sequence through a position that outlives single key events. On exit the levels write their
 * state before the profile is saved, and a line from a text file is checked by LinkToOpen before
 * the system gets it.
 */
#include "game/main/qhApplication.h"

#include "engine/app/Functors.h"
#include "engine/core/Log.h"
#include "engine/core/SignalManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Timer.h"
#include "engine/render/Gfx.h"
#include "engine/resources/Profile.h"
#include "engine/scene/AnimationManager.h"
#include "engine/ui/PanelControl.h"
#include "engine/ui/PanelManager.h"
#include "game/adventure/qhAdventure.h"
#include "game/adventure/qhDiary.h"
#include "game/adventure/qhInventory.h"
#include "game/flow/qhGameData.h"
#include "game/flow/qhGameManager.h"
#include "game/flow/qhHighScores.h"
#include "game/flow/qhLevel.h"
#include "game/flow/qhLevelStack.h"
#include "game/flow/qhStartPanels.h"
#include "game/main/qhMenus.h"
#include "game/minigames/qhLockBox.h"
#include "game/minigames/qhMinigame.h"
#include "game/minigames/qhPrisonMine.h"
#include "game/scenes/ch3/qhAdvCh3_Lift.h"
#include "game/scenes/ch6/qhAdvCh6_VampireGuard.h"
#include "platform/System.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// How far the key releases have followed the debug sequence.
int g_debugSequencePosition = 0;

// The row with the null name ends the table, since OnInit hands it over without a count.
const AnimationEventName kAnimationEvents[] = {{"null", 0}, {"event1", 1}, {nullptr, 0}};

// A button's "shadow" child hides while the pointer is over the button.
void SetButtonShadowVisible(PanelControl* button, bool visible)
{
    if (!button)
        return;
    if (TransformNode* shadow = button->FindChild("shadow"))
        shadow->SetVisible(visible);
}

void HideButtonShadow(PanelControl* button) { SetButtonShadowVisible(button, false); }
void ShowButtonShadow(PanelControl* button) { SetButtonShadowVisible(button, true); }

// Listens on the hover signals for the application.
struct HoverShadow {
    void OnHoverIn(PanelControl* control) { HideButtonShadow(control); }
    void OnHoverOut(PanelControl* control) { ShowButtonShadow(control); }
};
// The slots are connected to this object's address, so it lives at namespace scope; a local in
// InitDevice would be gone by the first hover.
HoverShadow g_hoverShadow;

// These give a name a registered function where nothing has to happen, as for "video" and "url".
void NothingPanel(PaneObject*) {}
void NothingAction(PanelControl*) {}
void GlobalPauseOn(PaneObject*) { SetGlobalPause(true); }
void GlobalPauseOff(PaneObject*) { SetGlobalPause(false); }
// Any control not named "Yes", a null one included, counts as a no. With no level on the stack the
// answer is dropped.
void OnQuestionButtonAction(PanelControl* control)
{
    if (qhLevel* top = qhLevelStack::Instance()->GetTopLevel())
        top->OnQuestionAnswer(control && SafeStrCmp(control->GetName(), "Yes") == 0);
}

} // namespace

const std::uint8_t qhApplication::kDebugSequence[kDebugSequenceLength] = {'Q', 'H', 'D'};

int GetDebugSequencePosition() { return g_debugSequencePosition; }

qhApplication::qhApplication()
{
    m_windowIconId = 101;
    m_width = 800;
    m_height = 600;
    // Full screen on a first start; the player's stored screen mode from
    // "common.dat" replaces it when the profiles load.
    m_windowed = false;
    m_verticalSync = true;
    // Made first, so the stack outlives the application and the levels that
    // close with it still find it.
    qhLevelStack::Instance();
    // Both slots start out empty; InitDevice connects them as its last step.
    m_hoverInSlot.Disconnect();
    m_hoverOutSlot.Disconnect();
}

qhApplication::~qhApplication() = default;

// One name can stand under several kinds: "logo" has a create function and an action, and
// "mainmenu" has functions for creation, destruction and the end of its animation.
void qhApplication::RegisterGameFunctions()
{
    Functors* f = Functors::Instance();
    f->AddPanelCreateFunc("mainmenu", &MainMenuPanelCreated);
    f->AddPanelDestroyFunc("mainmenu", &NothingPanel);
    f->AddPanelAnimCompleteFunc("mainmenu", &MainMenuAnimCompleted);
    f->AddPanelAnimCompleteFunc("OnStartAnimComplete", &OnStartAnimCompleted);
    f->AddPanelAnimCompleteFunc("ch6_Vamp_anim", &OnCh6VampAnimComplete);
    f->AddPanelAnimCompleteFunc("Intro", &IntroAnimCompleted);
    f->AddActionFunc("Intro", &IntroAction);
    f->AddPanelCreateFunc("OnVideoCreate", &NothingPanel);
    f->AddActionFunc("OnVideoOver", &OnVideoOverAction);
    f->AddPanelAnimCompleteFunc("OnVideoOver", &OnVideoOverAnimCompleted);
    f->AddActionFunc("StartMovie", &StartMovieAction);
    f->AddPanelAnimCompleteFunc("AdvTutAnimComplete", &AdvTutAnimCompleted);
    f->AddActionFunc("OnDialogEnd", &OnDialogEndAction);
    f->AddActionFunc("MGBack", &MGBackAction);
    f->AddActionFunc("LiftNoteClose", &OnLiftNoteClose);
    f->AddActionFunc("HOHint", &OnHOHintAction);
    f->AddActionFunc("QUESTION_BTN", &OnQuestionButtonAction);
    f->AddActionFunc("TestHO", &TestHOAction);
    f->AddPanelCreateFunc("profile", &ProfilePanelCreated);
    f->AddActionFunc("profile", &ProfileAction);
    f->AddPanelCreateFunc("options", &OptionsPanelCreated);
    f->AddActionFunc("options", &OptionsAction);
    f->AddPanelCreateFunc("level", &LevelPanelCreated);
    f->AddActionFunc("start", &StartAction);
    f->AddPanelCreateFunc("highscores", &HighscoresPanelCreated);
    f->AddActionFunc("highscores", &HighscoresAction);
    f->AddPanelCreateFunc("inventory", &InventoryPanelCreated);
    f->AddActionFunc("inventory", &OnInventoryAction);
    f->AddPanelDestroyFunc("OnMGDestroy", &OnMGDestroy);
    f->AddPanelCreateFunc("video", &NothingPanel);
    f->AddActionFunc("mmenu_skip", &CloseIntroToMainMenu);
    f->AddActionFunc("Difficulty", &DifficultyAction);
    f->AddActionFunc("lockbox", &OnLockBoxAction);
    f->AddActionFunc("prisonmine", &OnPrisonMineAction);
    f->AddActionFunc("MGMenu", &OnMinigameMenuAction);
    f->AddPanelCreateFunc("logo", &LogoPanelCreated);
    f->AddPanelCreateFunc("load", &LoadPanelCreated);
    f->AddActionFunc("logo", &LogoAction);
    f->AddActionFunc("diary", &OnDiaryAction);
    f->AddPanelDestroyFunc("GlobalPauseDestroy", &GlobalPauseOff);
    f->AddPanelCreateFunc("hintskip", &HintSkipPanelCreated);
    f->AddActionFunc("url", &NothingAction);
    // "pause" sets the global pause on creation, while "resume" and "GlobalPauseDestroy" clear it
    // on destruction. A panel that uses the first needs one of the others, or the game stays
    // paused until other code clears the flag.
    f->AddPanelCreateFunc("pause", &GlobalPauseOn);
    f->AddPanelDestroyFunc("resume", &GlobalPauseOff);
}

bool qhApplication::InitDevice()
{
    // The version and both factories are in place before Init and Load, so what the profile
    // creates while loading comes from the game's own factories. Loading precedes the base device
    // because the stored screen mode replaces the constructor's full-screen default.
    SetProfileCommonVersion(19);
    Profile* profile = Profile::Instance();
    profile->SetCommonFactory(&CreateCommon);
    profile->SetUniqueFactory(&CreateUnique);
    profile->Init("somedata", "not used");
    profile->Load();

    if (!Application::InitDevice())
        return SetErrorText("Can't init app");
    // Registered before the configuration is read, so a function name met from there on is already
    // known. If the configuration fails, the method ends before any signal is connected.
    RegisterGameFunctions();
    if (!LoadConfig("Data/config.xml", true))
        return false;
    qhGameManager::Instance()->ConnectSignals();
    m_hoverInSlot.Connect<&HoverShadow::OnHoverIn>(GetSignal(SignalControlHoverIn), &g_hoverShadow);
    m_hoverOutSlot.Connect<&HoverShadow::OnHoverOut>(GetSignal(SignalControlHoverOut), &g_hoverShadow);
    return true;
}

void qhApplication::OnLoadingComplete()
{
    const qhUnique* player = GetPlayerData();
    if (Gfx::Exists()) {
        Gfx* gfx = Gfx::Instance();
        // The player's own choice counts when there is both player data and a current name;
        // otherwise false selects the game's cursor.
        gfx->SetSystemCursor(player && Profile::Instance()->GetCurrentName() ? player->IsSystemCursor() : false);
        gfx->SetCursorSprite(CursorTable[0].model, nullptr);
        gfx->ShowCursor();
    }
    PanelManager::Instance()->NewPanel("MainMenu", nullptr);
}

void qhApplication::Run() { Application::Run(); }

std::string ReadLinkLine(const char* path)
{
    std::FILE* file = std::fopen(path, "r");
    if (!file)
        return {};
    char line[1024] = {};
    // At the end of an empty file fgets leaves the buffer alone, and after a read error its
    // contents are undefined; the zero makes both an empty string. A first line longer than 1023
    // characters comes back cut to that length.
    if (!std::fgets(line, sizeof line, file))
        line[0] = 0;
    std::fclose(file);
    return line;
}

std::string LinkToOpen(const std::string& line)
{
    const std::size_t first = line.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    // Both ends are indexes of kept characters, hence the + 1: "  ab \n" has first 2 and last 3,
    // so two characters are taken.
    const std::string url = line.substr(first, line.find_last_not_of(" \t\r\n") - first + 1);
    std::size_t hostStart = 0;
    for (const char* scheme : {"http://", "https://"}) {
        const std::size_t length = std::strlen(scheme);
        if (url.size() > length && std::equal(scheme, scheme + length, url.begin(), [](char a, char b) {
                return a == std::tolower(static_cast<unsigned char>(b));
            }))
            hostStart = length;
    }
    if (hostStart == 0)
        return {};
    // The host: letters, digits, dots and hyphens, an optional port; then a
    // path, query or fragment of the characters an address may hold.
    std::size_t at = hostStart;
    // The cast matters for bytes above 127: as negative values they would be undefined input to
    // isalnum.
    while (at < url.size() && (std::isalnum(static_cast<unsigned char>(url[at])) || url[at] == '.' || url[at] == '-'))
        ++at;
    if (at == hostStart || url[hostStart] == '.' || url[hostStart] == '-')
        return {};
    if (at < url.size() && url[at] == ':') {
        // Steps over the colon and remembers where the digits begin; if at has not moved past that
        // point, the colon had no port behind it and the line is refused.
        const std::size_t port = ++at;
        while (at < url.size() && std::isdigit(static_cast<unsigned char>(url[at])))
            ++at;
        if (at == port)
            return {};
    }
    // Whatever follows the host and port must open a path, query or fragment. An "@" here is
    // refused, so an address with a user name in front of the host does not pass.
    if (at < url.size() && url[at] != '/' && url[at] != '?' && url[at] != '#')
        return {};
    static const char kAllowed[] = "-._~:/?#[]@!$&'()*+,;=%";
    for (; at < url.size(); ++at)
        if (url[at] == 0 || (!std::isalnum(static_cast<unsigned char>(url[at])) && !std::strchr(kAllowed, url[at])))
            return {};
    return url;
}

void qhApplication::OnExit()
{
    // The levels go first: what they write on leaving has to be in the player's data before Save
    // stores it.
    for (qhLevel* level : qhLevelStack::Instance()->GetLevels())
        level->Leave();
    if (Profile::Exists())
        Profile::Instance()->Save();
    const std::string line = ReadLinkLine("link.txt");
    // A missing or empty file ends here without a log line. A blank first line still holds its
    // line feed, so it goes on and is logged as no address.
    if (line.empty())
        return;
    const std::string link = LinkToOpen(line);
    if (link.empty())
        Out_log("link.txt: the first line is not an http or https address; nothing is opened");
    else
        platform::OpenUrl(link.c_str());
}

float qhApplication::GetFrameDelta() { return Timer::Instance()->GetFrameTime(); }

void qhApplication::OnInit()
{
    SignalManager::Instance()->AddSignals(2);
    AnimationManager::Instance()->SetEventTable(kAnimationEvents);
}

void qhApplication::OnKeyUp(std::int8_t key)
{
    platform::DebugOutput(FormatText("%i\n", g_debugSequencePosition));
    qhGameManager* manager = qhGameManager::Instance();
    const auto released = static_cast<std::uint8_t>(key);
    // The position stays between 0 and 2, as it returns to 0 on reaching the length, so it is in
    // range as an index. The releases Q, H, Q, H, D give 1, 2, 1, 2 and then the toggle: the
    // second Q restarts the sequence instead of losing it.
    if (released == kDebugSequence[g_debugSequencePosition]) {
        if (++g_debugSequencePosition == kDebugSequenceLength) {
            g_debugSequencePosition = 0;
            manager->SetDebug(!manager->IsDebug());
            PlaceHelpButtons();
        }
    } else {
        // A release off the sequence may still be its first key.
        g_debugSequencePosition = released == kDebugSequence[0] ? 1 : 0;
    }
    if (!manager->IsDebug())
        return;
    // The inventory's test keys.
    qhInventory* inventory = qhInventory::Instance();
    switch (released) {
    case '0':
        inventory->ShowNeededItem("Wire");
        break;
    case '1':
        inventory->ShowNeededItem("Wire_index_3");
        break;
    case '2':
        inventory->AddItems("Wire_index1_3", true);
        break;
    case '3':
        inventory->AddItemFromScene("Wire_index1_3", math::vector2(120.0f, 240.0f), 2.4f);
        break;
    case '4':
        inventory->ShowItemInfo("Wire_index1_3");
        break;
    case '9':
        inventory->AddItems("Wire", true);
        break;
    default:
        break;
    }
}

bool qhApplication::Update()
{
    const float dt = Timer::Instance()->GetDelta();
    qhGameManager::Instance()->Update(dt);
    // Looked up after the manager's update, so a change the manager makes to the stack counts in
    // the same frame. With an empty stack the inventory stands still as well.
    if (qhLevel* top = qhLevelStack::Instance()->GetTopLevel()) {
        qhInventory::Instance()->Update(dt);
        top->Update(dt);
    }
    Application::Update();
    return true;
}
