// Chapter 5 scenes driven on scene panels laid out here: the hall and its
// table search, the cleaner's story and the office key, the weapon stand,
// the exhibition rooms and the minigames they open.
#include "tests/game/scenes/Ch5World.h"

#include "engine/scene/TransformNode.h"
#include "game/adventure/qhAdventure.h"
#include "game/scenes/SceneScript.h"
#include "game/scenes/ch5/Ch5Scenes.h"

#include <string>
#include <vector>

using namespace script;

namespace {

using Ch5 = Ch5World;

const std::vector<std::string> kHall = {"zone_goto_TableHO", "item_ch5colors"};

TEST_F(Ch5, HallOpensTheTableSearchUntilItIsFinished)
{
    auto* hall = Open<qhAdvCh5_Hall>("Hall", kHall);
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(GetGlobalVar("ch5_TableHO1_unloked"), 1);
    EXPECT_TRUE(Shown("zone_goto_TableHO"));
    EXPECT_TRUE(Highlighted("zone_goto_TableHO"));
    EXPECT_EQ(Tutorials(), std::vector<std::string>{"dialog_ch5_0"});
    hall->Activate();
    EXPECT_EQ(Clue(0), ClueActive);

    Open("Hall", kHall); // no second greeting
    EXPECT_TRUE(Tutorials().empty());
    SetGlobalVar("ch5_TableHO1_finished", 1);
    Open("Hall", kHall);
    EXPECT_FALSE(Shown("zone_goto_TableHO"));
}

TEST_F(Ch5, PaintsAndBrushTogetherCompleteTheirClue)
{
    struct Case {
        bool brushFirst; // the table search was finished before the paints were picked up
    };
    for (Case c : {Case{true}, Case{false}}) {
        ResetClues();
        SetGlobalVar("ch5_brush_finded", -1);
        SetGlobalVar("ch5_colors_finded", -1);
        if (c.brushFirst)
            SetGlobalVar("ch5_brush_finded", 1);
        Open("Hall", kHall);
        scene->PickUpItem(Node("item_ch5colors"));
        EXPECT_EQ(GetGlobalVar("ch5_colors_finded"), 1);
        EXPECT_EQ(Clue(5) == ClueDoneBeforeActive, c.brushFirst) << c.brushFirst;
        if (!c.brushFirst) {
            SetGlobalVar("ch5_brush_finded", 1);
            Open("Hall", kHall);
            EXPECT_EQ(Clue(5), ClueDoneBeforeActive);
        }
    }
}

const std::vector<std::string> kEntrance = {"bg_closeright", "bg_masck_crash", "bg_mask",          "bg_knife",
                                            "bg_spear",      "bg_axe",         "bg_arch",          "bg_cleaner_big",
                                            "bg_cleaner_small"};

TEST_F(Ch5, EntranceCleanerGreetsOnceAfterAMoment)
{
    Open("Entrance", kEntrance);
    EXPECT_EQ(GetGlobalVar("ch1_StorageHO1_highlight"), 1);
    EXPECT_TRUE(Shown("bg_cleaner_big"));
    EXPECT_FALSE(Shown("bg_cleaner_small"));
    EXPECT_TRUE(scene->IsInputBlocked());
    EXPECT_TRUE(Tutorials().empty());
    Run(1.05f);
    EXPECT_EQ(Tutorials(), std::vector<std::string>{"dialog_ch5_1"});
    EXPECT_EQ(scene->GetStage(), 0);
    for (int clue : {2, 3, 4, 5})
        EXPECT_EQ(Clue(clue), ClueActive) << clue;

    Open("Entrance", kEntrance);
    Run(1.5f);
    EXPECT_TRUE(Tutorials().empty());
    EXPECT_FALSE(Shown("bg_cleaner_big"));
    EXPECT_TRUE(Shown("bg_cleaner_small"));
}

TEST_F(Ch5, EntranceShowsTheStandTheDoorAndTheMaskFromTheFlags)
{
    SetGlobalVar("ch5_bknife", 1);
    SetGlobalVar("ch5_barch", 1);
    SetGlobalVar("ch5_door_opened", 1);
    Open("Entrance", kEntrance);
    const std::vector<std::pair<const char*, bool>> expected = {
        {"bg_closeright", false}, {"bg_masck_crash", true}, {"bg_mask", false}, {"bg_knife", true},
        {"bg_spear", false},      {"bg_axe", false},        {"bg_arch", true}};
    for (const auto& [node, shown] : expected)
        EXPECT_EQ(Shown(node), shown) << node;
    SetGlobalVar("ch5_Mask_Painted", 1);
    Open("Entrance", kEntrance);
    EXPECT_FALSE(Shown("bg_masck_crash"));
}

} // namespace
