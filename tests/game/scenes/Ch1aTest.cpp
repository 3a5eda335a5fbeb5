// Scripts of the first chapter-1 scenes (front door, entrance hall, lock
// box, the two searches) and the shared storm and safe pieces, run over
// scene panels built in the test.
#include "tests/support/ScenePanelWorld.h"

#include "engine/scene/Mover.h"
#include "engine/scene/TransformNode.h"
#include "game/adventure/qhAdventure.h"
#include "game/scenes/SceneScript.h"
#include "game/scenes/ch1/qhAdvCh1_GarderobHO.h"
#include "game/scenes/ch1/qhAdvCh1_LockBox.h"

#include <string>
#include <vector>

using namespace script;

namespace {

// The scenes here are reached through the game manager's switch, as the
// player reaches them.
struct Ch1Scenes : ScenePanelWorld {
    Ch1Scenes() : ScenePanelWorld(1) {}

    void SetUp() override
    {
        ScenePanelWorld::SetUp();
        // Where the scenes switch to.
        for (const char* name : {"HouseStairs", "StairsDoor", "Entrance", "EntranceHO", "LockBox", "GarderobHO",
                                 "SeifFront", "Corridor"})
            Lay(name, {});
        AddPanel("Difficulty");
        // The game manager is a singleton, so a test that changes the difficulty would leave its
        // value to the next one. Each test therefore starts from 1, and the front-door and
        // entrance tests set -1 or 2 themselves.
        qhGameManager::Instance()->SetDifficulty(1);
    }
};

TEST_F(Ch1Scenes, StormSoundsAndSafeDialDigits)
{
    // A scene without a class of its own, so no ambience of its own either.
    qhAdventure* scene = Enter("Lift", {});
    ASSERT_NE(scene, nullptr);
    // The volume argument is expected back on the third sound, while the sixth is expected at 0.5,
    // so the argument is not a volume for the whole set.
    AddStormSounds(*scene, 0.4f);
    std::vector<std::pair<std::string, float>> sounds;
    for (const AmbientSound& sound : scene->GetAmbientSounds())
        sounds.emplace_back(sound.name, sound.volume);
    ASSERT_EQ(sounds.size(), 6u);
    EXPECT_EQ(sounds[0].first, "lighting1");
    EXPECT_FLOAT_EQ(sounds[2].second, 0.4f);
    EXPECT_EQ(sounds[3].first, "thunder1");
    EXPECT_FLOAT_EQ(sounds[5].second, 0.5f);

    struct Case {
        int angle, digit;
    };
    // A step of 40 degrees moves on by one digit, and nine steps make a full turn over the digits
    // 1 to 9. The cases fit (angle / 40 + 7) % 9 + 1: 0 gives 8, 80 gives 9 % 9 + 1 = 1, and 400
    // gives 17 % 9 + 1 = 9, the same as 40.
    for (Case c : {Case{0, 8}, Case{40, 9}, Case{80, 1}, Case{120, 2}, Case{360, 8}, Case{400, 9}})
        EXPECT_EQ(SeifDialDigit(c.angle), c.digit) << c.angle;
}

TEST_F(Ch1Scenes, SafeDialsTurnAndOpenOnlyAtRest)
{
    qhAdventure* scene = Enter("SeifFront", {"bg_TopRuchka", "bg_BottomRuchka", "bg_TopNumbers", "bg_BottomNumbers",
                                             "zone_up", "zone_down"});
    ASSERT_NE(scene, nullptr);
    // A stored angle of 0 is taken over as it is, whereas the -1 used further down makes Load
    // choose a start.
    SetSceneVar("m_angle_0", 0); // shows 8
    SetSceneVar("m_angle_1", 0);
    SeifDials dials;
    // The code is 1 above and 8 below, with no handle. The lower dial already shows 8 at angle 0,
    // so the safe can open by the upper dial alone, which needs two steps: 0 to 40 shows 9, 40 to
    // 80 shows 1.
    dials.Load(*scene, 1, 8, false);
    EXPECT_EQ(dials.targetAngle[0], 0);
    // Without the handle the lower dial stays; the click is still taken.
    EXPECT_TRUE(dials.OnZoneClick(*scene, "zone_down", nullptr));
    EXPECT_FALSE(dials.turning[1]);
    // No Update runs between the two clicks, so the second one arrives while the dial is still
    // turning and must add to the target: 0 + 40 + 40 = 80.
    EXPECT_TRUE(dials.OnZoneClick(*scene, "zone_up", nullptr));
    EXPECT_TRUE(dials.OnZoneClick(*scene, "zone_up", nullptr));
    EXPECT_EQ(GetSceneVar("m_angle_0"), 80);
    EXPECT_TRUE(scene->Sounds().IsLooping("ch1_turn"));
    int openedAt = -1;
    // Stops at the first Update that reports the opening. If none does within 100 frames, one
    // second, openedAt stays -1 and the lower bound below fails.
    for (int frame = 0; frame < 100 && openedAt < 0; ++frame)
        if (dials.Update(*scene, 0.01f))
            openedAt = frame;
    // 80 degrees at 2.147 rad/s take about 0.65 s.
    EXPECT_GE(openedAt, 60);
    // 80 degrees are 1.396 rad, and 1.396 / 2.147 = 0.65 s is about frame 65 at 0.01 s each, so
    // the window allows five frames either way.
    EXPECT_LE(openedAt, 70);
    EXPECT_TRUE(dials.opened);
    EXPECT_FALSE(scene->Sounds().IsLooping("ch1_turn"));
    EXPECT_FALSE(dials.OnZoneClick(*scene, "zone_up", nullptr));

    // A first visit never starts a dial on its code digit.
    for (int visit = 0; visit < 20; ++visit) {
        // -1 stands for a dial without a stored angle. The visit is repeated 20 times because one
        // start that misses the code could be luck.
        SetSceneVar("m_angle_0", -1);
        SetSceneVar("m_angle_1", -1);
        SeifDials fresh;
        fresh.Load(*scene, 3, 5, true);
        EXPECT_NE(SeifDialDigit(fresh.targetAngle[0]), 3);
        EXPECT_NE(SeifDialDigit(fresh.targetAngle[1]), 5);
        EXPECT_EQ(fresh.targetAngle[0] % 40, 0);
    }
}

TEST_F(Ch1Scenes, FrontDoorAsksDifficultyDrawsCodeAndOpensWithTheKey)
{
    qhGameManager::Instance()->SetDifficulty(-1);
    qhAdventure* door = Enter("StairsDoor", {"zone_door", "zone_lock", "zone_Handle", "zone_bell", "bg_open",
                                             "bg_close"});
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(IsOpen("Difficulty"));
    // The two code digits exist as soon as the door scene has loaded. They must differ and lie in
    // 1 to 9, the digits a dial can show.
    const int a = GetGlobalVar("ch1_Seif_number1");
    const int b = GetGlobalVar("ch1_Seif_number2");
    EXPECT_NE(a, b);
    EXPECT_GE(std::min(a, b), 1);
    EXPECT_LE(std::max(a, b), 9);
    EXPECT_FALSE(Shown("bg_open"));

    TransformNode* doorZone = Node("zone_door");
    EXPECT_TRUE(door->OnZoneClick(doorZone, nullptr)); // locked: a remark
    // Compared with less than 1 because a variable that has not been written can read as -1 rather
    // than 0.
    EXPECT_LT(GetSceneVar("m_key_on"), 1);
    TransformNode* key = Loose("ch1_Housekey");
    door->HoldItem(key, true);
    EXPECT_EQ(door->GetHeldNode(), key);
    // The key cannot go back to the bar here.
    EXPECT_FALSE(door->ReleaseHeldItem(true));
    EXPECT_EQ(door->GetHeldNode(), key);
    // The same zone answers by state and held node: bare it gives a remark, with the key it sets
    // m_key_on and uses the key up, and the next bare click opens the door.
    EXPECT_TRUE(door->OnZoneClick(doorZone, key));
    EXPECT_EQ(door->GetHeldNode(), nullptr);
    EXPECT_EQ(GetSceneVar("m_key_on"), 1);
    EXPECT_EQ(doorZone->GetTag(), 3);

    EXPECT_TRUE(door->OnZoneClick(doorZone, nullptr));
    EXPECT_TRUE(Shown("bg_open"));
    EXPECT_TRUE(door->IsInputBlocked());
    // The switch is delayed: after 0.9 s the door scene is still on top, and by 2.9 s in all the
    // entrance has replaced it.
    Run(0.9f);
    EXPECT_STREQ(TopName(), "StairsDoor");
    Run(2.0f);
    EXPECT_STREQ(TopName(), "Entrance");
}

TEST_F(Ch1Scenes, EntranceBoardsFallOnceAfterThePuzzle)
{
    const std::vector<std::string> nodes = {"bg_boardA", "bg_boardB", "zone_goto_Corridor", "zone_goto_LockBox",
                                            "zone_goto_GarderobHO", "bg_boxclose", "zone_floor"};
    qhGameManager::Instance()->SetDifficulty(2);
    qhAdventure* hall = Enter("Entrance", nodes);
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(hall->GetStage(), -1); // no tutorial on difficulty 2
    EXPECT_EQ(GetGlobalVar("ch1_GarderobHO1_unloked"), 1);
    TransformNode* corridor = Node("zone_goto_Corridor");
    EXPECT_FALSE(corridor->IsVisible(false));
    EXPECT_TRUE(Shown("bg_boardA"));
    // The hidden exit still answers with the door remark.
    EXPECT_TRUE(hall->OnZoneClick(corridor, nullptr));
    EXPECT_TRUE(Shown("zone_goto_GarderobHO"));

    // These flags stand for the lock box and the wardrobe being done. The hall reads them while
    // loading, so they have to be set before it is entered again.
    SetGlobalVar("ch1_LockBox_opened", 1);
    SetGlobalVar("ch1_LockBox_finished", 1);
    SetGlobalVar("ch1_GarderobHO1_finished", 1);
    hall = Enter("Entrance", nodes);
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(GetSceneVar("m_door_opened"), 1);
    EXPECT_NE(Node("bg_boardA")->GetMover().Get(), nullptr);
    EXPECT_TRUE(Shown("zone_goto_Corridor"));
    EXPECT_FALSE(Shown("zone_goto_LockBox"));
    EXPECT_FALSE(Shown("zone_goto_GarderobHO"));
    EXPECT_TRUE(hall->IsInputBlocked());

    // Gives the fall time to end. On the third visit m_door_opened is already 1, so the board gets
    // no mover and stays hidden.
    Run(3.5f);
    hall = Enter("Entrance", nodes);
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(Node("bg_boardA")->GetMover().Get(), nullptr);
    EXPECT_FALSE(Shown("bg_boardA"));
}

TEST_F(Ch1Scenes, LockBoxScrewsOpenTheBoxAndLaterForward)
{
    std::vector<std::string> nodes = {"bg_Layer 1", "zone_door"};
    for (int i = 1; i <= 7; ++i) {
        nodes.push_back("zone_screw_" + std::to_string(i));
        nodes.push_back("bg_screw" + std::to_string(i));
    }
    auto* box = Enter<qhAdvCh1_LockBox>("LockBox", nodes);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetStage(), 0);
    // Without the screwdriver a screw only hints.
    EXPECT_TRUE(Click("zone_screw_1"));
    EXPECT_LT(GetSceneVar("screw1"), 1);

    TransformNode* driver = Loose("ch1_Screwdriver");
    box->HoldItem(driver, false);
    // Six of the seven screws leave the box shut and the driver in hand; the seventh sets the
    // opened flag and takes the driver away.
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(Click(("zone_screw_" + std::to_string(i)).c_str(), driver));
    EXPECT_EQ(GetSceneVar("screw6"), 1);
    EXPECT_EQ(box->GetHeldNode(), driver);
    EXPECT_LT(GetGlobalVar("ch1_LockBox_opened"), 1);
    // A screw already out takes the click and changes nothing.
    EXPECT_TRUE(Click("zone_screw_3", driver));
    EXPECT_TRUE(Click("zone_screw_7", driver));
    EXPECT_EQ(GetGlobalVar("ch1_LockBox_opened"), 1);
    EXPECT_EQ(box->GetHeldNode(), nullptr);

    // The minigame's switch is a cross-fade of one second.
    CommandRecord toGame;
    toGame.name = "LockBox";
    box->ReviewCommand(toGame);
    EXPECT_EQ(toGame.transition, CommandRecord::kPanelCrossFade);
    EXPECT_FLOAT_EQ(toGame.fadeTime, 1.0f);
    CommandRecord other;
    // A longer name with the same beginning is left alone, so the scene compares the whole name.
    other.name = "LockBox2";
    box->ReviewCommand(other);
    EXPECT_EQ(other.transition, CommandRecord::kNoTransition);

    // Entered again once open: straight on to the begun search.
    SetGlobalVar("ch1_EntranceHO1_finished", 0);
    Enter("LockBox", nodes);
    EXPECT_STREQ(TopName(), "EntranceHO");
}

TEST_F(Ch1Scenes, WardrobeListsOneBoxObjectAndItsPuzzlesUnlock)
{
    std::vector<std::string> nodes = {"screwdriver", "applehalf", "bg_apple", "bg_knife", "bg_boxclose",
                                      "zone_apple", "zone_knife", "zone_box"};
    for (const char* object : qhAdvCh1_GarderobHO::kBoxObjects)
        nodes.emplace_back(object);
    for (int i = 0; i < 4; ++i)
        nodes.push_back("label_" + std::to_string(i));
    SetGlobalVar("ch1_GarderobHO1_unloked", 1);
    auto* search = Enter<qhAdvCh1_GarderobHO>("GarderobHO", nodes);
    ASSERT_NE(search, nullptr);
    ASSERT_TRUE(search->IsHOMode());
    EXPECT_EQ(search->GetStage(), 0);
    int listedBoxObjects = 0;
    for (const HOGroup& group : search->GetGroups())
        for (const char* object : qhAdvCh1_GarderobHO::kBoxObjects)
            if (group.name == object) {
                ++listedBoxObjects;
                EXPECT_TRUE(group.locked);
            }
    EXPECT_EQ(listedBoxObjects, 1);

    // The apple: the knife is taken from its zone and halves it.
    TransformNode* knifeZone = Node("zone_knife");
    TransformNode* appleZone = Node("zone_apple");
    EXPECT_TRUE(knifeZone->IsVisible(false));
    EXPECT_TRUE(search->OnZoneClick(knifeZone, nullptr));
    TransformNode* knife = search->GetHeldNode();
    ASSERT_NE(knife, nullptr);
    EXPECT_STREQ(knife->GetName(), "bg_knife");
    EXPECT_TRUE(search->OnZoneClick(appleZone, knife));
    EXPECT_EQ(GetSceneVar("m_apple_half"), 1);
    EXPECT_FALSE(appleZone->IsVisible(false));
    ASSERT_NE(Group("applehalf"), nullptr);
    EXPECT_FALSE(Group("applehalf")->locked);
    EXPECT_TRUE(Shown("applehalf")); // unlocked, not collected

    TransformNode* boxZone = Node("zone_box");
    EXPECT_TRUE(boxZone->IsVisible(false));
    EXPECT_TRUE(search->OnZoneClick(boxZone, nullptr));
    EXPECT_EQ(GetSceneVar("m_box_opened"), 1);
    // With the apple halved and the box open, both causes of a lock are gone, so no group may
    // still be locked.
    for (const HOGroup& group : search->GetGroups())
        EXPECT_FALSE(group.locked) << group.name;

    search->EndHOMode();
    EXPECT_EQ(GetGlobalVar("ch1_GarderobHO1_finished"), 1);
    EXPECT_EQ(search->GetStage(), 1);
    EXPECT_EQ(search->GetPendingScene(), "Entrance");
}

} // namespace

namespace {

// Whether a highlight whose use has been recorded comes back on the next
// visit: the ways out that are taken once are not highlighted again, the
// ones that lead on to more to do are.
TEST_F(Ch1Scenes, UsedHighlightsReturnOnlyWhereTheSceneAsksForThem)
{
    // Room1 keeps zone_goto_Office hidden until this flag is set, so its row in the table needs
    // it.
    SetGlobalVar("ch1_office_opened", 1);
    struct Case {
        const char* scene;
        const char* node;
        bool returns;
    };
    for (Case c : {Case{"Entrance", "zone_goto_Corridor", false}, Case{"Entrance", "zone_goto_LockBox", true},
                   Case{"Entrance", "zone_goto_GarderobHO", true}, Case{"Room1", "zone_goto_Office", false},
                   Case{"Room1", "zone_goto_Couch", true}, Case{"Office", "zone_goto_Seif1", true},
                   Case{"Office", "zone_gomg_PaperCracked", true}, Case{"RoomDoor", "zone_goto_HouseDoor", false},
                   Case{"RoomDoor", "zone_goto_Cupboard", false}, Case{"Couch", "zone_magazines", false},
                   Case{"Bath", "zone_cep", false}, Case{"Bathroom", "zone_goto_Bath", true}}) {
        // The scene is selected first so that the variable is written for the scene about to open.
        SelectScene(c.scene, 1);
        SetSceneVar((std::string(c.node) + "_highlight").c_str(), -1);
        ASSERT_NE(Open(c.scene, {c.node}), nullptr) << c.scene;
        // Shows that the highlight exists while unused. Without this, a row expecting false would
        // also pass for a node the scene does not highlight at all.
        EXPECT_TRUE(Highlighted(c.node)) << c.scene << " " << c.node;
        Leave();
        SelectScene(c.scene, 1);
        SetSceneVar((std::string(c.node) + "_highlight").c_str(), 1);
        ASSERT_NE(Open(c.scene, {c.node}), nullptr) << c.scene;
        EXPECT_EQ(Highlighted(c.node), c.returns) << c.scene << " " << c.node;
        Leave();
    }
}

} // namespace
