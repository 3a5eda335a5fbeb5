// Story movies, the intro and the story chain of the game manager.

#include "engine/app/Application.h"
#include "engine/audio/SoundManager.h"
#include "engine/render/Gfx.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelControl.h"
#include "engine/ui/PanelManager.h"
#include "game/flow/qhGameManager.h"
#include "game/flow/qhLevel.h"

#include <cstring>

namespace {

constexpr float kMovieFade = 0.5f;
constexpr float kSceneFade = 0.3f;
constexpr float kIntroSceneFade = 0.8f;

bool IsOpen(const char* panel) { return PanelManager::Instance()->FindPanel(panel) != nullptr; }

std::unique_ptr<CommandRecord> Record(const char* type, const char* name, int chapter, float fadeTime,
                                      int transition)
{
    return CommandRecord::Make(type, name, chapter, fadeTime, -1.0f, transition);
}

// What follows a movie of the story chain.
enum class Next { IntroNext, Movie, MovieThenScene, SceneWithFade, MovieThenMainMenu };

// The meaning of the columns depends on next: IntroNext reads none of them, and only
// MovieThenScene reads scene and sceneChapter.
struct ChainRow {
    const char* panel;
    Next next;
    const char* movie; // or the scene for SceneWithFade
    int chapter;
    const char* scene;
    int sceneChapter;
};

// Searched from the top by OnMovieEnded, and the first row whose panel is open decides. Movies
// that lead into a scene, such as Main_P1, need no row of their own, because a follow-up record
// takes over when they end.
const ChainRow kStoryChain[] = {
    {"Main_Intro1", Next::IntroNext, nullptr, 0, nullptr, 0},
    {"Main_Intro2", Next::IntroNext, nullptr, 0, nullptr, 0},
    {"Main_Intro3", Next::IntroNext, nullptr, 0, nullptr, 0},
    {"Main_Intro4", Next::IntroNext, nullptr, 0, nullptr, 0},
    {"Main_Photos of QH", Next::MovieThenScene, "Main_P1", 5, "Hall", 5},
    {"Main_M2_Museum_Departing", Next::MovieThenScene, "Main_House Picture", 2, "Gate", 2},
    {"Main_White_Paint", Next::Movie, "Main_P2", 4, nullptr, 0},
    {"Main_P2", Next::Movie, "Main_Cementery", 4, nullptr, 0},
    {"Main_Cementery", Next::Movie, "Main_Cementery_Phone_Call", 4, nullptr, 0},
    {"Main_Cementery_Phone_Call", Next::MovieThenScene, "Main_Dad_house_Flashback", 4, "Corridor", 4},
    {"Main_death certificate", Next::Movie, "Main_Origins", 4, nullptr, 0},
    {"Main_Origins", Next::Movie, "Main_Mine", 3, nullptr, 0},
    {"Main_Mine", Next::MovieThenScene, "Main_mine_knockout", 3, "Koridor1", 3},
    {"Main_Daughter Vamp", Next::SceneWithFade, "Entrance", 7, nullptr, 0},
    {"Main_talisman", Next::Movie, "Main_TempleOpens", 6, nullptr, 0},
    {"Main_TempleOpens", Next::Movie, "Main_Vampire_explains", 6, nullptr, 0},
    {"Main_Vampire_explains", Next::Movie, "Main_temple_presentation", 6, nullptr, 0},
    {"Main_temple_presentation", Next::MovieThenScene, "Main_Death_of_traitor", 6, "Cell", 6},
    {"Main_Temple_destruction", Next::Movie, "Main_Happy_end", 6, nullptr, 0},
    {"Main_Happy_end", Next::MovieThenMainMenu, "Main_Credits", 6, nullptr, 0},
};

} // namespace

// Answers the movie panel only when the movie starts at once; a refused, faded or waiting request
// gives null. The record is built before the paths part, since the fade takes it over and the
// chapter check needs it for a later start.
PaneObject* qhGameManager::StartMovie(const char* name, int chapter, bool fade, bool skippable)
{
    if (IsRefused())
        return nullptr;
    auto record = Record("StartMovie", name ? name : "", chapter, kMovieFade, CommandRecord::kNoTransition);
    // Kept as text in the record, so the choice survives a fade or a wait for the loading screen.
    record->extra = skippable ? "skip" : "noskip";
    if (fade) {
        RunFaded(std::move(record), kMovieFade);
        return nullptr;
    }

    // On false the loading screen is up and the request waits there, so the music, panels and
    // cursor must stay as they are.
    if (!CheckChapter(chapter, *record))
        return nullptr;
    StopMusic();
    PanelManager* panels = PanelManager::Instance();
    PaneObject* movie = panels->NewPanel(record->name.c_str(), nullptr);
    if (movie)
        movie->SetPosition({0.0f, 75.0f});
    if (PaneObject* letterbox = panels->AddPanel("Movie_widescreen", nullptr))
        if (TransformNode* skip = letterbox->FindNode("VideoSkip")) {
            // Hidden first, so that a "noskip" movie never offers the control; for the others the
            // "show" animation brings it in.
            skip->SetVisible(false);
            if (record->extra != "noskip")
                skip->PlayAnimation("show", std::strstr(record->name.c_str(), "Main_Intro1") ? 10.0f : 1.0f);
        }
    Gfx::Instance()->HideCursor();
    return movie;
}

// The record goes into the member that OnMovieEnded looks at before the story chain. An earlier
// follow-up still waiting there is replaced and destroyed.
PaneObject* qhGameManager::StartMovieWithFollowUp(const char* name, int chapter, std::unique_ptr<CommandRecord> record,
                                                  bool fade, bool skippable)
{
    m_followUpCommand = std::move(record);
    return StartMovie(name, chapter, fade, skippable);
}

// The fade flag covers both steps: with it the movie fades over 0.5 and the later scene goes
// through the black screen over 0.3; without it both switch directly.
PaneObject* qhGameManager::StartMovieThenAdventure(const char* movie, int movieChapter, int sceneChapter,
                                                   const char* scene, bool fade, bool skippable)
{
    auto record = fade ? Record("StartAdventure", scene, sceneChapter, kSceneFade, CommandRecord::kBlackScreen)
                       : Record("StartAdventure", scene, sceneChapter, 0.0f, CommandRecord::kNoTransition);
    return StartMovieWithFollowUp(movie, movieChapter, std::move(record), fade, skippable);
}

// A follow-up record wins over the story chain. Without one, the open panels choose the row, not
// the argument, so the ended movie's panel must still be open here. For example,
// Main_Cementery_Phone_Call stores a record for Corridor in chapter 4 and starts
// Main_Dad_house_Flashback; when that ends, the record runs and the table is not read.
void qhGameManager::OnMovieEnded(PaneObject*)
{
    if (m_followUpCommand) {
        // The move empties the member before the command runs, so a follow-up is used once and a
        // new one set meanwhile is kept.
        RunCommand(std::move(m_followUpCommand), true);
        return;
    }
    for (const ChainRow& row : kStoryChain) {
        if (!IsOpen(row.panel))
            continue;
        switch (row.next) {
        case Next::IntroNext:
            PlayIntroNext();
            break;
        case Next::Movie:
            StartMovie(row.movie, row.chapter, true, true);
            break;
        case Next::MovieThenScene:
            StartMovieThenAdventure(row.movie, row.chapter, row.sceneChapter, row.scene, true, true);
            break;
        case Next::SceneWithFade:
            // In this kind of row the movie column holds the scene name.
            StartAdventure(row.movie, row.chapter, true);
            break;
        case Next::MovieThenMainMenu:
            StartMovieWithFollowUp(row.movie, row.chapter,
                                   Record("NewPanel", "MainMenu", -1, kSceneFade, CommandRecord::kBlackScreen),
                                   true, true);
            break;
        }
        // One ended movie takes one step; going on could match another open panel and request a
        // second switch.
        return;
    }
}

// Finds its place from the open panel instead of a stored step. The last branch serves every case
// where none of the first three intro panels is open, which includes the end of Main_Intro4.
void qhGameManager::PlayIntroNext()
{
    if (IsOpen("Main_Intro1")) {
        StartMovie("Main_Intro2", 1, false, true);
    } else if (IsOpen("Main_Intro2")) {
        StartMovie("Main_Intro3", 1, false, false);
    } else if (IsOpen("Main_Intro3")) {
        // StartMovie hid the cursor, and the player needs it again for the profile panel.
        SetCursor(0);
        Gfx::Instance()->ShowCursor();
        PanelManager::Instance()->AddPanel("NewProfile", nullptr);
        PlaySound("rain_wind", -1.0f);
    } else {
        SetGlobalPause(false);
        RunCommand(Record("StartAdventure", "HouseStairs", 1, kIntroSceneFade, CommandRecord::kBlackScreen), true);
    }
}

void OnVideoOverAction(PanelControl* control)
{
    // Has to come before OnMovieEnded: a next movie started without a fade, such as Main_Intro2,
    // hides the cursor again, and the reverse order would leave it showing over that movie.
    Gfx::Instance()->ShowCursor();
    qhGameManager::Instance()->OnMovieEnded(nullptr);
}

void OnVideoOverAnimCompleted(PaneObject* panel)
{
    Gfx::Instance()->ShowCursor();
    qhGameManager::Instance()->OnMovieEnded(panel);
}

// Goes straight to the intro steps, past OnMovieEnded, so a stored follow-up record is neither run
// nor dropped.
void IntroAction(PanelControl*) { qhGameManager::Instance()->PlayIntroNext(); }

void IntroAnimCompleted(PaneObject*) { qhGameManager::Instance()->PlayIntroNext(); }

// The control's name is the name of the movie to play. The follow-up keeps the story chain out: a
// control named Main_P2 plays that movie and then opens MainMenu, although the table would go on
// to Main_Cementery.
void StartMovieAction(PanelControl* control)
{
    SetGlobalPause(false);
    const char* name = control && control->GetName() ? control->GetName() : "";
    qhGameManager::Instance()->StartMovieWithFollowUp(
        name, -1, Record("NewPanel", "MainMenu", -1, kMovieFade, CommandRecord::kBlackScreen), true, true);
}
