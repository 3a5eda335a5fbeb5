// Chapter-3 scene scripts on scene panels built in the test: the shaft's
// screws and crowbar, the worker's glasses and the dig-site photograph.
#include "tests/support/ScenePanelWorld.h"

#include "game/scenes/ch3/Ch3Scenes.h"

#include <string>
#include <vector>

namespace {

// Each test opens a chapter 3 scene by name with the nodes it needs, clicks zones with an empty
// hand or a held item, and reads the flags, scene variables and visible nodes the script leaves
// behind. Variables outlive Leave and a second Open within a test, which lets the tests check how
// a scene restores itself. A flag that must still be unset is compared with EXPECT_LE against 0,
// so 0 and negative values both pass.
struct Ch3 : ScenePanelWorld {
    Ch3() : ScenePanelWorld(3) {}
};

TEST_F(Ch3, ScrewsComeOutOnceAndTheCrowbarLeavesForTheCorridor)
{
    std::vector<std::string> nodes = {"zone_vent", "bg_reshetka", "bg_reshetka_on_floor", "bg_out_active"};
    for (int n = 1; n <= 4; ++n) {
        nodes.push_back("bg_vint" + std::to_string(n));
        nodes.push_back("zone_vint" + std::to_string(n));
    }
    auto* vent = Open<qhAdvCh3_Vent>("Vent", nodes);
    EXPECT_TRUE(Click("zone_vint1"));
    EXPECT_EQ(GetGlobalVar("ch3_vint_hint_on"), 1);
    // Too early for the crowbar: it goes back to the bar.
    TransformNode* fomka = Held("fomka");
    Click("zone_vent", fomka);
    EXPECT_LE(GetGlobalVar("ch3_lom_on"), 0);
    vent->ReleaseHeldItem(false);

    TransformNode* driver = Held("Screw-driver");
    // Screw 1 is clicked twice on purpose. The repeat is handled and leaves the driver in hand,
    // but must not count as another screw: after these four clicks three screws are out, so a
    // script that counted clicks would already have set ch3_reshetka_off.
    for (int n : {1, 1, 2, 3}) {
        EXPECT_TRUE(Click(("zone_vint" + std::to_string(n)).c_str(), driver));
        EXPECT_EQ(vent->GetHeldNode(), driver);
    }
    EXPECT_LE(GetGlobalVar("ch3_reshetka_off"), 0);
    EXPECT_EQ(GetSceneVar("vint3"), 1);
    // The fourth different screw frees the grate, and in the same click the driver leaves the
    // hand.
    EXPECT_TRUE(Click("zone_vint4", driver));
    EXPECT_EQ(GetGlobalVar("ch3_reshetka_off"), 1);
    EXPECT_EQ(vent->GetHeldNode(), nullptr);
    EXPECT_TRUE(Shown("bg_reshetka_on_floor"));

    // The same click that was refused above is accepted now that ch3_reshetka_off is 1.
    EXPECT_TRUE(Click("zone_vent", Held("fomka")));
    EXPECT_EQ(GetGlobalVar("ch3_lom_on"), 1);
    EXPECT_TRUE(vent->IsInputBlocked());
    // Input is blocked at once but the scene change comes later, so time has to run before the
    // pending command is read. If no command is pending the comparison fails instead of
    // dereferencing null.
    Run(3.5f);
    const CommandRecord* change = qhGameManager::Instance()->GetPendingCommand();
    EXPECT_EQ(change ? change->name : "", "Koridor2");
}

TEST_F(Ch3, AHotGlassComesBackEmptyAndAColdOneServesTheWorker)
{
    auto* dig = Open<qhAdvCh3_Dig>("Dig", {"zone_man", "bg_man", "bg_Light", "zone_goto_DigZoom"});
    EXPECT_TRUE(Shown("zone_man"));
    // The hot glass is handled too, so the worker flag is what tells a refusal from a success.
    EXPECT_TRUE(Click("zone_man", Held("Plastic_glass_hot")));
    EXPECT_LE(GetGlobalVar("ch3_worker_on"), 0);
    EXPECT_TRUE(Click("zone_man", Held("Plastic_glass_cold")));
    EXPECT_EQ(GetGlobalVar("ch3_worker_on"), 1);
    EXPECT_EQ(dig->GetStage(), 1);
    Leave();
    dig = Open<qhAdvCh3_Dig>("Dig", {"zone_man", "bg_man", "bg_Light", "zone_goto_DigZoom"});
    EXPECT_FALSE(Shown("zone_man"));
}

TEST_F(Ch3, ThePhotographNeedsTheLightAndEndsTheChapter)
{
    auto* zoom = Open<qhAdvCh3_DigZoom>("DigZoom", {"zone_all", "bg_light_on", "zone_battery"});
    EXPECT_FALSE(Shown("bg_light_on"));
    // Without the light the click is handled but the camera stays in hand, so it is released
    // before the wire is used.
    EXPECT_TRUE(Click("zone_all", Held("Photocamera")));
    EXPECT_EQ(zoom->GetHeldNode() != nullptr, true);
    zoom->ReleaseHeldItem(false);
    EXPECT_TRUE(Click("zone_all", Held("Wire")));
    EXPECT_EQ(GetGlobalVar("ch3_Dig_light_on"), 1);
    EXPECT_TRUE(Shown("bg_light_on"));
    EXPECT_TRUE(Click("zone_all", Held("Photocamera")));
    // The chapter change is delayed: it must not have happened 0.5 s after the photograph, but
    // must have by 1.5 s.
    Run(0.5f);
    EXPECT_NE(GetPlayerData()->GetResumeScene(), "Entrance");
    Run(1.0f);
    EXPECT_EQ(GetPlayerData()->GetResumeScene(), "Entrance");
    EXPECT_EQ(GetPlayerData()->GetResumeChapter(), 7);
}

} // namespace

namespace {

TEST_F(Ch3, TheLockTurnsOnlyAfterTheHintAndOpensOnTheCode)
{
    const std::vector<std::string> nodes = {"zone_dg_1", "zone_dg_2", "zone_dg_3", "zone_dg_4", "bg_Layer 15"};
    SetGlobalVar("ch3_code", 1009);
    ASSERT_NE(Open<qhAdvCh3_LockersZoom>("LockersZoom", nodes), nullptr);
    EXPECT_TRUE(Click("zone_dg_1"));
    Leave();
    // Not turned while locked: the wheels keep the digits set here.
    for (int n = 1; n <= 4; ++n) {
        const int start[] = {0, 9, 9, 8};
        SetSceneVar(("vint" + std::to_string(n)).c_str(), start[n - 1]);
    }
    SetGlobalVar("ch3_unlock_code", 1);
    ASSERT_NE(Open<qhAdvCh3_LockersZoom>("LockersZoom", nodes), nullptr);
    EXPECT_TRUE(Click("zone_dg_1")); // 1998
    EXPECT_TRUE(Click("zone_dg_2")); // 1098: 9 wraps to 0
    EXPECT_TRUE(Click("zone_dg_3")); // 1008
    // Three matching digits are not enough, and a wrap from 9 to 0 carries nothing into the
    // neighbouring wheel.
    EXPECT_LE(GetGlobalVar("ch3_code_solved"), 0);
    EXPECT_TRUE(Click("zone_dg_4")); // 1009
    EXPECT_EQ(GetGlobalVar("ch3_code_solved"), 1);
    Leave();
    EXPECT_EQ(GetSceneVar("vint2"), 0);
    EXPECT_EQ(GetSceneVar("vint4"), 9);
}

} // namespace

namespace {

TEST_F(Ch3, TheLiftDoorOpensTheNoteUntilItsCloseAction)
{
    const std::vector<std::string> nodes = {"zone_gomg_RGPuzzle", "zone_goto_Dig", "zone_note", "bg_lift_note",
                                            "bg_note_close", "bg_black_screen", "zone_nasos"};
    auto* lift = Open<qhAdvCh3_Lift>("Lift", nodes);
    EXPECT_EQ(lift->GetStage(), 0);
    EXPECT_FALSE(lift->OnZoneHover(Node("zone_gomg_RGPuzzle"), nullptr, true));
    EXPECT_TRUE(Click("zone_gomg_RGPuzzle"));
    // The close action is called directly and finds the open lift by itself, since its argument is
    // null.
    OnLiftNoteClose(nullptr); // no note open: nothing happens
    EXPECT_FALSE(lift->IsInputBlocked());
    EXPECT_TRUE(Click("zone_goto_Dig"));
    EXPECT_TRUE(lift->IsNoteOpen());
    EXPECT_TRUE(Shown("bg_lift_note"));
    EXPECT_TRUE(lift->IsInputBlocked());
    OnLiftNoteClose(nullptr);
    EXPECT_FALSE(lift->IsNoteOpen());
    EXPECT_FALSE(Shown("bg_note_close"));
    EXPECT_FALSE(lift->IsInputBlocked());
}

} // namespace

namespace {

TEST_F(Ch3, TheLockerCodeIsDrawnOncePerPlayer)
{
    const std::vector<std::string> nodes = {"zone_Man", "bg_man", "zone_goto_Koridor2", "bg_pult"};
    auto* corridor = Open<qhAdvCh3_Koridor3>("Koridor3", nodes);
    const int code = GetGlobalVar("ch3_code");
    EXPECT_GE(code, 1000);
    EXPECT_LE(code, 9999);
    EXPECT_EQ(corridor->GetStage(), 0);
    Leave();
    // 42 lies outside the drawn range of 1000 to 9999, so a second draw could not leave it in
    // place by chance.
    SetGlobalVar("ch3_code", 42);
    corridor = Open<qhAdvCh3_Koridor3>("Koridor3", nodes);
    EXPECT_EQ(GetGlobalVar("ch3_code"), 42);
}

} // namespace
