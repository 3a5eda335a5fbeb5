// Chapter 6 scenes on scene panels laid out here, first half: the cell,
// its window and lock, the prison hall, the corridor, the intersection and
// the library, the vampire guard, his table and the blood letters.
#include "Ch6World.h"

#include "engine/scene/TransformNode.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelManager.h"
#include "game/scenes/SceneScript.h"
#include "game/scenes/ch6/Ch6Scenes.h"

#include <string>
#include <vector>

using namespace script;

namespace {

// Walks through the cell, its lock, the prison hall, the corridor, the intersection and the
// library, one scene script at a time on a short list of nodes. Tests set global or scene
// variables, open a scene, click zones, and then check what is shown, highlighted, given or asked
// of the game manager. Opening a scene again stands for the player's next visit. A variable that a
// load reads has to be set before Open, and a scene that a script switches to has to be laid out
// before the step that leads there.
struct Ch6 : Ch6World {};

// Six screws, numbered 0 to 5, each with a zone to click and a picture of its own.
const std::vector<std::string> kLockNodes = {
    "bg_closed",   "zone_lock",   "zone_screw_0", "zone_screw_1", "zone_screw_2", "zone_screw_3",
    "zone_screw_4", "zone_screw_5", "bg_screw_0",  "bg_screw_1",  "bg_screw_2",  "bg_screw_3",
    "bg_screw_4",  "bg_screw_5"};

TEST_F(Ch6, CellOpensTheChapterWithItsTwoWays)
{
    // The load itself activates both clues and highlights both ways; nothing has been clicked yet.
    Open<qhAdvCh6_Cell>("Cell", {"zone_goto_CellWindow", "zone_goto_Lock"});
    EXPECT_EQ(Clue(0), ClueActive);
    EXPECT_EQ(Clue(1), ClueActive);
    EXPECT_TRUE(Highlighted("zone_goto_CellWindow"));
    EXPECT_TRUE(Highlighted("zone_goto_Lock"));
    // Using a way takes its highlight off, and only its own: the window keeps its highlight on the
    // next visit.
    Click("zone_goto_Lock");
    EXPECT_FALSE(Highlighted("zone_goto_Lock"));

    Open<qhAdvCh6_Cell>("Cell", {"zone_goto_CellWindow", "zone_goto_Lock"});
    EXPECT_TRUE(Highlighted("zone_goto_CellWindow"));
    EXPECT_FALSE(Highlighted("zone_goto_Lock")); // used for good
}

// The variable has two written steps: 0 once the movie is asked for, 1 once the knife is given.
// The knife waits for the next load, since the movie takes the player out of the scene.
TEST_F(Ch6, CellWindowPlaysTheMovieFirstAndGivesTheKnifeOnTheNextVisit)
{
    const std::vector<std::string> nodes = {"zone_window"};
    Open<qhAdvCh6_CellWindow>("CellWindow", nodes);
    EXPECT_TRUE(Highlighted("zone_window"));
    EXPECT_TRUE(Click("zone_window"));
    EXPECT_EQ(GetSceneVar("ch6_Knife_taken"), 0);
    // The click only leaves a command with the game manager, and the test reads its name without
    // running it.
    EXPECT_EQ(Requested(), "Main_T1_Temple_prison");
    EXPECT_FALSE(Given("ch6knife"));

    // This stands for the return from the movie. The load finds the 0 and hands over the knife
    // without a click.
    Open<qhAdvCh6_CellWindow>("CellWindow", nodes);
    EXPECT_TRUE(Given("ch6knife"));
    EXPECT_EQ(GetSceneVar("ch6_Knife_taken"), 1);
    EXPECT_EQ(Clue(1), ClueActiveDone);
    EXPECT_FALSE(Highlighted("zone_window"));
    EXPECT_TRUE(Click("zone_window")); // only the remark from now on
    EXPECT_TRUE(Remarked("$ID_CH6_Window"));
}

TEST_F(Ch6, LockScrewsComeOutWithTheKnifeAndTheSixthOpensThePuzzle)
{
    auto* lock = Open<qhAdvCh6_Lock>("Lock", kLockNodes);
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(Click("zone_screw_0")); // the hint and the remark
    EXPECT_TRUE(Remarked("$ID_CH6_Lock_screw"));
    // The lock itself has a message of its own and doesn't react like the screws.
    EXPECT_TRUE(Click("zone_lock"));
    EXPECT_TRUE(Told("$ID_CH6_Lock_Lock"));
    // Screws 0 to 4 only; the last one is kept for the next visit, to show that the count is
    // restored.
    for (int screw = 0; screw < 5; ++screw) {
        const std::string zone = "zone_screw_" + std::to_string(screw);
        EXPECT_TRUE(Click(zone.c_str(), Held("ch6knife")));
        EXPECT_EQ(GetSceneVar(("screw_" + std::to_string(screw)).c_str()), 1);
        // The knife isn't used up by a screw, so it is put away before the next round takes it in
        // hand again.
        lock->ReleaseHeldItem(true);
    }
    // A removed screw's zone stays until the next visit and only counts again.
    EXPECT_TRUE(Click("zone_screw_1", Held("ch6knife")));
    lock->ReleaseHeldItem(true);
    // Six clicks with the knife have been made, but on five different screws. The repeated one
    // must not count as the sixth and open the door.
    EXPECT_LE(GetSceneVar("m_door_opened"), 0);
    EXPECT_FALSE(Click("zone_screw_1")); // the base, no hint any more

    // After the reload the zones of the removed screws are gone, so only number 5 is shown.
    Open<qhAdvCh6_Lock>("Lock", kLockNodes);
    for (int screw = 0; screw < 6; ++screw) {
        const std::string zone = "zone_screw_" + std::to_string(screw);
        EXPECT_EQ(Shown(zone.c_str()), screw == 5) << zone;
    }
    TransformNode* knife = Held("ch6knife");
    Run(0.2f); // the hand settles
    EXPECT_TRUE(Click("zone_screw_5", knife));
    EXPECT_EQ(GetSceneVar("m_door_opened"), 1);
    // After the last screw the knife leaves the hand by itself, unlike after the first five.
    EXPECT_EQ(scene->GetHeldNode(), nullptr);
    // The scene's review gives the puzzle a cross-fade of one second.
    for (const char* name : {"TemplePrison", "Cell"}) {
        // Both commands start out alike, with a black screen and 0.5 seconds. Only the one for the
        // puzzle may be changed; "Cell" is the control that the review leaves other commands as
        // they are.
        auto reviewed = CommandRecord::Make("StartMinigame", name, 6, 0.5f, -1.0f, CommandRecord::kBlackScreen);
        scene->ReviewCommand(*reviewed);
        const bool puzzle = std::string(name) == "TemplePrison";
        EXPECT_EQ(reviewed->transition, puzzle ? CommandRecord::kPanelCrossFade : CommandRecord::kBlackScreen);
        EXPECT_FLOAT_EQ(reviewed->fadeTime, puzzle ? 1.0f : 0.5f);
    }
    EXPECT_EQ(Switch(), "TemplePrison");
}

TEST_F(Ch6, LockOnceOpenedLeadsStraightIntoThePuzzle)
{
    // Scene variables belong to the selected scene, so the lock is selected before its variable is
    // written.
    SelectScene("Lock", 6);
    SetSceneVar("m_door_opened", 1);
    Open("Lock", kLockNodes);
    // No click comes before this: an opened lock has nothing left to do but start the puzzle.
    EXPECT_EQ(Requested(), "TemplePrison");
}

// The lock starts the puzzle from its load under the global pause, which
// only the start lowers; a start the game manager refuses (its input block
// runs) must not leave the pause up, and the puzzle follows once the block
// is over.
TEST_F(Ch6, LockOpenedDuringAnInputBlockLeavesNoPauseAndOpensThePuzzleAfterIt)
{
    SelectScene("Lock", 6);
    SetSceneVar("m_door_opened", 1);
    // The count is compared with its value from before, so only what the load adds can fail the
    // test.
    const int pause = GetGlobalPauseCount();
    // Has to run before Open, because the load is the moment at which the start is refused.
    qhGameManager::Instance()->BlockInput(1.0f);
    auto* lock = Open<qhAdvCh6_Lock>("Lock", kLockNodes);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(GetGlobalPauseCount(), pause);
    EXPECT_FALSE(IsGlobalPaused());
    EXPECT_EQ(Requested(), "");
    // The refused start must leave the player in the lock scene, with the puzzle remembered as
    // due.
    EXPECT_STREQ(TopName(), "Lock");
    EXPECT_TRUE(lock->IsPuzzleDue());
    // At most 40 frames of 0.05 seconds, that is 2 seconds, against a block of 1 second. The loop
    // stops at the first request. Frame moves the game on and the lock's Update gives it the
    // chance to try again.
    for (int frame = 0; frame < 40 && Requested().empty(); ++frame) {
        Frame(0.05f);
        lock->Update(0.05f);
    }
    EXPECT_LE(qhGameManager::Instance()->GetInputBlockTimer(), 0.0f);
    EXPECT_EQ(Requested(), "TemplePrison");
    // The due mark has to go with the successful start, or the puzzle could be asked for again.
    EXPECT_FALSE(lock->IsPuzzleDue());
}

// The same gate serves two searches: it is open until the first is finished, shut until the second
// is unlocked, and shut for good once that is finished too.
TEST_F(Ch6, PrisonTableGateFollowsTheTwoSearches)
{
    struct Case {
        int firstFinished, secondOpen, secondFinished;
        bool shown, highlighted;
    };
    // -1 stands for a variable not set. The rows follow the order of play, and the gate is
    // highlighted exactly when it is shown.
    for (Case c : {Case{-1, -1, -1, true, true}, Case{1, -1, -1, false, false}, Case{1, 1, -1, true, true},
                   Case{1, 1, 1, false, false}}) {
        SetGlobalVar("ch6_TableHO1_finished", c.firstFinished);
        SetGlobalVar("ch6_TableHO2_unloked", c.secondOpen);
        SetGlobalVar("ch6_TableHO2_finished", c.secondFinished);
        Open<qhAdvCh6_Prison>("Prison", {"zone_goto_TableHO", "zone_camera", "bg_door2"});
        // The first search needs no outside key: loading the prison hall unlocks it.
        EXPECT_EQ(GetGlobalVar("ch6_TableHO1_unloked"), 1);
        EXPECT_EQ(Shown("zone_goto_TableHO"), c.shown) << c.firstFinished << c.secondOpen << c.secondFinished;
        EXPECT_EQ(Highlighted("zone_goto_TableHO"), c.highlighted)
            << c.firstFinished << c.secondOpen << c.secondFinished;
    }
}

TEST_F(Ch6, PrisonCellDoorOpensWithTheKeyAndItsTalkLeadsToTheGuard)
{
    const std::vector<std::string> nodes = {"zone_camera", "bg_door2", "zone_goto_TableHO"};
    auto* prison = Open<qhAdvCh6_Prison>("Prison", nodes);
    ASSERT_NE(prison, nullptr);
    EXPECT_FALSE(Shown("bg_door2"));
    // An empty hand gets only the remark; the door stays shut.
    EXPECT_TRUE(Click("zone_camera"));
    EXPECT_TRUE(Remarked("$ID_CH6_Prison_Door"));
    // The torch rule is kept though no item of the game carries its name.
    EXPECT_TRUE(Click("zone_camera", Held("ch6_fakel")));
    EXPECT_TRUE(Remarked("$ID_CH6_Cell2_LockFakel"));
    prison->ReleaseHeldItem(true);
    Run(0.3f);

    EXPECT_TRUE(Click("zone_camera", Held("ch6key")));
    EXPECT_EQ(GetSceneVar("m_camera_open"), 1);
    // 0 is a real step here and not the same as unset: it tells the guard's scene that the
    // translation of the note is due.
    EXPECT_EQ(GetGlobalVar("ch6_Blood_Translated"), 0);
    EXPECT_FALSE(Shown("zone_camera"));
    EXPECT_EQ(prison->GetHeldNode(), nullptr);
    // The dialogue must not start with the click, since the door is still fading.
    EXPECT_TRUE(prison->GetTutorials().empty());
    Run(0.6f); // the door's fade ends: the dialogue starts
    ASSERT_EQ(prison->GetTutorials().size(), 1u);
    EXPECT_EQ(prison->GetTutorials().front(), "dialog_ch6_0");
    EXPECT_TRUE(prison->IsInputBlocked());

    // The next scene has to exist before the dialogue's end sends the player there.
    Lay("VampireGuard", {});
    prison->Activate(); // the dialogue ended
    EXPECT_EQ(Switch(), "VampireGuard");

    Open<qhAdvCh6_Prison>("Prison", nodes);
    // The open door is restored by the load from "m_camera_open".
    EXPECT_TRUE(Shown("bg_door2"));
}

// One zone serves two steps in a row: the first click opens the shield, the second takes the
// scroll. Each has its own scene variable, so the player may leave between them.
TEST_F(Ch6, CorridorShieldOpensOnTheScrollAndTheTorchLeavesItsFlame)
{
    const std::vector<std::string> nodes = {"bg_Default", "bg_Opened_Shield", "bg_Opened_Knight",
                                            "bg_Clear_Knight", "zone_shield", "item_ch6Torch"};
    Open<qhAdvCh6_Corridor1>("Corridor1", nodes);
    EXPECT_TRUE(Shown("bg_Default"));
    EXPECT_FALSE(Shown("bg_Opened_Knight"));
    EXPECT_TRUE(Click("zone_shield"));
    EXPECT_EQ(GetSceneVar("m_shield_off"), 1);
    EXPECT_TRUE(Shown("bg_Opened_Knight"));

    // Left before the scroll is taken: it waits behind the open shield.
    Open<qhAdvCh6_Corridor1>("Corridor1", nodes);
    EXPECT_FALSE(Shown("bg_Default"));
    EXPECT_TRUE(Shown("bg_Opened_Knight"));
    EXPECT_TRUE(Shown("zone_shield"));
    // The second click acts on the state restored by the load, not on the one the first click left
    // behind.
    EXPECT_TRUE(Click("zone_shield"));
    EXPECT_EQ(GetSceneVar("m_scroll_taken"), 1);
    // Written as a global variable, unlike the shield and scroll steps, so other scenes can read
    // it.
    EXPECT_EQ(GetGlobalVar("ch6_legend_read"), 1);
    EXPECT_EQ(Clue(2), ClueActive);
    EXPECT_TRUE(Shown("bg_Clear_Knight"));
    EXPECT_TRUE(Click("zone_shield")); // nothing more
    EXPECT_TRUE(scene->PickUpItem(Node("item_ch6Torch")));
    EXPECT_TRUE(Given("ch6Torch"));

    Open<qhAdvCh6_Corridor1>("Corridor1", nodes);
    // With the scroll taken the zone is hidden at the load, while in the visit before it stayed
    // and took clicks without effect.
    EXPECT_FALSE(Shown("zone_shield"));
    EXPECT_FALSE(Shown("bg_Opened_Knight"));
    EXPECT_TRUE(Shown("bg_Clear_Knight"));
}

TEST_F(Ch6, LegendPaperWaitsBehindTheBrickAndTheIntersectionTellsOfItOnce)
{
    const std::vector<std::string> zoom = {"bg_close", "zone_brick", "bg_papir", "zone_legend"};
    const std::vector<std::string> crossing = {"bg_open", "zone_goto_IntersectionZoom", "zone_goto_TubeRightHO"};
    // First look before the brick is touched: the way to the close-up is highlighted, and the load
    // also unlocks the search in the right tube.
    Open<qhAdvCh6_Intersection>("Intersection", crossing);
    EXPECT_FALSE(Shown("bg_open"));
    EXPECT_TRUE(Highlighted("zone_goto_IntersectionZoom"));
    EXPECT_EQ(GetGlobalVar("ch6_TubeRightHO1_unloked"), 1);
    EXPECT_TRUE(Highlighted("zone_goto_TubeRightHO"));

    Open<qhAdvCh6_IntersectionZoom>("IntersectionZoom", zoom);
    EXPECT_FALSE(Click("zone_legend")); // behind the closed brick: the base's
    EXPECT_LE(GetGlobalVar("m_legend_off"), 0);
    EXPECT_TRUE(Click("zone_brick"));
    // The clicks are counted in the close-up's own variable, but the open brick is stored
    // globally, where the intersection can see it too.
    EXPECT_EQ(GetSceneVar("m_brick_clicks"), 1);
    EXPECT_EQ(GetGlobalVar("m_brick_open"), 1);
    EXPECT_FALSE(Shown("zone_brick"));
    // Laid out now because taking the paper switches back to the intersection.
    Lay("Intersection", crossing);
    EXPECT_TRUE(Click("zone_legend"));
    EXPECT_EQ(GetGlobalVar("m_legend_off"), 1);
    EXPECT_EQ(Clue(10), ClueActive);
    EXPECT_EQ(Switch(), "Intersection");

    Open<qhAdvCh6_IntersectionZoom>("IntersectionZoom", zoom);
    EXPECT_FALSE(Shown("bg_close"));
    EXPECT_FALSE(Shown("bg_papir"));

    // With the tube's search finished its way has to disappear, which both rounds below check.
    SetGlobalVar("ch6_TubeRightHO1_finished", 1);
    AddPanel("Info_Knight");
    // The first visit after the paper was taken opens the knight's page, the second must not. All
    // the other checks hold in both rounds.
    for (bool popup : {true, false}) {
        Open<qhAdvCh6_Intersection>("Intersection", crossing);
        EXPECT_EQ(IsOpen("Info_Knight"), popup);
        EXPECT_TRUE(Shown("bg_open"));
        EXPECT_FALSE(Highlighted("zone_goto_IntersectionZoom"));
        EXPECT_FALSE(Shown("zone_goto_TubeRightHO"));
        // The page is closed and the pause cleared, so the second round can't find a page or a
        // pause left over from the first.
        if (PaneObject* info = PanelManager::Instance()->FindPanel("Info_Knight"))
            info->Close(false, false);
        ResetGlobalPause();
        SetGlobalPause(false);
    }
}

TEST_F(Ch6, LibraryBookOpensItsPage)
{
    // The page has to exist as a panel before the click, or there would be nothing to open.
    AddPanel("Info_ABook");
    Open<qhAdvCh6_Library>("Library", {"zone_book"});
    EXPECT_TRUE(Click("zone_book"));
    EXPECT_TRUE(IsOpen("Info_ABook"));
    EXPECT_EQ(Clue(6), ClueActive);
}

} // namespace
