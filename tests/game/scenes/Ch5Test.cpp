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

// Each scene is opened with an empty node list, so every script here has to start up without
// finding the nodes it normally drives.
TEST_F(Ch5, EverySceneOfTheChapterIsMadeWithItsScript)
{
    EXPECT_NE(Open<qhAdvCh5_Hall>("Hall", {}), nullptr);
    EXPECT_NE(Open<qhAdvCh5_Entrance>("Entrance", {}), nullptr);
    EXPECT_NE(Open<qhAdvCh5_Corridor>("Corridor", {}), nullptr);
    EXPECT_NE(Open<qhAdvCh5_Bathroom>("Bathroom", {}), nullptr);
    EXPECT_NE(Open<qhAdvCh5_Exposition>("Exposition", {}), nullptr);
    EXPECT_NE(Open<qhAdvCh5_ExpositionLeft>("ExpositionLeft", {}), nullptr);
    // Scene names do not always follow the class names: this one has a small z, and the storage
    // search is opened simply as Storage.
    EXPECT_NE(Open<qhAdvCh5_BoardZoom>("Boardzoom", {}), nullptr);
    EXPECT_NE(Open<qhAdvCh5_StorageHO>("Storage", {}), nullptr);
    EXPECT_NE(Open<qhAdvCh5_TableHO>("TableHO", {}), nullptr);
    EXPECT_NE(Open<qhAdvCh5_Office>("Office", {}), nullptr);
}

const std::vector<std::string> kHall = {"zone_goto_TableHO", "item_ch5colors"};

TEST_F(Ch5, HallOpensTheTableSearchUntilItIsFinished)
{
    auto* hall = Open<qhAdvCh5_Hall>("Hall", kHall);
    ASSERT_NE(hall, nullptr);
    // Opening the hall unlocks its table search, while clue 0 waits for the separate Activate call
    // below.
    EXPECT_EQ(GetGlobalVar("ch5_TableHO1_unloked"), 1);
    EXPECT_TRUE(Shown("zone_goto_TableHO"));
    EXPECT_TRUE(Highlighted("zone_goto_TableHO"));
    EXPECT_EQ(Tutorials(), std::vector<std::string>{"dialog_ch5_0"});
    hall->Activate();
    EXPECT_EQ(Clue(0), ClueActive);

    Open("Hall", kHall); // no second greeting
    EXPECT_TRUE(Tutorials().empty());
    // The flag stands in for a search that was played to its end; the hall reads it on the next
    // Open.
    SetGlobalVar("ch5_TableHO1_finished", 1);
    Open("Hall", kHall);
    EXPECT_FALSE(Shown("zone_goto_TableHO"));
}

// Whichever of the two items comes second completes clue 5. With the brush already found, picking
// up the paints does it at once; with the paints first, the hall notices the brush flag when it is
// next opened.
TEST_F(Ch5, PaintsAndBrushTogetherCompleteTheirClue)
{
    struct Case {
        bool brushFirst; // the table search was finished before the paints were picked up
    };
    for (Case c : {Case{true}, Case{false}}) {
        // Clues and both flags carry over between passes, so they are cleared or the second case
        // would start with the clue already done.
        ResetClues();
        SetGlobalVar("ch5_brush_finded", -1);
        SetGlobalVar("ch5_colors_finded", -1);
        if (c.brushFirst)
            SetGlobalVar("ch5_brush_finded", 1);
        Open("Hall", kHall);
        scene->PickUpItem(Node("item_ch5colors"));
        EXPECT_EQ(GetGlobalVar("ch5_colors_finded"), 1);
        // One comparison covers both cases: the clue must be done when the brush came first and
        // must not be done otherwise.
        EXPECT_EQ(Clue(5) == ClueDoneBeforeActive, c.brushFirst) << c.brushFirst;
        if (!c.brushFirst) {
            SetGlobalVar("ch5_brush_finded", 1);
            Open("Hall", kHall);
            // The clue ends as done before active because nothing in this test activated it; in
            // the game scenes below a cleaner's greeting does that.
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
    // The greeting is delayed. Right after opening, input is blocked and no dialogue is queued;
    // after 1.05 s the dialogue is there, the stage is 0 and clues 2 to 5 are active.
    EXPECT_TRUE(scene->IsInputBlocked());
    EXPECT_TRUE(Tutorials().empty());
    Run(1.05f);
    EXPECT_EQ(Tutorials(), std::vector<std::string>{"dialog_ch5_1"});
    EXPECT_EQ(scene->GetStage(), 0);
    for (int clue : {2, 3, 4, 5})
        EXPECT_EQ(Clue(clue), ClueActive) << clue;

    Open("Entrance", kEntrance);
    // This wait is longer than the one that brought the greeting, so an empty list means it was
    // not repeated rather than not yet due.
    Run(1.5f);
    EXPECT_TRUE(Tutorials().empty());
    EXPECT_FALSE(Shown("bg_cleaner_big"));
    EXPECT_TRUE(Shown("bg_cleaner_small"));
}

TEST_F(Ch5, EntranceShowsTheStandTheDoorAndTheMaskFromTheFlags)
{
    // Two weapons are placed and the others left out, so the table below checks shown and hidden
    // nodes in one visit. The opened door hides bg_closeright, and the broken mask stays until
    // ch5_Mask_Painted is set.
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

const std::vector<std::string> kCorridor = {
    "zone_goto_Office", "bg_closeright", "bg_masck_crash", "zone_gomg_MuseumCorridor", "zone_gomini_Boardzoom",
    "bg_mask",          "bg_knife",      "bg_spear",       "bg_axe",                   "bg_arch",
    "bg_cleaner_big",   "zone_cleaner",  "zone_goto_Storage"};

// Puts the variables in the state the stand leaves after its fifth weapon, without opening the
// stand. The slot flags and the completion flag are separate, so both are set. The clue that the
// stand itself completes is not touched.
void PlaceAllWeapons()
{
    for (const qhAdvCh5_BoardZoom::Slot& slot : qhAdvCh5_BoardZoom::kSlots)
        SetGlobalVar(slot.flag, 1);
    SetGlobalVar("ch5_stand_complete", 1);
}

TEST_F(Ch5, CorridorOfficeDoorOpensOnlyWithTheKey)
{
    Open("Corridor", kCorridor);
    EXPECT_FALSE(Shown("zone_goto_Office"));
    EXPECT_TRUE(Shown("bg_closeright"));
    EXPECT_TRUE(Click("zone_goto_Office")); // the remark, not the exit
    EXPECT_TRUE(Remarked("$ID_CH5_Entrance_Door"));
    EXPECT_EQ(Switch(), "");
    // The corridor does not treat this item as a key, so the result of the click is left unchecked
    // and only the door flag matters.
    Click("zone_goto_Office", Held("ch5axe")); // another item: the base's
    EXPECT_LE(GetGlobalVar("ch5_door_opened"), 0);
    // The refused item is put away so that the key can be held next.
    scene->ReleaseHeldItem(true);

    EXPECT_TRUE(Click("zone_goto_Office", Held("ch5key")));
    EXPECT_EQ(GetGlobalVar("ch5_door_opened"), 1);
    EXPECT_TRUE(Shown("zone_goto_Office"));
    EXPECT_EQ(Node("zone_goto_Office")->GetTag(), 12);
    EXPECT_EQ(Clue(0), ClueActiveDone);
    EXPECT_EQ(scene->GetHeldNode(), nullptr);

    Open("Corridor", kCorridor);
    EXPECT_FALSE(Shown("bg_closeright"));
    EXPECT_EQ(Node("zone_goto_Office")->GetTag(), 12);
    // The click that brought only a remark at the start now leads to the office.
    EXPECT_TRUE(Click("zone_goto_Office"));
    EXPECT_EQ(Switch(), "Office");
}

TEST_F(Ch5, CorridorCleanerRepeatsHerRequestOncePerRun)
{
    Open("Corridor", kCorridor);
    EXPECT_TRUE(Click("zone_cleaner"));
    EXPECT_EQ(Tutorials(), std::vector<std::string>{"dialog_ch5_2"});
    EXPECT_EQ(scene->GetStage(), 0);
    Open("Corridor", kCorridor);
    // The second click is still handled but queues no dialogue, although the scene was opened
    // anew: the memory of the request outlives the visit.
    EXPECT_TRUE(Click("zone_cleaner"));
    EXPECT_TRUE(Tutorials().empty());
}

// The stand completed on the zoom: the corridor's cleaner tells about the
// key at once, and gives it at the next activation, also where the locked
// door showed the key's place in the bar before.
TEST_F(Ch5, CorridorHandsTheKeyOverOnceTheStandIsComplete)
{
    // The cases differ in when the corridor learns that the stand is complete, and in whether the
    // locked door was clicked before.
    struct Case {
        const char* how;
        bool onLoad; // else the zoom closes over the corridor
        bool doorTried;
    };
    for (Case c : {Case{"load", true, false}, Case{"resume", false, false}, Case{"door tried first", true, true}}) {
        Leave();
        // SetSceneVar writes to the selected scene, so the corridor is selected before its stage
        // is cleared. The flags and the key would otherwise carry over from the previous pass.
        SelectScene("Corridor", 5);
        SetSceneVar("$m_stage", -1);
        for (const qhAdvCh5_BoardZoom::Slot& slot : qhAdvCh5_BoardZoom::kSlots)
            SetGlobalVar(slot.flag, -1);
        SetGlobalVar("ch5_stand_complete", -1);
        qhInventory::Instance()->RemoveItemByName("ch5key");
        if (c.doorTried) {
            Open("Corridor", kCorridor);
            EXPECT_TRUE(Click("zone_goto_Office")) << c.how;
            // Trying the door leaves an inventory entry for the key with a count of 0. The later
            // handover has to raise that count to 1, so the mere presence of an entry must not be
            // taken for owning the key.
            ASSERT_NE(qhInventory::Instance()->FindEntry("ch5key"), nullptr) << c.how;
            EXPECT_EQ(Items("ch5key"), 0) << c.how;
            Leave();
        }
        if (c.onLoad)
            PlaceAllWeapons();
        Open("Corridor", kCorridor);
        // In this case the flags change while the corridor is already open, as when the zoom
        // closes over it, and Resume has to pick them up.
        if (!c.onLoad) {
            EXPECT_TRUE(Shown("zone_gomini_Boardzoom")) << c.how;
            EXPECT_FALSE(Shown("bg_spear")) << c.how;
            PlaceAllWeapons();
            scene->Resume();
        }
        // The handover takes two steps. Noticing the complete stand moves the stage to 1 and
        // queues the dialogue; the next Activate moves it to 2 and gives the key.
        EXPECT_EQ(scene->GetStage(), 1) << c.how;
        EXPECT_EQ(Tutorials(), std::vector<std::string>{"dialog_ch5_3"}) << c.how;
        EXPECT_EQ(Items("ch5key"), 0) << c.how; // not with the dialogue
        EXPECT_FALSE(Shown("zone_gomini_Boardzoom")) << c.how;
        for (const qhAdvCh5_BoardZoom::Slot& slot : qhAdvCh5_BoardZoom::kSlots)
            EXPECT_TRUE(Shown(slot.node)) << c.how << " " << slot.node;
        // A click on the cleaner between the two steps must not disturb them: there is still
        // exactly one key after Activate.
        EXPECT_TRUE(Click("zone_cleaner")) << c.how;
        scene->Activate();
        EXPECT_EQ(scene->GetStage(), 2) << c.how;
        EXPECT_EQ(Items("ch5key"), 1) << c.how;
        // The corridor finishes clues 1 and 2 here, while the bathroom's handover is checked on
        // clues 0 and 2.
        EXPECT_EQ(Clue(1), ClueActiveDone) << c.how;
        EXPECT_EQ(Clue(2), ClueActiveDone) << c.how;
        Open("Corridor", kCorridor);
        EXPECT_FALSE(Shown("bg_cleaner_big")) << c.how;
    }
}

TEST_F(Ch5, CorridorStorageDoorStaysUntilBothSearchesAreDone)
{
    struct Case {
        bool secondUnlocked, firstDone, secondDone, shown;
    };
    // The door goes away once the first search is done, comes back when the second is unlocked,
    // and goes for good when that one is finished too. The third row is the case a check of the
    // first search alone would get wrong.
    const Case cases[] = {
        {false, false, false, true},
        {false, true, false, false},
        {true, true, false, true},
        {true, true, true, false},
    };
    for (const Case& c : cases) {
        // All three flags are written for each row, with -1 for false, so no row depends on the
        // one before.
        SetGlobalVar("ch1_StorageHO2_unloked", c.secondUnlocked ? 1 : -1);
        SetGlobalVar("ch1_StorageHO1_finished", c.firstDone ? 1 : -1);
        SetGlobalVar("ch1_StorageHO2_finished", c.secondDone ? 1 : -1);
        Open("Corridor", kCorridor);
        EXPECT_EQ(GetGlobalVar("ch1_StorageHO1_unloked"), 1);
        EXPECT_EQ(Shown("zone_goto_Storage"), c.shown) << c.secondUnlocked << c.firstDone << c.secondDone;
    }
}

TEST_F(Ch5, CorridorMaskMinigameUntilTheMaskIsPainted)
{
    Open("Corridor", kCorridor);
    EXPECT_TRUE(Shown("zone_gomg_MuseumCorridor"));
    EXPECT_TRUE(Highlighted("zone_gomg_MuseumCorridor"));
    EXPECT_TRUE(Click("zone_gomg_MuseumCorridor"));
    EXPECT_EQ(Switch(), "MuseumCorridor");
    // The flag replaces playing the minigame; the corridor reads it on the next Open and removes
    // both the zone and the broken mask.
    SetGlobalVar("ch5_Mask_Painted", 1); // the minigame won
    Open("Corridor", kCorridor);
    EXPECT_FALSE(Shown("zone_gomg_MuseumCorridor"));
    EXPECT_FALSE(Shown("bg_masck_crash"));
}

const std::vector<std::string> kBathroom = {"zone_cleaner"};

TEST_F(Ch5, BathroomCleanerAnswersByHerStage)
{
    struct Case {
        int stage;
        const char* dialogue; // "" for none
        int after;
    };
    // A click moves the cleaner on only from -1 to 0. Stages 0 and 1 repeat their dialogue and
    // stay, and at stage 2 she has nothing more to say.
    const Case cases[] = {
        {-1, "dialog_ch5_1", 0},
        {0, "dialog_ch5_2", 0},
        {1, "dialog_ch5_3", 1},
        {2, "", 2},
    };
    PlaceAllWeapons(); // stage 1 stays 1
    for (const Case& c : cases) {
        // Taking the spear away keeps stages -1 and 0 from advancing to 1 when the scene opens.
        // The completion flag stays 1 all the while, so that flag alone must not be enough to move
        // her on.
        if (c.stage != 1)
            SetGlobalVar("ch5_bspear", c.stage < 1 ? -1 : 1);
        Leave();
        SelectScene("Bathroom", 5);
        SetSceneVar("$m_stage", c.stage);
        Open("Bathroom", kBathroom);
        EXPECT_TRUE(Click("zone_cleaner")) << c.stage;
        const std::vector<std::string> expected = *c.dialogue ? std::vector<std::string>{c.dialogue}
                                                              : std::vector<std::string>{};
        EXPECT_EQ(Tutorials(), expected) << c.stage;
        EXPECT_EQ(scene->GetStage(), c.after) << c.stage;
        // The spear goes back so that the stage 1 row finds a full stand.
        SetGlobalVar("ch5_bspear", 1);
    }
}

TEST_F(Ch5, BathroomGivesTheKeyWhenTheStandIsComplete)
{
    Open("Bathroom", kBathroom);
    // With the stand incomplete, Activate starts the four clues and gives no key.
    scene->Activate();
    for (int clue : {2, 3, 4, 5})
        EXPECT_EQ(Clue(clue), ClueActive) << clue;
    EXPECT_EQ(Items("ch5key"), 0);
    PlaceAllWeapons();
    Open("Bathroom", kBathroom);
    // Opening with the full stand moves the stage to 1, and the Activate after it hands over the
    // key and finishes the clues.
    EXPECT_EQ(scene->GetStage(), 1);
    scene->Activate();
    EXPECT_EQ(scene->GetStage(), 2);
    EXPECT_EQ(Items("ch5key"), 1);
    EXPECT_EQ(Clue(0), ClueActiveDone);
    EXPECT_EQ(Clue(2), ClueActiveDone);
}

// Both cleaners can give the key; a second one never lands in the bar, nor
// does one after the door was opened with the first.
TEST_F(Ch5, TheOfficeKeyIsHandedOverOnce)
{
    struct Case {
        const char* first;
        const char* second;
        bool doorOpenedBetween;
    };
    const Case cases[] = {
        {"Corridor", "Bathroom", false},
        {"Bathroom", "Corridor", false},
        {"Corridor", "Bathroom", true},
    };
    PlaceAllWeapons();
    for (const Case& c : cases) {
        Leave();
        // Each room keeps its own stage variable, so both are selected and cleared in turn. The
        // door flag and the key are shared between them.
        for (const char* name : {"Corridor", "Bathroom"}) {
            SelectScene(name, 5);
            SetSceneVar("$m_stage", -1);
        }
        SetGlobalVar("ch5_door_opened", -1);
        qhInventory::Instance()->RemoveItemByName("ch5key");
        for (const char* name : {c.first, c.second}) {
            Open(name, std::string(name) == "Corridor" ? kCorridor : kBathroom);
            // The second cleaner also reaches stage 1 and then 2 after the first has given the
            // key. Her stages run as usual; it is the extra key that must not appear.
            ASSERT_EQ(scene->GetStage(), 1) << name;
            scene->Activate();
            EXPECT_EQ(scene->GetStage(), 2) << name;
            // This compares pointers, not text. It works because the loop copies the pointer from
            // c.first and the two rooms of a case have different names.
            if (name == c.first && c.doorOpenedBetween) {
                Open("Corridor", kCorridor);
                // The key comes from the bar and is used up on the door, so its count drops to 0.
                // The second cleaner therefore cannot rely on the bar to see that a key was given
                // and has to take the opened door into account.
                EXPECT_TRUE(Click("zone_goto_Office", FromBar("ch5key")));
                EXPECT_EQ(GetGlobalVar("ch5_door_opened"), 1);
                EXPECT_EQ(Items("ch5key"), 0);
            }
        }
        EXPECT_EQ(Items("ch5key"), c.doorOpenedBetween ? 0 : 1) << c.first << " then " << c.second;
    }
}

const std::vector<std::string> kStand = {"zone_mask", "zone_knife", "zone_spear", "zone_axe",  "zone_arch",
                                         "bg_mask",   "bg_knife",   "bg_spear",   "bg_axe",    "bg_arch",
                                         "zone_frame"};

TEST_F(Ch5, StandTakesEachWeaponOnlyOnItsOwnSlot)
{
    struct Case {
        const char* zone;
        const char* held; // nullptr: the hand is empty
        bool used;        // the click is the stand's
        const char* placed;
        const char* says;
    };
    // The rows run in order on one stand and build on each other: the fourth places the knife, and
    // the two after it expect the slot to be filled. A false in the third field means the stand
    // leaves the click to others.
    const Case cases[] = {
        {"zone_spear", "ch5knife", false, nullptr, nullptr}, // the right item on the wrong slot
        {"zone_frame", "ch5axe", false, nullptr, nullptr},
        {"zone_knife", nullptr, true, nullptr, "$ID_CH5_Stand_knife"},
        {"zone_knife", "ch5knife", true, "ch5_bknife", nullptr},
        {"zone_knife", "ch5knife", false, nullptr, nullptr}, // a second knife finds the slot filled
        {"zone_knife", nullptr, true, nullptr, "$ID_CH5_Stand_completed"},
        {"zone_mask", nullptr, true, nullptr, "$ID_CH5_Stand_mask"},
    };
    Open("Boardzoom", kStand);
    for (const qhAdvCh5_BoardZoom::Slot& slot : qhAdvCh5_BoardZoom::kSlots) {
        EXPECT_FALSE(Shown(slot.node)) << slot.node;
        // The tag follows the slot: 1 while it is free, 0 once its weapon is in place, also after
        // the scene is opened again.
        EXPECT_EQ(Node(slot.zone)->GetTag(), 1) << slot.zone;
    }
    for (const Case& c : cases) {
        EXPECT_EQ(Click(c.zone, c.held ? Held(c.held) : nullptr), c.used) << c.zone << " " << (c.held ? c.held : "");
        if (c.placed) {
            EXPECT_EQ(GetGlobalVar(c.placed), 1) << c.zone;
            EXPECT_EQ(scene->GetHeldNode(), nullptr) << c.zone;
        }
        if (c.says) {
            EXPECT_TRUE(Said(c.says)) << c.says;
        }
        // A refused item stays in hand and would spoil the next row, so it is put away. After a
        // successful placement the hand is already empty.
        if (scene->GetHeldNode())
            scene->ReleaseHeldItem(true);
    }
    EXPECT_TRUE(Shown("bg_knife"));
    EXPECT_EQ(Node("zone_knife")->GetTag(), 0);
    // The refused clicks must have left no trace: no other weapon counts as placed and the stand
    // is not complete.
    for (const char* flag : {"ch5_bmask", "ch5_bspear", "ch5_baxe", "ch5_barch", "ch5_stand_complete"})
        EXPECT_LE(GetGlobalVar(flag), 0) << flag;

    Open("Boardzoom", kStand);
    EXPECT_TRUE(Shown("bg_knife"));
    EXPECT_EQ(Node("zone_knife")->GetTag(), 0);
    EXPECT_EQ(Node("zone_mask")->GetTag(), 1);
}

TEST_F(Ch5, FifthWeaponInAnyOrderCompletesTheStand)
{
    // The two orders are exact reverses, so completion cannot hang on one particular weapon being
    // last.
    const char* orders[][5] = {{"mask", "knife", "spear", "axe", "arch"}, {"arch", "axe", "spear", "knife", "mask"}};
    for (const auto& order : orders) {
        for (const qhAdvCh5_BoardZoom::Slot& slot : qhAdvCh5_BoardZoom::kSlots)
            SetGlobalVar(slot.flag, -1);
        SetGlobalVar("ch5_stand_complete", -1);
        ResetClues();
        Open("Boardzoom", kStand);
        for (int i = 0; i < 5; ++i) {
            // Checked before each click, so the flag must still be unset with none to four weapons
            // placed and may change only with the fifth.
            EXPECT_LE(GetGlobalVar("ch5_stand_complete"), 0) << order[0] << i;
            const std::string weapon = order[i];
            EXPECT_TRUE(Click(("zone_" + weapon).c_str(), Held(("ch5" + weapon).c_str())));
        }
        EXPECT_EQ(GetGlobalVar("ch5_stand_complete"), 1) << order[0];
        EXPECT_EQ(Clue(3), ClueDoneBeforeActive) << order[0];
    }
}

const std::vector<std::string> kExposition = {"bg_axe", "zone_axe", "zone_vigvam", "zone_gomg_PuzzleCircle"};
const std::vector<std::string> kExpositionLeft = {"zone_gomg_MuseumEntrance"};

// The pliers come from the left room's minigame, which lights up once the
// player has tried the wired axe; the axe then goes to the stand.
TEST_F(Ch5, AxeTriedLightsTheEntranceModelAndThePliersFreeIt)
{
    // Opening the entrance normally sets this flag; here it is set by hand because the test begins
    // in the exhibition.
    SetGlobalVar("ch1_StorageHO1_highlight", 1);
    Open("Exposition", kExposition);
    EXPECT_TRUE(Highlighted("zone_axe"));
    EXPECT_EQ(Clue(6), ClueActive);
    EXPECT_EQ(Clue(7), ClueActive);
    Open("ExpositionLeft", kExpositionLeft);
    // The model stays unlit until the axe has been tried, and that empty-handed click below is
    // what sets ch5_entrance_mg_highlight.
    EXPECT_FALSE(Highlighted("zone_gomg_MuseumEntrance"));

    Open("Exposition", kExposition);
    EXPECT_TRUE(Click("zone_axe"));
    EXPECT_TRUE(Remarked("$ID_CH5_Exposition_Axe"));
    EXPECT_EQ(GetGlobalVar("ch5_entrance_mg_highlight"), 1);
    EXPECT_EQ(Clue(8), ClueActive);
    // A wrong item must leave the axe where it is. The knife is then put away, and time runs
    // before the next scene is opened.
    Click("zone_axe", Held("ch5knife")); // not the pliers
    EXPECT_LE(GetSceneVar("m_axe_off"), 0);
    scene->ReleaseHeldItem(true);
    Run(1.0f); // the knife back in the bar

    Open("ExpositionLeft", kExpositionLeft);
    EXPECT_TRUE(Highlighted("zone_gomg_MuseumEntrance"));
    EXPECT_TRUE(Click("zone_gomg_MuseumEntrance"));
    EXPECT_EQ(Switch(), "MuseumEntrance");
    // Winning is imitated in two parts, the flag the left room reads and the pliers in the bar,
    // since the minigame itself is not played here.
    SetGlobalVar("ch5_MuseumEntrance", 1); // the minigame won: it gives the pliers
    AddToBar("ch5pilers");
    Open("ExpositionLeft", kExpositionLeft);
    EXPECT_FALSE(Shown("zone_gomg_MuseumEntrance"));
    EXPECT_FALSE(Highlighted("zone_gomg_MuseumEntrance"));

    Open("Exposition", kExposition);
    // The pliers are taken from the bar so that the test can see them used up. In the same click
    // m_axe_off is set and the axe becomes an inventory item.
    EXPECT_TRUE(Click("zone_axe", FromBar("ch5pilers")));
    EXPECT_EQ(GetSceneVar("m_axe_off"), 1);
    EXPECT_FALSE(Shown("zone_axe"));
    EXPECT_EQ(Items("ch5pilers"), 0);
    EXPECT_EQ(Items("ch5axe"), 1);
    EXPECT_EQ(Clue(6), ClueActiveDone);
    Open("Exposition", kExposition);
    EXPECT_FALSE(Shown("bg_axe"));
    EXPECT_FALSE(Highlighted("zone_axe"));

    // The axe passes between scenes through the bar: placing it on the stand takes its count from
    // 1 to 0 and sets ch5_baxe.
    Open("Boardzoom", kStand);
    EXPECT_TRUE(Click("zone_axe", FromBar("ch5axe")));
    EXPECT_EQ(GetGlobalVar("ch5_baxe"), 1);
    EXPECT_EQ(Items("ch5axe"), 0);
}

TEST_F(Ch5, WigwamPuzzleStaysOpenUntilWon)
{
    Open("Exposition", kExposition);
    EXPECT_TRUE(Highlighted("zone_gomg_PuzzleCircle"));
    // The wigwam itself only gives a remark; the puzzle has its own zone, and that is the one that
    // switches scenes.
    EXPECT_TRUE(Click("zone_vigvam"));
    EXPECT_TRUE(Remarked("$ID_CH5_Exposition_Vigvam"));
    EXPECT_TRUE(Click("zone_gomg_PuzzleCircle"));
    EXPECT_EQ(Switch(), "PuzzleCircle");
    // As with the other minigames, the flag alone imitates the win, and the room drops both the
    // zone and its highlight on the next Open.
    SetGlobalVar("ch5_Vigvam_complete", 1); // the minigame won: it gives the knife
    Open("Exposition", kExposition);
    EXPECT_FALSE(Shown("zone_gomg_PuzzleCircle"));
    EXPECT_FALSE(Highlighted("zone_gomg_PuzzleCircle"));
}

} // namespace
