// Chapter 4 scenes driven on scene panels built here: the office door and
// its key, the attic stair, the hole in the storage room, the locker and
// its oil, the painting's birds and the safe that ends the chapter.
#include "tests/support/ScenePanelWorld.h"

#include "engine/scene/TransformNode.h"
#include "game/adventure/qhAdventure.h"
#include "game/scenes/SceneScript.h"
#include "game/scenes/ch4/Ch4Scenes.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace script;

namespace {

// Each test opens a chapter 4 scene from a list of node names, acts on its zones and then checks
// variables, node visibility and the scene switch asked for, which Switch() gives as an empty
// string when there is none. Most puzzles are checked twice, once right after the action and once
// after opening the scene again, because a script has to rebuild the same picture from its saved
// variables. Where a test begins in the middle of the chapter, it sets the needed globals by hand
// before Open.
struct Ch4 : ScenePanelWorld {
    Ch4() : ScenePanelWorld(4) {}
};

TEST_F(Ch4, OfficeDoorRefusesUntilTheKeyOpensIt)
{
    const std::vector<std::string> nodes = {"zone_goto_Office", "bg_dooropen", "zone_goto_Stairs", "bg_stair_open"};
    Open("Corridor", nodes);
    // Opening the corridor is enough to unlock the attic search; no click is needed.
    EXPECT_EQ(GetGlobalVar("ch1_AtticHO1_unloked"), 1);
    EXPECT_FALSE(Shown("bg_dooropen"));
    EXPECT_TRUE(Click("zone_goto_Office"));
    EXPECT_EQ(Switch(), "");
    EXPECT_TRUE(Click("zone_goto_Office", Held("ch4key")));
    EXPECT_EQ(GetSceneVar("m_door_opened"), 1);
    EXPECT_TRUE(Shown("bg_dooropen"));
    // The tag has to be 12 on both paths, right after the key is used and when the scene is loaded
    // with m_door_opened already 1.
    EXPECT_EQ(Node("zone_goto_Office")->GetTag(), 12);

    Open("Corridor", nodes);
    EXPECT_TRUE(Shown("bg_dooropen"));
    EXPECT_EQ(Node("zone_goto_Office")->GetTag(), 12);
}

TEST_F(Ch4, AtticStairOpensByItsHandleAndCloseAfterTheSearch)
{
    const std::vector<std::string> nodes = {"zone_handle", "bg_handle", "bg_stair_down", "zone_goto_AtticHO"};
    Open("Stairs", nodes);
    EXPECT_FALSE(Shown("zone_goto_AtticHO"));
    // The zone is hidden at this point, yet a click on it is still handled.
    EXPECT_TRUE(Click("zone_goto_AtticHO")); // the remark, not the exit
    EXPECT_EQ(Switch(), "");
    EXPECT_TRUE(Click("zone_handle"));
    EXPECT_EQ(GetGlobalVar("ch4_stair_opened"), 1);
    EXPECT_TRUE(Shown("zone_goto_AtticHO"));
    EXPECT_TRUE(Shown("bg_stair_down"));
    EXPECT_FALSE(Shown("zone_handle"));

    Open("Stairs", nodes);
    EXPECT_TRUE(Shown("zone_goto_AtticHO"));
    EXPECT_FALSE(Shown("bg_handle"));

    // The finished search wins over ch4_stair_opened, which is still 1 from the handle, and the
    // corridor reads the same flag to close its own way to the stairs.
    SetGlobalVar("ch1_AtticHO1_finished", 1);
    Open("Stairs", nodes);
    EXPECT_FALSE(Shown("zone_goto_AtticHO"));
    Open("Corridor", {"zone_goto_Stairs", "bg_stair_open", "zone_goto_Office"});
    EXPECT_FALSE(Shown("zone_goto_Stairs"));
    EXPECT_TRUE(Shown("bg_stair_open"));
}

TEST_F(Ch4, AtticBottleOpensWithTheCorkscrewAndTheTowelWaitsForTheBox)
{
    std::vector<std::string> nodes = {"Magnet",      "buttleclose",  "Towel",          "bg_Corkscrew", "bg_doorclose",
                                      "bg_dooropen", "zone_box",     "zone_corcscrew", "zone_bottle"};
    for (int i = 0; i < 3; ++i)
        nodes.push_back("label_" + std::to_string(i));
    // Opening the corridor normally sets this flag; here the attic is opened directly.
    SetGlobalVar("ch1_AtticHO1_unloked", 1);
    auto* attic = Open<qhAdvCh4_AtticHO>("AtticHO", nodes);
    ASSERT_NE(attic, nullptr);
    ASSERT_TRUE(attic->IsHOMode());
    ASSERT_NE(Group("buttleclose"), nullptr);
    ASSERT_NE(Group("Towel"), nullptr);
    // Both groups start locked, and each is released by its own action below: the bottle by the
    // corkscrew, the towel by the box.
    EXPECT_TRUE(Group("buttleclose")->locked);
    EXPECT_TRUE(Group("Towel")->locked);
    EXPECT_TRUE(Shown("zone_bottle"));
    EXPECT_TRUE(Shown("zone_box"));

    EXPECT_TRUE(Click("zone_corcscrew"));
    // The corkscrew is one of the scene's own nodes taken into the hand, so the held node itself
    // is passed to the next click.
    TransformNode* corkscrew = attic->GetHeldNode();
    ASSERT_NE(corkscrew, nullptr);
    EXPECT_STREQ(corkscrew->GetName(), "bg_Corkscrew");
    EXPECT_TRUE(Click("zone_bottle", corkscrew));
    EXPECT_EQ(GetSceneVar("m_bottle_opened"), 1);
    EXPECT_FALSE(Group("buttleclose")->locked);
    EXPECT_EQ(Group("buttleclose")->active, 0); // collected as found
    EXPECT_FALSE(Shown("zone_bottle"));

    EXPECT_TRUE(Click("zone_box"));
    EXPECT_EQ(GetSceneVar("m_box_opened"), 1);
    EXPECT_FALSE(Group("Towel")->locked);
    EXPECT_TRUE(Shown("bg_dooropen"));

    // The search is ended by a direct call instead of finding the remaining items. That sets the
    // finished flag, moves the stage to 1 and asks for the return to the stairs.
    attic->EndHOMode();
    EXPECT_EQ(GetGlobalVar("ch1_AtticHO1_finished"), 1);
    EXPECT_EQ(attic->GetStage(), 1);
    EXPECT_EQ(attic->GetPendingScene(), "Stairs");
}

TEST_F(Ch4, StorageHoleGivesItsKeyToTheMagnetOnceUncovered)
{
    Open("Storage", {"zone_hole", "bg_Cover_off"});
    // The node is visible while the hole is still covered and hidden on the later visit, the
    // reverse of what its name suggests.
    EXPECT_TRUE(Shown("bg_Cover_off"));
    Click("zone_hole", Held("ch4magnet")); // the cover is still on
    EXPECT_LE(GetSceneVar("m_key_off"), 0);
    EXPECT_LE(GetSceneVar("m_cover_opened"), 0);
    // The magnet has to leave the hand, because the cover comes off with an empty-handed click.
    scene->ReleaseHeldItem(true);
    EXPECT_TRUE(Click("zone_hole"));
    EXPECT_EQ(GetSceneVar("m_cover_opened"), 1);
    EXPECT_TRUE(Click("zone_hole")); // the hint, the key stays
    EXPECT_LE(GetSceneVar("m_key_off"), 0);
    // The same click as the first one succeeds now that m_cover_opened is 1.
    EXPECT_TRUE(Click("zone_hole", Held("ch4magnet")));
    EXPECT_EQ(GetSceneVar("m_key_off"), 1);

    Open("Storage", {"zone_hole", "bg_Cover_off"});
    EXPECT_FALSE(Shown("bg_Cover_off"));
}

TEST_F(Ch4, LockerMovesOnlyOnOiledScrapes)
{
    const std::vector<std::string> nodes = {"bg_Locker",  "zone_locker",          "zone_goto_Seif",
                                            "bg_oilspot", "zone_gomini_Painting", "zone_scrapes"};
    Open("Office", nodes);
    // The count is drawn when the office opens and must survive the second visit below. The
    // painting shows the birds beyond four, so 4 to 8 gives it between none and four to show.
    const int birds = GetGlobalVar("ch4_birds");
    EXPECT_GE(birds, 4);
    EXPECT_LE(birds, 8);
    // The first visit starts with input blocked and the later one does not. The clicks below are
    // handled all the same.
    EXPECT_TRUE(scene->IsInputBlocked());
    EXPECT_FALSE(Shown("zone_goto_Seif"));
    // Without oil the locker stays put, but the attempt is remembered in m_need_oil.
    EXPECT_TRUE(Click("zone_locker"));
    EXPECT_EQ(GetSceneVar("m_need_oil"), 1);
    EXPECT_LE(GetSceneVar("m_locker_moved"), 0);
    // An empty hand on the scrapes changes nothing; the oil can is what sets m_oil_on, and that
    // lets the second push succeed.
    EXPECT_TRUE(Click("zone_scrapes"));
    EXPECT_LE(GetSceneVar("m_oil_on"), 0);
    Click("zone_scrapes", Held("ch4OilCan"));
    EXPECT_EQ(GetSceneVar("m_oil_on"), 1);
    EXPECT_TRUE(Shown("bg_oilspot"));
    EXPECT_TRUE(Click("zone_locker"));
    EXPECT_EQ(GetSceneVar("m_locker_moved"), 1);
    EXPECT_TRUE(Shown("zone_goto_Seif"));
    EXPECT_FALSE(Shown("zone_locker"));

    Open("Office", nodes);
    EXPECT_EQ(GetGlobalVar("ch4_birds"), birds);
    EXPECT_TRUE(Shown("zone_goto_Seif"));
    EXPECT_FALSE(scene->IsInputBlocked());
}

TEST_F(Ch4, PaintingShowsTheBirdsBeyondFourAndKeepsThem)
{
    const std::vector<std::string> nodes = {"bg_Duk_00", "bg_Duk_01", "bg_Duk_02", "bg_Duk_03"};
    for (int birds : {4, 5, 6, 7, 8, 12}) {
        // The painting is selected before its variables are written, and -1 clears the birds
        // chosen in the previous pass so that each count starts with a fresh choice.
        SelectScene("Painting", 4);
        for (int i = 0; i < 4; ++i)
            SetSceneVar(("m_bird_" + std::to_string(i)).c_str(), -1);
        SetGlobalVar("ch4_birds", birds);
        std::vector<bool> first;
        for (int visit = 0; visit < 2; ++visit) {
            Open("Painting", nodes);
            std::vector<bool> shown;
            for (const std::string& n : nodes)
                shown.push_back(Shown(n.c_str()));
            // The number shown is the count less four, capped at the four nodes: 4 shows none, 6
            // shows two, 8 shows four, and 12 still shows four.
            EXPECT_EQ(int(std::count(shown.begin(), shown.end(), true)), std::min(birds - 4, 4)) << birds;
            // Which birds are shown must match the first visit, not just how many. For a count of
            // 4 there is nothing to compare.
            if (visit == 1 && birds > 4) {
                EXPECT_EQ(shown, first) << birds;
            }
            first = shown;
        }
    }
}

TEST_F(Ch4, SafeOpensOnTwoAndTheBirdsThenTheOfficeEndsTheChapter)
{
    // The safe takes the count as it stands, although 1 is below what the office draws.
    SetGlobalVar("ch4_birds", 1); // 80 degrees
    SelectScene("Seif", 4);
    SetSceneVar("m_angle_0", 80); // shows 1, the code is 2
    SetSceneVar("m_angle_1", 0);
    auto* seif = Open<qhAdvCh4_Seif>("Seif", {"zone_up", "zone_down", "bg_TopRuchka", "bg_BottomRuchka",
                                                 "bg_TopNumbers", "bg_BottomNumbers", "bg_Dogs", "bg_Birds"});
    ASSERT_NE(seif, nullptr);
    EXPECT_TRUE(seif->GetSafe().handleAttached);
    // From these starting angles one click on zone_up and two on zone_down complete the
    // combination.
    EXPECT_TRUE(Click("zone_up"));
    EXPECT_TRUE(Click("zone_down"));
    EXPECT_TRUE(Click("zone_down"));
    // The safe opens over time, so it is updated for at most 100 steps of 0.02 s, or 2 s. The loop
    // stops as soon as it is open, and the check below reports a timeout.
    for (int i = 0; i < 100 && !seif->GetSafe().opened; ++i)
        scene->Update(0.02f);
    EXPECT_TRUE(seif->GetSafe().opened);
    EXPECT_EQ(GetGlobalVar("ch4_seif_open"), 1);
    EXPECT_EQ(GetGlobalVar("ch4_complete"), 1);
    EXPECT_EQ(Switch(), "Office");
    // The switch has loaded the office: the game runs again.
    ResetGlobalPause();
    SetGlobalPause(false);

    // With ch4_complete set by the safe, opening the office is what moves the player on; the new
    // resume point is checked after 1.5 s.
    Open("Office", {"bg_Locker", "zone_locker", "zone_goto_Seif", "zone_scrapes"});
    Run(1.5f);
    EXPECT_EQ(GetPlayerData()->GetResumeScene(), "Koridor1");
    EXPECT_EQ(GetPlayerData()->GetResumeChapter(), 3);
}

} // namespace
