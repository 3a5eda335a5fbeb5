// Chapter 1 upstairs scenes driven on scene panels built here: zones
// clicked with and without held nodes, flags and scene variables, and the
// switches the scenes ask for.
#include "tests/support/ScenePanelWorld.h"

#include "engine/scene/NodeSearch.h"
#include "game/adventure/qhAdventure.h"
#include "game/flow/qhGameManager.h"
#include "game/scenes/SceneScript.h"
#include "game/scenes/ch1/qhAdvCh1_Bath.h"
#include "game/scenes/ch1/qhAdvCh1_Cupboard.h"
#include "game/scenes/ch1/qhAdvCh1_HouseDoor.h"
#include "game/scenes/ch1/qhAdvCh1_SeifFront.h"

#include <string>
#include <vector>

using namespace script;

namespace {

struct Ch1b : ScenePanelWorld {
    Ch1b() : ScenePanelWorld(1) {}
};

TEST(SeifDialDigit, FollowsTheDialAngle)
{
    struct Case {
        int angle, digit;
    };
    for (Case c : {Case{0, 8}, Case{40, 9}, Case{80, 1}, Case{120, 2}, Case{360, 8}, Case{400, 9}})
        EXPECT_EQ(SeifDialDigit(c.angle), c.digit) << c.angle;
}

// The key has no place until the first door is clicked. Placing it then, in one of the other five
// compartments, is what keeps it from being behind the first door, whichever the player picks.
TEST_F(Ch1b, CupboardKeyIsNeverBehindTheFirstDoorAndShowsWhenItsDoorOpens)
{
    std::vector<std::string> nodes;
    for (int i = 0; i < 6; ++i) {
        nodes.push_back("zone_cb_" + std::to_string(i));
        nodes.push_back("bg_" + std::to_string(i));
        // Each picture has its own key child of the same name, so a lookup by name needs the
        // parent picture.
        nodes.push_back("bg_" + std::to_string(i) + "/item_ch1_OfficeKey");
    }
    for (int first = 0; first < 6; ++first) {
        // A fresh cupboard for each first door.
        SelectScene("Cupboard", 1);
        // -1 means the key is not placed yet. Without the reset the second round would find the
        // place stored by the first and start with GetKeyCompartment already set.
        SetSceneVar("m_key", -1);
        for (int i = 0; i < 6; ++i)
            SetSceneVar(("m_key" + std::to_string(i)).c_str(), 0);
        auto* cupboard = Open<qhAdvCh1_Cupboard>("Cupboard", nodes);
        ASSERT_NE(cupboard, nullptr);
        EXPECT_EQ(cupboard->GetKeyCompartment(), -1);
        EXPECT_FALSE(Click(("zone_cb_" + std::to_string(first)).c_str()));
        const int key = cupboard->GetKeyCompartment();
        ASSERT_GE(key, 0);
        EXPECT_NE(key, first);
        EXPECT_EQ(GetSceneVar("m_key"), key);
        const std::string keyPicture = "bg_" + std::to_string(key);
        TransformNode* keyNode = scene->FindNode("item_ch1_OfficeKey", Node(keyPicture.c_str()));
        // Placed (its own flag), behind a door that is still closed.
        EXPECT_TRUE(keyNode->IsVisible(false) || !Node(keyPicture.c_str())->IsVisible(false));
        EXPECT_EQ(keyNode->GetTag(), 1);
        EXPECT_FALSE(Highlighted("item_ch1_OfficeKey"));
        // Opening the key's door highlights the key; opening it again is a no-op.
        Click(("zone_cb_" + std::to_string(key)).c_str());
        EXPECT_FALSE(Node(("zone_cb_" + std::to_string(key)).c_str())->IsVisible(false));
        EXPECT_TRUE(keyNode->IsVisible(false));
        EXPECT_EQ(GetSceneVar(("m_key" + std::to_string(key)).c_str()), 1);
        bool keyHighlighted = false;
        // Compared by node and not by name, because the six key nodes share one name.
        for (const HighlightRecord& r : scene->GetHighlights())
            keyHighlighted |= r.node == keyNode;
        EXPECT_TRUE(keyHighlighted);
        Click(("zone_cb_" + std::to_string(key)).c_str());
        EXPECT_EQ(cupboard->GetKeyCompartment(), key);
        Leave();
    }
}

TEST_F(Ch1b, HouseDoorOpensOnlyAtTheEndOfATurnWithKeyAndHandle)
{
    auto* door = Open<qhAdvCh1_HouseDoor>(
        "HouseDoor", {"zone_lock", "zone_handle", "bg_handle", "bg_key_0", "bg_key_1"});
    ASSERT_NE(door, nullptr);
    EXPECT_FALSE(Node("bg_handle")->IsVisible(false));
    EXPECT_TRUE(Click("zone_handle")); // no handle: a remark only
    EXPECT_NE(GetGlobalVar("ch1_office_opened"), 1);

    TransformNode* handle = Held("ch1_Handle");
    Click("zone_handle", handle);
    EXPECT_EQ(GetSceneVar("m_handle_on"), 1);
    EXPECT_TRUE(Node("bg_handle")->IsVisible(false));
    EXPECT_EQ(scene->GetHeldNode(), nullptr);

    // Turned without the key the handle springs back and the door stays shut.
    EXPECT_TRUE(Click("zone_handle"));
    // The test calls the end-of-turn handler itself instead of playing the turn. The click alone
    // does not open the door: the handler looks at the key and the handle, and here the key is
    // missing.
    door->OnHandleTurned(0);
    EXPECT_NE(GetGlobalVar("ch1_office_opened"), 1);
    EXPECT_EQ(Switch(), "");

    Click("zone_lock", Held("ch1_OfficeKey"));
    EXPECT_EQ(GetSceneVar("m_key_on"), 1);
    EXPECT_TRUE(Click("zone_lock")); // both in place: nothing more to do
    door->OnHandleTurned(0);
    // The flag is set along with the switch, because Room1 reads it to show the way on to the
    // office.
    EXPECT_EQ(GetGlobalVar("ch1_office_opened"), 1);
    EXPECT_EQ(Switch(), "Room1");
}

TEST_F(Ch1b, SeifFrontTurnsTheLowerDialOnlyWithTheHandleAndOpensOnTheCode)
{
    SetGlobalVar("ch1_Seif_number1", 1); // 80 degrees
    SetGlobalVar("ch1_Seif_number2", 9); // 40 degrees
    SelectScene("SeifFront", 1);
    // Both dials start at 0, showing 8, so the upper one needs two clicks to reach 80 and the
    // lower one a single click to reach 40. Neither dial starts on its digit of the code, 1 and 9.
    SetSceneVar("m_angle_0", 0);
    SetSceneVar("m_angle_1", 0);
    auto* front = Open<qhAdvCh1_SeifFront>(
        "SeifFront", {"zone_up", "zone_down", "bg_TopRuchka", "bg_BottomRuchka", "bg_TopNumbers",
                      "bg_BottomNumbers", "bg_BottomMultiply", "bg_BottomShadow"});
    ASSERT_NE(front, nullptr);
    const SeifDials& safe = front->GetSafe();
    EXPECT_EQ(scene->GetStage(), 0);
    EXPECT_EQ(scene->GetCurrentMessage(), "$ID_CH1_Safe_First");
    EXPECT_TRUE(Click("zone_down"));
    EXPECT_EQ(safe.targetAngle[1], 0);
    // This click just attaches the handle. The lower dial stays at 0, since one more click below
    // has to bring it to 40 and not past it.
    Click("zone_down", Held("ch1_Seif"));
    EXPECT_EQ(GetGlobalVar("ch1_handle_on"), 1);
    EXPECT_TRUE(safe.handleAttached);

    EXPECT_TRUE(Click("zone_up"));
    EXPECT_TRUE(Click("zone_up")); // a click while turning adds a step
    EXPECT_EQ(safe.targetAngle[0], 80);
    EXPECT_EQ(GetSceneVar("m_angle_0"), 80);
    EXPECT_TRUE(scene->Sounds().IsLooping("ch1_turn"));
    Click("zone_down");
    // At most 100 updates of 0.02 s, two seconds. The longer turn of 80 degrees takes about 0.65 s
    // at the dials' speed, so running out means the safe did not open.
    for (int i = 0; i < 100 && !safe.opened; ++i)
        scene->Update(0.02f);
    EXPECT_TRUE(safe.opened);
    EXPECT_FALSE(safe.turning[0] || safe.turning[1]);
    EXPECT_FALSE(scene->Sounds().IsLooping("ch1_turn"));
    EXPECT_EQ(GetGlobalVar("ch1_seif_open"), 1);
    EXPECT_EQ(Switch(), "Seif1");
}

TEST_F(Ch1b, SafeDialsNeverStartOnTheirCode)
{
    // 8 is the digit at angle 0, so a start that merely defaulted to 0 would be caught. Each visit
    // clears the stored angles, since a stored one would be taken over instead of drawn.
    SetGlobalVar("ch1_Seif_number1", 8);
    SetGlobalVar("ch1_Seif_number2", 3);
    for (int visit = 0; visit < 20; ++visit) {
        SelectScene("SeifFront", 1);
        SetSceneVar("m_angle_0", -1);
        SetSceneVar("m_angle_1", -1);
        auto* front = Open<qhAdvCh1_SeifFront>("SeifFront", {"zone_up"});
        ASSERT_NE(front, nullptr);
        EXPECT_NE(SeifDialDigit(front->GetSafe().targetAngle[0]), 8);
        EXPECT_NE(SeifDialDigit(front->GetSafe().targetAngle[1]), 3);
        Leave();
    }
}

TEST_F(Ch1b, BathDrainsOnceAfterTheMovieAndTheDollScaresOnce)
{
    const std::vector<std::string> nodes = {"zone_head", "zone_cep", "item_ch1_Handle", "bg_water",
                                            "bg_doll_head", "bg_doll_bg", "bg_White_screen"};
    Open<qhAdvCh1_Bath>("Bath", nodes);
    EXPECT_FALSE(Node("item_ch1_Handle")->IsVisible(false));
    EXPECT_FALSE(Click("zone_head")); // hidden while the water is in
    // The click on zone_cep leaves m_after_movie at 1 as a note to the next load. The water goes
    // out there, not on the click.
    EXPECT_TRUE(Click("zone_cep"));
    EXPECT_EQ(GetSceneVar("m_after_movie"), 1);

    // Leaving and opening again stands for coming back from the movie. The load turns the note
    // into ch1_water_off and sets it back to 0, so the draining is not repeated.
    Leave();
    auto* bath = Open<qhAdvCh1_Bath>("Bath", nodes);
    EXPECT_EQ(GetGlobalVar("ch1_water_off"), 1);
    EXPECT_EQ(GetSceneVar("m_after_movie"), 0);
    EXPECT_TRUE(Node("item_ch1_Handle")->IsVisible(false));
    EXPECT_FALSE(Node("zone_cep")->IsVisible(false));

    // The head is hidden until the next load, yet its rule takes the click.
    EXPECT_TRUE(Click("zone_head"));
    EXPECT_EQ(GetSceneVar("m_head_off"), 1);
    EXPECT_TRUE(Node("bg_doll_head")->IsVisible(false));
    EXPECT_FALSE(Click("zone_head"));
    // The steps of the scare are called by hand in the order they play: the doll wakes, the flash
    // covers the screen, and the end of the flash hides the head and brings up the message.
    bath->OnDollWakes(0);
    bath->OnFlash(0);
    EXPECT_TRUE(Node("bg_White_screen")->IsVisible(false));
    bath->OnFlashOver(0);
    EXPECT_FALSE(Node("bg_doll_head")->IsVisible(false));
    EXPECT_EQ(scene->GetCurrentMessage(), "$ID_SCARY_CH1_KUKLA");

    // On the third load the handle shows because ch1_water_off lasts, and the head zone stays away
    // because m_head_off does.
    Leave();
    Open<qhAdvCh1_Bath>("Bath", nodes);
    EXPECT_FALSE(Node("zone_head")->IsVisible(false));
    EXPECT_TRUE(Node("item_ch1_Handle")->IsVisible(false));
}

TEST_F(Ch1b, RoomExitsLoseTheirHighlightForGoodExceptTheCouch)
{
    const std::vector<std::string> nodes = {"zone_goto_RoomDoor", "zone_goto_Office", "zone_goto_Couch",
                                            "bg_door_open"};
    Open("Room1", nodes);
    EXPECT_TRUE(Node("zone_goto_RoomDoor")->IsVisible(false));
    EXPECT_FALSE(Node("zone_goto_Office")->IsVisible(false));
    EXPECT_TRUE(Highlighted("zone_goto_Couch"));
    // The couch exit keeps its highlight even within the visit that used it, unlike the office
    // exit below.
    Click("zone_goto_Couch");
    EXPECT_TRUE(Highlighted("zone_goto_Couch"));
    Leave();

    SetGlobalVar("ch1_office_opened", 1);
    Open("Room1", nodes);
    EXPECT_TRUE(Node("zone_goto_Office")->IsVisible(false));
    EXPECT_TRUE(Node("bg_door_open")->IsVisible(false));
    EXPECT_TRUE(Highlighted("zone_goto_Office"));
    Click("zone_goto_Office");
    EXPECT_FALSE(Highlighted("zone_goto_Office"));
    Leave();
    // The use was recorded by the click, so a fresh load does not bring the highlight back.
    Open("Room1", nodes);
    EXPECT_FALSE(Highlighted("zone_goto_Office"));
}

} // namespace

namespace {

TEST_F(Ch1b, CouchShowsTheSafeHandleHighlightOnTheHardestDifficultyOnly)
{
    qhGameManager::Instance()->SetDifficulty(2);
    ASSERT_NE(Open("Couch", {"zone_magazines", "item_ch1_Seif"}), nullptr);
    std::vector<std::pair<std::string, bool>> shown;
    for (const HighlightRecord& r : scene->GetHighlights())
        shown.emplace_back(r.node->GetName(), r.shown);
    // Compares the whole list, so an extra record or another order fails too. zone_magazines has a
    // record but is not shown.
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, bool>>{{"item_ch1_Seif", true}, {"zone_magazines", false}}));
}

} // namespace
