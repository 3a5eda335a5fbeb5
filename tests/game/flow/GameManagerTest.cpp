/*
 * Drives the game manager through scene switches, movies, timed calls, input blocks, cursors and
 * music on a clock that the tests step themselves. A faded request raises the global pause, lets
 * the level on top review the record, and then either swaps the scene behind a black screen or is
 * dropped; both ways have to lower the pause again. Run steps the manager, animations and panels
 * but does not update levels, while RunGame and GameFrame go through the application and update
 * the top level too. Levels still on the stack at the end are deleted by the fixture, so tests do
 * not free them.
 */
#include "tests/support/GameWorld.h"
#include "tests/support/RecordingLevel.h"

#include "engine/core/Mouse.h"
#include "engine/render/Gfx.h"
#include "engine/ui/PanelControl.h"
#include "game/adventure/qhAdventure.h"
#include "game/adventure/qhInventory.h"
#include "game/main/qhMenus.h"

#include <algorithm>
#include <filesystem>

namespace {

using GameManager = GameWorld;

TEST_F(GameManager, FadedSceneSwitchRunsBehindTheBlackScreen)
{
    qhGameManager* gm = qhGameManager::Instance();
    auto* old = new RecordingLevel;
    Levels()->PushLevel(old);
    // A faded request returns null even when accepted, because the new scene does not exist until
    // the screen is dark.
    EXPECT_EQ(gm->StartAdventure("Hall", 0, true), nullptr);
    EXPECT_TRUE(IsGlobalPaused());
    ASSERT_NE(gm->GetBlackScreen(), nullptr);
    EXPECT_EQ(Levels()->GetTopLevel(), old); // the old scene stays while the screen darkens

    Run(1.0f); // the animation clock runs on the smoothed frame time
    qhLevel* fresh = Levels()->GetTopLevel();
    ASSERT_NE(fresh, old);
    EXPECT_STREQ(fresh->GetName(), "Hall");
    EXPECT_FALSE(IsGlobalPaused()); // lowered by the request the transition ran
    EXPECT_TRUE(fresh->IsInputBlocked());
    // Run does not update levels, so the new level's block of 0.3 seconds is still whole.
    EXPECT_FLOAT_EQ(fresh->GetBlockTimer(), 0.3f);
}

TEST_F(GameManager, RequestsDuringAGameWideBlockAreDropped)
{
    qhGameManager* gm = qhGameManager::Instance();
    gm->BlockInput(0.5f);
    EXPECT_EQ(gm->StartAdventure("Hall", 0, true), nullptr);
    EXPECT_EQ(gm->StartMovie("Main_P2", 0, true, true), nullptr);
    gm->StartMinigame("Lamps", 0, true);
    // A dropped request must not raise the pause, since no transition would follow to lower it.
    EXPECT_FALSE(IsGlobalPaused());
    EXPECT_EQ(gm->GetBlackScreen(), nullptr);
    EXPECT_EQ(Levels()->GetTopLevel(), nullptr);
}

TEST_F(GameManager, AcceptedFadedRequestRunsThroughALaterBlock)
{
    qhGameManager* gm = qhGameManager::Instance();
    auto* old = new RecordingLevel;
    Levels()->PushLevel(old);
    // The same handler starts the switch and then blocks input (an item
    // flying into the bar does so).
    gm->StartAdventure("Hall", 0, true);
    gm->BlockInput(1.0f);
    // Five seconds outlast the block of one second, so this shows that the accepted switch is not
    // lost, not at which moment it happens.
    Run(5.0f);
    ASSERT_NE(Levels()->GetTopLevel(), old);
    EXPECT_STREQ(Levels()->GetTopLevel()->GetName(), "Hall");
    EXPECT_FALSE(IsGlobalPaused());
}

// A timed call passes a single CallbackArg, so the movie's own arguments are fixed here and the
// passed value is ignored.
void StartMovieLater(CallbackArg) { qhGameManager::Instance()->StartMovie("Main_P2", 0, true, true); }

TEST_F(GameManager, TimedChapterEndStartsItsMovieThroughABlock)
{
    AddPanel("Main_P2");
    qhGameManager* gm = qhGameManager::Instance();
    gm->AddDelayedCall(0.1f, 0, &StartMovieLater);
    gm->BlockInput(2.0f); // an item still flying into the bar
    // About one second of the block is left when the panel is checked, so the movie opened during
    // it. The same request made directly under a block is dropped; coming from a timed call, it is
    // accepted.
    Run(1.0f);
    EXPECT_TRUE(IsOpen("Main_P2"));
}

TEST_F(GameManager, DroppedFadedRecordLowersItsPause)
{
    auto* level = new RecordingLevel;
    level->reviewTransition = 7;
    Levels()->PushLevel(level);
    qhGameManager::Instance()->StartAdventure("Hall", 0, true);
    // No frame has run yet: the record is dropped and its pause lowered before StartAdventure
    // returns.
    EXPECT_FALSE(IsGlobalPaused());
}

TEST_F(GameManager, SecondChapterStartsWithItsItemWithOrWithoutABar)
{
    AddPanel("CHLoading");
    for (const bool withBar : {false, true}) {
        SCOPED_TRACE(withBar ? "bar bound" : "no bar");
        // The fixture does not reset the inventory, so without this the item from the first pass
        // would satisfy the check in the second.
        qhInventory::Destroy();
        ref<PaneObject> bar;
        if (withBar) {
            bar = PaneObject::Create(nullptr);
            auto* button = new PanelControlButton();
            button->SetName("btn_0");
            button->AttachTo(bar.Get(), false);
            qhInventory::Instance()->BindBar(bar.Get());
        }
        PanelControlButton start;
        start.SetName("Start2");
        SetGlobalPause(true); // the menu's action releases one pause level
        StartAction(&start);
        Run(1.0f);
        qhGameManager* gm = qhGameManager::Instance();
        // If the chapter change parked the record, it waits for a report that its textures are
        // loaded, which the test has to make itself.
        if (gm->GetPendingCommand())
            gm->OnChapterLoaded(0); // the chapter's textures are in
        Run(1.0f);
        ASSERT_NE(Levels()->GetTopLevel(), nullptr);
        EXPECT_STREQ(Levels()->GetTopLevel()->GetName(), "Portrait");
        EXPECT_NE(qhInventory::Instance()->FindEntry("3in1"), nullptr);
        EXPECT_FALSE(IsGlobalPaused());
        if (PaneObject* b = bar.Get())
            b->Release();
        // Panels go before levels, as in the fixture's TearDown, because scenes die with their
        // panels; deleting the levels first would turn that order round.
        PanelManager::Destroy();
        while (qhLevel* top = Levels()->GetTopLevel())
            delete top;
        // The new panel manager knows no documents, so the loading screen has to be added again
        // for the next pass.
        PanelManager::Instance();
        AddPanel("CHLoading");
    }
    qhInventory::Destroy();
}

TEST_F(GameManager, LongerBlockWinsAndTheLevelHearsStartAndEndOnce)
{
    qhGameManager* gm = qhGameManager::Instance();
    auto* level = new RecordingLevel;
    Levels()->PushLevel(level);
    gm->BlockInput(1.0f);
    gm->BlockInput(0.2f);
    EXPECT_FLOAT_EQ(gm->GetInputBlockTimer(), 1.0f);
    gm->BlockInput(2.0f);
    EXPECT_FLOAT_EQ(gm->GetInputBlockTimer(), 2.0f);
    // A shorter or zero request does not cut a running block, and lengthening one is not reported
    // as a new start: the level has heard a single 1.
    gm->BlockInput(0.0f);
    EXPECT_EQ(level->pendingChanges, std::vector<int>({1}));

    Run(2.1f);
    // The idle value is -1, not 0.
    EXPECT_FLOAT_EQ(gm->GetInputBlockTimer(), -1.0f);
    EXPECT_EQ(level->pendingChanges, std::vector<int>({1, 0}));
}

TEST_F(GameManager, ReviewedDelayWaitsInTheQueueEvenWhilePaused)
{
    qhGameManager* gm = qhGameManager::Instance();
    auto* level = new RecordingLevel;
    level->reviewDelay = 1.0f;
    Levels()->PushLevel(level);
    gm->StartAdventure("Hall", 0, true); // raises the pause
    ASSERT_EQ(gm->GetDelayedCommands().size(), 1u);
    EXPECT_EQ(gm->GetBlackScreen(), nullptr);
    // The delay of 1.0 set by the level's review counts down although the pause is up; timed
    // calls, in contrast, wait while paused. Stepping 0.9 and then 0.2 seconds looks at the queue
    // on both sides of the limit.
    Run(0.9f);
    EXPECT_EQ(gm->GetDelayedCommands().size(), 1u);
    Run(0.2f);
    EXPECT_TRUE(gm->GetDelayedCommands().empty());
    EXPECT_NE(gm->GetBlackScreen(), nullptr);
}

TEST_F(GameManager, UnknownTransitionDropsTheRecord)
{
    qhGameManager* gm = qhGameManager::Instance();
    auto* level = new RecordingLevel;
    level->reviewTransition = 7;
    Levels()->PushLevel(level);
    gm->StartAdventure("Hall", 0, true);
    // Half a second of frames gives a transition time to show itself, so the checks do not pass
    // merely because nothing has run yet.
    Run(0.5f);
    EXPECT_EQ(Levels()->GetTopLevel(), level);
    EXPECT_EQ(gm->GetBlackScreen(), nullptr);
}

TEST_F(GameManager, ChapterLoadingScreenShowsOncePerChapter)
{
    qhGameManager* gm = qhGameManager::Instance();
    AddPanel("CHLoading");
    const CommandRecord record;
    EXPECT_TRUE(gm->CheckChapter(0, record));
    // False means that the command must wait: the record is kept as the pending command, and the
    // chapter already counts as the current one.
    EXPECT_FALSE(gm->CheckChapter(3, record));
    EXPECT_EQ(gm->GetCurrentChapter(), 3);
    ASSERT_NE(gm->GetPendingCommand(), nullptr);
    PaneObject* loading = PanelManager::Instance()->FindPanel("CHLoading");
    ASSERT_NE(loading, nullptr);
    // For chapter 3 the tag has bit 2 set, so it is 4 | 0x200 = 0x204.
    EXPECT_EQ(loading->GetTag(), (1 << 2) | 0x200);
    // Passes although no textures were reported loaded: the loading screen depends on the chapter
    // changing, not on the loading being finished.
    EXPECT_TRUE(gm->CheckChapter(3, record));
}

TEST_F(GameManager, SceneOfANewChapterWaitsForItsTextures)
{
    qhGameManager* gm = qhGameManager::Instance();
    AddPanel("GameLoading");
    // Null here does not mean failure. Even without a fade, a scene whose chapter is not current
    // has to wait, so callers cannot count on getting a level back.
    EXPECT_EQ(gm->StartAdventure("HouseStairs", 1, false), nullptr);
    EXPECT_TRUE(IsOpen("GameLoading"));
    EXPECT_EQ(Levels()->GetTopLevel(), nullptr);
    gm->OnChapterLoaded(0); // the renderer reports the chapter's textures loaded
    ASSERT_NE(Levels()->GetTopLevel(), nullptr);
    EXPECT_STREQ(Levels()->GetTopLevel()->GetName(), "HouseStairs");
    EXPECT_EQ(gm->GetPendingCommand(), nullptr);
}

int g_calls = 0;
void CountCall(CallbackArg value) { g_calls += int(value); }

TEST_F(GameManager, TimedCallsRunAfterTheirDelayAndWaitOverAPause)
{
    qhGameManager* gm = qhGameManager::Instance();
    g_calls = 0;
    // The values 1, 10 and 100 make the sum tell which calls ran: 11 is the first two, and 111 is
    // all three, once each. A zero or negative delay is due at the next update.
    gm->AddDelayedCall(0.0f, 1, &CountCall);
    gm->AddDelayedCall(-1.0f, 10, &CountCall);
    gm->AddDelayedCall(0.5f, 100, &CountCall);
    gm->Update(0.01f);
    EXPECT_EQ(g_calls, 11);
    SetGlobalPause(true);
    gm->Update(1.0f);
    EXPECT_EQ(g_calls, 11);
    SetGlobalPause(false);
    // This step is longer than the full delay of 0.5, so the call is due now whether or not the
    // time before the pause counted.
    gm->Update(0.6f);
    EXPECT_EQ(g_calls, 111);
}

// A level whose timed call deletes the level whose own call comes next.
struct DeletingLevel : qhLevel {
    qhLevel* victim = nullptr;
    int* calls = nullptr;
    void DeleteVictim(CallbackArg)
    {
        ++*calls;
        delete victim;
    }
    void Count(CallbackArg) { ++*calls; }
};

TEST_F(GameManager, TimedCallMayDeleteTheLevelOfTheNextCall)
{
    qhGameManager* gm = qhGameManager::Instance();
    int calls = 0;
    auto* first = new DeletingLevel;
    auto* second = new DeletingLevel;
    first->calls = second->calls = &calls;
    first->victim = second;
    Levels()->PushLevel(first);
    Levels()->PushLevel(second);
    // All three calls fall due in the same update and run in the order added. The first counts 1
    // and deletes the second level, whose call must then be skipped, and the third brings the
    // count to 2.
    gm->AddDelayedCall(0.0f, 0, Callback::Member<&DeletingLevel::DeleteVictim>(first));
    gm->AddDelayedCall(0.0f, 0, Callback::Member<&DeletingLevel::Count>(second));
    gm->AddDelayedCall(0.0f, 0, Callback::Member<&DeletingLevel::Count>(first));
    gm->Update(0.01f);
    EXPECT_EQ(calls, 2); // the deleted level's call never runs
    // A second update shows that calls which have run, and the skipped one, do not come back.
    gm->Update(0.01f);
    EXPECT_EQ(calls, 2);
}

TEST_F(GameManager, CursorIsAppliedOnTheFifthFrameAfterTheLastRequest)
{
    qhGameManager* gm = qhGameManager::Instance();
    gm->SetCursor(2);
    gm->Update(0.01f);
    gm->SetCursor(11);
    // The second request starts the wait anew: the frame that ran after SetCursor(2) does not
    // count, so four more frames change nothing and the fifth applies 11.
    for (int frame = 1; frame <= 4; ++frame) {
        gm->Update(0.01f);
        EXPECT_EQ(gm->GetAppliedCursor(), 0) << frame;
    }
    gm->Update(0.01f);
    EXPECT_EQ(gm->GetAppliedCursor(), 11); // row 5, "ArrowLeftUp"
    EXPECT_STREQ(CursorTable[11 - 6].model, "ArrowLeftUp");
    // The highest request with a row is 13; a number above it is stored as 0.
    gm->SetCursor(14);
    EXPECT_EQ(gm->GetCursorRequest(), 0);
}

void* g_systemCursor = nullptr;

TEST_F(GameManager, EachCursorRowShowsItsOwnSystemCursor)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X display";
    // The cursor pictures of the data set the build draws.
    const std::filesystem::path here = std::filesystem::current_path();
    // The pictures are looked up relative to the working directory, so it is changed for the load
    // alone and restored at once for later tests.
    std::filesystem::current_path(QH_BINARY_DIR "/sample");
    qhGameManager* gm = qhGameManager::Instance();
    gm->LoadCursors(nullptr);
    std::filesystem::current_path(here);

    // The services are shared by the whole program, so they are kept here and put back at the end.
    const GfxServices saved = Gfx::Services();
    GfxServices services = saved;
    services.setSystemCursor = [](bool shown, void* cursor) { g_systemCursor = shown ? cursor : nullptr; };
    Gfx::SetServices(services);
    Gfx::Instance()->SetSystemCursor(true);
    struct Case {
        int request, row;
    };
    std::vector<void*> shown;
    // Requests 0 to 3 are their own row, and 10 to 13 map to the row 6 lower, so 10 gives row 4
    // and 13 gives row 7.
    for (Case c : {Case{0, 0}, {1, 1}, {2, 2}, {3, 3}, {10, 4}, {11, 5}, {12, 6}, {13, 7}}) {
        // Cleared each time, so that a request which sets no cursor is not hidden by the handle of
        // the one before.
        g_systemCursor = nullptr;
        gm->ApplyCursor(c.request);
        EXPECT_NE(g_systemCursor, nullptr) << c.request;
        EXPECT_EQ(g_systemCursor, gm->GetCursorHandle(c.row)) << c.request;
        // Only handles not seen yet are added, so two rows sharing a cursor would leave the list
        // shorter than kCursorCount.
        if (g_systemCursor && std::find(shown.begin(), shown.end(), g_systemCursor) == shown.end())
            shown.push_back(g_systemCursor);
    }
    EXPECT_EQ(shown.size(), std::size_t(kCursorCount)); // one cursor per row
    Gfx::SetServices(saved);
}

TEST_F(GameManager, TunesAlternateWithSilence)
{
    qhGameManager* gm = qhGameManager::Instance();
    EXPECT_GE(gm->GetSilenceTimer(), 30.0f);
    EXPECT_LT(gm->GetSilenceTimer(), 70.0f);
    gm->PlayNextTune(); // the silence has not run out
    EXPECT_FALSE(gm->IsMusicPlaying());
    // Longer than the upper limit of 70, so the silence has run out whatever length was drawn.
    gm->Update(71.0f);
    gm->PlayNextTune();
    EXPECT_TRUE(gm->IsMusicPlaying());
    const float tune = gm->GetTuneTimeLeft();
    EXPECT_TRUE(tune == 134.0f || tune == 148.0f);
    gm->Update(tune + 0.1f);
    EXPECT_FALSE(gm->IsMusicPlaying());
}

TEST_F(GameManager, StoryChainFollowsTheOpenMovie)
{
    qhGameManager* gm = qhGameManager::Instance();
    AddPanel("Main_Cementery_Phone_Call");
    PanelManager::Instance()->NewPanel("Main_Cementery_Phone_Call", nullptr);
    // No movie is passed in: the manager finds the next step from the movie panel that is open,
    // which is why one had to be opened first.
    gm->OnMovieEnded(nullptr);
    const CommandRecord* next = gm->GetFollowUpCommand();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->type, "StartAdventure");
    EXPECT_EQ(next->name, "Corridor");
    EXPECT_EQ(next->chapter, 4);
    EXPECT_EQ(next->transition, CommandRecord::kBlackScreen);
    EXPECT_NE(gm->GetBlackScreen(), nullptr); // "Main_Dad_house_Flashback" fades in
}

TEST_F(GameManager, MovieOutsideTheChainStaysOpen)
{
    qhGameManager* gm = qhGameManager::Instance();
    AddPanel("Main_Unknown");
    PanelManager::Instance()->NewPanel("Main_Unknown", nullptr);
    gm->OnMovieEnded(nullptr);
    EXPECT_TRUE(IsOpen("Main_Unknown"));
    EXPECT_EQ(gm->GetBlackScreen(), nullptr);
}

TEST_F(GameManager, MovieReplacesThePanelsAndShowsItsSkipButton)
{
    qhGameManager* gm = qhGameManager::Instance();
    AddPanel("Main_Intro3");
    AddPanel("Movie_widescreen");
    AddPanel("Inventory");
    // Opened beforehand, so that its absence later shows that the movie closed it.
    PanelManager::Instance()->AddPanel("Inventory", nullptr);
    PaneObject* movie = gm->StartMovie("Main_Intro3", 0, false, false);
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->GetPosition()->y, 75.0f);
    EXPECT_TRUE(IsOpen("Movie_widescreen"));
    EXPECT_FALSE(IsOpen("Inventory"));
    EXPECT_FALSE(gm->IsMusicPlaying());
}

std::vector<std::string> g_frameLog;
void LogManagerCall(CallbackArg) { g_frameLog.push_back("manager"); }

TEST_F(GameManager, FrameRunsTheManagerThenOnlyTheTopLevelThenTheEngine)
{
    auto* below = new RecordingLevel;
    auto* top = new RecordingLevel;
    Levels()->PushLevel(below);
    Levels()->PushLevel(top);
    g_frameLog.clear();
    top->log = &g_frameLog;
    qhGameManager::Instance()->AddDelayedCall(0.0f, 0, &LogManagerCall);
    // One press before two frames: the first frame has to see it and the second must not, although
    // the button is still held.
    static_cast<WinMouse*>(Mouse::Instance())->OnButtonDown(0);
    GameFrame();
    GameFrame();
    EXPECT_EQ(g_frameLog, std::vector<std::string>({"manager", "level", "level"}));
    // The engine ends the mouse's frame after the level has seen the press.
    EXPECT_EQ(top->pressesSeen, std::vector<bool>({true, false}));
    EXPECT_TRUE(below->pressesSeen.empty());
    // The mouse outlives the test, so a button left down would be seen by the next one.
    static_cast<WinMouse*>(Mouse::Instance())->OnButtonUp(0);
}

TEST_F(GameManager, FadedSwitchReplacesTheFactorySceneOnTheApplicationStack)
{
    for (const char* name : {"Inventory", "ch0_Hall", "ch0_Entrance"})
        AddPanel(name);
    qhGameManager* gm = qhGameManager::Instance();
    // Without a fade, and with chapter 0 already current, the scene is built at once and returned,
    // and its panel "ch0_Hall" opens with it.
    qhLevel* hall = gm->StartAdventure("Hall", 0, false);
    ASSERT_NE(dynamic_cast<qhAdventure*>(hall), nullptr);
    EXPECT_EQ(Levels()->GetTopLevel(), hall);
    EXPECT_TRUE(IsOpen("ch0_Hall"));

    EXPECT_EQ(gm->StartAdventure("Entrance", 0, true), nullptr);
    RunGame(1.0f);
    // The bar panel's switch closed the old scene's panel and the old scene
    // with it; the new one is the only level and the player's resume point.
    ASSERT_EQ(Levels()->GetLevels().size(), 1u);
    auto* entrance = dynamic_cast<qhAdventure*>(Levels()->GetTopLevel());
    ASSERT_NE(entrance, nullptr);
    EXPECT_STREQ(entrance->GetName(), "Entrance");
    EXPECT_FALSE(IsOpen("ch0_Hall"));
    EXPECT_EQ(GetPlayerData()->GetResumeScene(), "Entrance");
    EXPECT_FALSE(IsGlobalPaused());
}

} // namespace
