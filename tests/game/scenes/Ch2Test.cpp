// Chapter-2 scene scripts on scene panels built in the test: zones clicked
// with and without held nodes, flags and scene variables across visits,
// and the chapter end.
#include "tests/support/ScenePanelWorld.h"

#include "game/scenes/ch2/Ch2Scenes.h"

#include <string>
#include <vector>

namespace {

struct Ch2 : ScenePanelWorld {
    Ch2() : ScenePanelWorld(2) {}
};

TEST_F(Ch2, DoorOpensOnceAVisitAndSwitchesTheManorFrontExits)
{
    ASSERT_NE(Open<qhAdvCh2_Door>("Door", {"bg_door", "zone_door"}), nullptr);
    EXPECT_FALSE(Shown("bg_door"));
    EXPECT_TRUE(Click("zone_door"));
    EXPECT_TRUE(Shown("bg_door"));
    EXPECT_EQ(GetGlobalVar("ch2_Door_opened"), 1);
    EXPECT_TRUE(Click("zone_door"));
    Leave();

    // The front scene reads ch2_Door_opened as it loads and swaps its exits: the one to the door
    // goes, the one to the side comes.
    ASSERT_NE(Open<qhAdvCh2_ManorFront>("ManorFront", {"zone_goto_Door", "zone_goto_Side"}), nullptr);
    EXPECT_FALSE(Shown("zone_goto_Door"));
    EXPECT_TRUE(Shown("zone_goto_Side"));
    EXPECT_EQ(GetGlobalVar("ch2_ManorHO1_unloked"), 1);
}

TEST_F(Ch2, CrowbarTakesTheBoardsOffOneByOneThenTheDoorOpens)
{
    std::vector<std::string> nodes = {"zone_goto_Corridor1", "bg_Basement_open", "bg_stair"};
    for (int i = 0; i < 4; ++i) {
        nodes.push_back("bg_board_0" + std::to_string(i));
        nodes.push_back("zone_board_" + std::to_string(i));
    }
    ASSERT_NE(Open<qhAdvCh2_Side>("Side", nodes), nullptr);
    TransformNode* lom = Loose("lom");
    // Outside every board: the boards stay.
    static_cast<WinMouse*>(Mouse::Instance())->OnMove({5000.0f, 5000.0f});
    // With the crowbar on the doorway, the mouse position decides: here it is off every board, so
    // the click is taken but no board comes off.
    EXPECT_TRUE(Click("zone_goto_Corridor1", lom));
    EXPECT_LE(GetSceneVar("m_doski_out"), 0);
    // Board 2 by its zone, then the doorway takes the first left, twice more.
    EXPECT_TRUE(Click("zone_board_2", lom));
    EXPECT_EQ(GetSceneVar("m_doski_2"), 1);
    EXPECT_FALSE(Shown("zone_board_2"));
    static_cast<WinMouse*>(Mouse::Instance())->OnMove({50.0f, 50.0f});
    // Board 2 is already gone, so the doorway takes 0, 1 and 3, the lowest left each time.
    // m_doski_out becomes 1 with the last of the four, which is why it is checked before each
    // click and once after the loop.
    for (int board : {0, 1, 3}) {
        EXPECT_LE(GetSceneVar("m_doski_out"), 0);
        EXPECT_TRUE(Click("zone_goto_Corridor1", lom));
        EXPECT_EQ(GetSceneVar(("m_doski_" + std::to_string(board)).c_str()), 1) << board;
    }
    EXPECT_EQ(GetSceneVar("m_doski_out"), 1);
    EXPECT_TRUE(Click("zone_goto_Corridor1"));
    EXPECT_EQ(GetSceneVar("m_door_opened"), 1);
    EXPECT_TRUE(Shown("bg_Basement_open"));
    // A stair fitted while dark: the way down stays shut.
    EXPECT_TRUE(Click("zone_goto_Corridor1", Loose("stair")));
    EXPECT_EQ(GetSceneVar("m_stair_on"), 1);
    EXPECT_TRUE(Click("zone_goto_Corridor1"));
}

TEST_F(Ch2, TheAxeComesOutOnTheThirdPullAcrossVisits)
{
    const std::vector<std::string> nodes = {"zone_topor", "bg_topor_1", "bg_topor_2", "bg_crash", "zone_goto_Hall"};
    ASSERT_NE(Open<qhAdvCh2_Corridor2>("Corridor2", nodes), nullptr);
    EXPECT_EQ(GetGlobalVar("ch2_EBox_off"), 1);
    EXPECT_FALSE(Shown("zone_goto_Hall"));
    EXPECT_TRUE(Click("zone_topor"));
    // An unset counter is -1, so the first pull brings it to 0 and the axe comes off when two more
    // have been made. The count is a scene variable and so lasts past Leave.
    EXPECT_EQ(GetSceneVar("m_topor_counter"), 0);
    Leave();

    SetGlobalVar("ch2_Corridor2_water_off", 1);
    ASSERT_NE(Open<qhAdvCh2_Corridor2>("Corridor2", nodes), nullptr);
    EXPECT_TRUE(Shown("zone_goto_Hall"));
    EXPECT_TRUE(Click("zone_topor"));
    EXPECT_LE(GetSceneVar("m_topor_off"), 0);
    EXPECT_TRUE(Click("zone_topor"));
    EXPECT_EQ(GetSceneVar("m_topor_off"), 1);
    EXPECT_FALSE(Shown("zone_topor"));
    EXPECT_TRUE(Shown("bg_crash"));
}

TEST_F(Ch2, SearchRulesThatActAnswerTheClickAsTaken)
{
    // Zones that open or load something during a search: the click is theirs,
    // not a miss of the search.
    SetGlobalVar("ch2_CarHO1_unloked", 1);
    auto* car = Open<qhAdvCh3_CarHO>(
        "CarHO", {"zone_gun", "zone_bullet", "bg_bullet", "RevolverClosed", "bg_RevolverOpened", "label_1"});
    // Activating the found object comes before the click on the zone it belongs to; the boots and
    // zone_niz below follow the same order.
    car->OnHOObjectActivated(Node("RevolverClosed"));
    EXPECT_TRUE(car->OnZoneClick(Node("zone_gun"), Held("bg_bullet")));
    EXPECT_EQ(GetSceneVar("m_gun_loaded"), 1);
    Leave();

    auto* manor = Open<qhAdvCh3_ManorHO>("ManorHO", {"zone_niz", "boots", "bg_door_niz_close", "label_ho1_1"});
    manor->OnHOObjectActivated(Node("boots"));
    EXPECT_TRUE(manor->OnZoneClick(Node("zone_niz"), nullptr));
    EXPECT_EQ(GetSceneVar("m_niz_opened"), 1);
}

TEST_F(Ch2, ElectricBoxShowsBothSwitchesAsTheyWereLeft)
{
    // The two switches are set to opposite states, so a mix-up of left and right or of on and off
    // would show.
    SetGlobalVar("ch2_Side_Light_on", 0);
    SetGlobalVar("ch2_Basement_Light_on", 1);
    Open<qhAdvCh2_EBox>("EBox", {"bg_switch_off_left", "bg_switch_on_left", "bg_ind_on_left",
                                             "bg_switch_off_right", "bg_switch_on_right", "bg_ind_on_right"});
    struct Case {
        const char* node;
        bool opaque;
    };
    // The state is read from the alpha byte, the top eight bits of the colour: 0xFF means fully
    // drawn. The shift binds tighter than ==, so the alpha is what gets compared.
    for (Case c : {Case{"bg_switch_off_left", true}, Case{"bg_switch_on_left", false}, Case{"bg_ind_on_left", false},
                   Case{"bg_switch_off_right", false}, Case{"bg_switch_on_right", true}})
        EXPECT_EQ(Node(c.node)->GetColor() >> 24 == 0xFF, c.opaque) << c.node;
}

TEST_F(Ch2, TheCleanedWallEndsTheChapterAfterASecond)
{
    auto* wall = Open<qhAdvCh2_Portrait_zoom2>("Inside_zoom2", {"zone_wall"});
    EXPECT_EQ(GetGlobalVar("ch2_painting_explored"), 1);
    // The gloves come first and set the window flag; the second item then finishes the wall and
    // blocks input.
    EXPECT_TRUE(Click("zone_wall", Loose("Gloves")));
    EXPECT_EQ(GetGlobalVar("ch2_highlight_window"), 1);
    EXPECT_TRUE(Click("zone_wall", Loose("3in1")));
    EXPECT_TRUE(wall->IsInputBlocked());
    // Half a second in, the resume point is still chapter 1; 1.5 s in, it has moved to chapter 4.
    Run(0.5f);
    EXPECT_EQ(GetPlayerData()->GetResumeChapter(), 1);
    Run(1.0f);
    // -1 is the unset value: the end of the chapter has cleared the flag that opening the scene
    // set.
    EXPECT_EQ(GetGlobalVar("ch2_painting_explored"), -1);
    EXPECT_EQ(GetPlayerData()->GetResumeScene(), "Corridor");
    EXPECT_EQ(GetPlayerData()->GetResumeChapter(), 4);
}

} // namespace
