// Chapter 6 scenes on scene panels laid out here: the three searches and
// their rewards, the mine and its puzzle, the entrance hall and the temple
// that ends the story.
#include "Ch6World.h"

#include "engine/scene/TransformNode.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelManager.h"
#include "game/scenes/SceneScript.h"
#include "game/scenes/ch6/Ch6Scenes.h"
#include "game/scenes/ch7/Ch7Scenes.h"

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace script;

namespace {

// The fixture for the searches, the mine, the hall and the temple. Its helpers read the fixture's
// current scene at the moment of the call, so after another Open they answer for the newly opened
// scene.
struct Ch6Search : Ch6World {
    // Looks a search group up by its exact name and gives null when the search has none. That null
    // is an answer the tests rely on: a group of the other search must not be there.
    const HOGroup* Group(const char* name) const
    {
        for (const HOGroup& group : scene->GetGroups())
            if (group.name == name)
                return &group;
        return nullptr;
    }
    // Takes the node list by value, so the caller's list stays as it was, and appends numbered
    // labels from 0. With "label_" and 3 it adds label_0, label_1 and label_2; a count of 0 adds
    // nothing.
    static std::vector<std::string> WithLabels(std::vector<std::string> nodes, const char* prefix, int count)
    {
        for (int i = 0; i < count; ++i)
            nodes.push_back(prefix + std::to_string(i));
        return nodes;
    }
};

// One layout serves both searches of the table, so the objects and labels of the two stand side by
// side: six labels for the first, one for the second. It comes to 31 nodes, and the scene itself
// has to pick the ones its stage needs.
std::vector<std::string> TableNodes()
{
    std::vector<std::string> nodes = {"tooth",      "candle",      "helmet",      "cup",         "log_1",
                                      "log_2",      "bg_skull",    "bg_wire-cutters", "bg_lighter", "bg_cnd_fire",
                                      "zone_skull", "zone_pliers", "zone_lighter", "zone_candle", "zone_helmet"};
    // Each feather takes three nodes: for 0 these are bg_feather_hidden0, bg_feather_0 and
    // zone_feather0.
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        for (const std::string& node : {"bg_feather_hidden" + n, "bg_feather_" + n, "zone_feather" + n})
            nodes.push_back(node);
    }
    return Ch6Search::WithLabels(Ch6Search::WithLabels(nodes, "label_ho1_", 6), "label_ho2_", 1);
}

// Takes three scenes through the life of a first search: opened without its flag, opened with it,
// ended, and opened again. The cases share one world, which works because each has its own scene,
// flags and reward.
TEST_F(Ch6Search, EverySearchWaitsForItsFlagAndEndsWithItsReward)
{
    struct Case {
        const char* scene;
        std::vector<std::string> nodes;
        const char* flag;
        const char* listed;
        const char* reward;
        const char* finished;
        const char* back;
    };
    const Case cases[] = {
        {"TableHO", TableNodes(), "ch6_TableHO1_unloked", "tooth", "ch6probirka_yellow", "ch6_TableHO1_finished",
         "Prison"},
        {"TubeRightHO", WithLabels({"flask", "cup", "comb"}, "label_", 3), "ch6_TubeRightHO1_unloked", "flask",
         "ch6bottle_empty", "ch6_TubeRightHO1_finished", "Intersection"},
        {"MineHO", WithLabels({"faucet", "cup", "dynamite stick_1"}, "label_ho1_", 3), "ch6_MineHO1_unloked",
         "faucet", "ch6valve", "ch6_MineHO1_finished", "Mine"},
    };
    for (const Case& c : cases) {
        qhAdventure* search = Open(c.scene, c.nodes);
        EXPECT_EQ(search->GetStage(), 0) << c.scene;
        EXPECT_FALSE(search->IsHOMode()) << c.scene; // picked, not started
        // Set between two openings because the scene decides on load whether to start the search;
        // the panel opened before the flag stays out of search mode.
        SetGlobalVar(c.flag, 1);
        search = Open(c.scene, c.nodes);
        ASSERT_TRUE(search->IsHOMode()) << c.scene;
        EXPECT_NE(Group(c.listed), nullptr) << c.scene;
        // The objects of the second search are laid out too (log_1 on the table, "dynamite
        // stick_1" in the mine), yet they must not be listed during the first one.
        EXPECT_EQ(Group("log"), nullptr) << c.scene;
        EXPECT_EQ(Group("dynamite stick"), nullptr) << c.scene;
        // Ends the search directly instead of finding every object, so what is tested from here on
        // is the reward, the finished flag, the stage and the way back.
        search->EndHOMode();
        EXPECT_TRUE(Given(c.reward)) << c.scene;
        EXPECT_EQ(GetGlobalVar(c.finished), 1) << c.scene;
        EXPECT_EQ(search->GetStage(), 1) << c.scene;
        EXPECT_EQ(search->GetPendingScene(), c.back) << c.scene;
        // The unlocking flag is still 1 here, so only what the end of the search has stored can
        // keep it from starting again.
        search = Open(c.scene, c.nodes);
        EXPECT_FALSE(search->IsHOMode()) << c.scene; // done for good
        Settle();
    }
}

// The same path for the second searches, which begin from stage 1. The stage goes from 1 to 2 when
// the search starts and to 3 when it ends.
TEST_F(Ch6Search, SecondSearchesCountTheirObjectsAndGiveTheirReward)
{
    struct Case {
        const char* scene;
        std::vector<std::string> nodes;
        const char* unlock;
        const char* group;
        const char* reward;
        const char* finished;
        int stageAfter;
        const char* back;
    };
    const Case cases[] = {
        {"TableHO", TableNodes(), "ch6_TableHO2_unloked", "log", "ch6wood", "ch6_TableHO2_finished", 3, "Prison"},
        {"MineHO", WithLabels({"faucet", "dynamite stick_1", "dynamite stick_2"}, "label_ho2_", 1),
         "ch6_MineHO2_unloked", "dynamite stick", "ch6dinamit", "ch6_MineHO2_finished", 3, "Mine"},
    };
    for (const Case& c : cases) {
        SelectScene(c.scene, 6);
        // Stands in for a finished first search. The scene has to be selected before this, since
        // scene variables are written to the selected scene, and the value has to be there before
        // Open reads it.
        SetSceneVar("$m_stage", 1);
        qhAdventure* search = Open(c.scene, c.nodes);
        EXPECT_FALSE(search->IsHOMode()) << c.scene;
        SetGlobalVar(c.unlock, 1);
        search = Open(c.scene, c.nodes);
        ASSERT_TRUE(search->IsHOMode()) << c.scene;
        EXPECT_EQ(search->GetStage(), 2) << c.scene;
        ASSERT_NE(Group(c.group), nullptr) << c.scene;
        // Numbered nodes fall into one group under their common name: log_1 and log_2 become "log"
        // with 2 left to find, and likewise for the two sticks of dynamite.
        EXPECT_EQ(Group(c.group)->left, 2) << c.scene;
        search->EndHOMode();
        EXPECT_TRUE(Given(c.reward)) << c.scene;
        EXPECT_EQ(GetGlobalVar(c.finished), 1) << c.scene;
        EXPECT_EQ(search->GetStage(), c.stageAfter) << c.scene;
        EXPECT_EQ(search->GetPendingScene(), c.back) << c.scene;
        Settle();
    }
}

// Were the stage kept at 2 after the log search ended, a later visit would
// build the search again and its end give "ch6wood" once more.
TEST_F(Ch6Search, LogSearchGivesItsWoodOnceWhateverTheVisitsAfterIt)
{
    SelectScene("TableHO", 6);
    SetSceneVar("$m_stage", 1);
    SetGlobalVar("ch6_TableHO2_unloked", 1);
    qhAdventure* table = Open("TableHO", TableNodes());
    ASSERT_TRUE(table->IsHOMode());
    table->EndHOMode();
    Settle();
    ASSERT_TRUE(Given("ch6wood"));
    EXPECT_EQ(GetGlobalVar("ch6_TableHO2_finished"), 1);
    // The wood burns in the laboratory's fireplace; the player comes back.
    qhInventory::Instance()->RemoveItemByName("ch6wood");
    // Without this check a failed removal would look like a second reward in the loop below.
    ASSERT_FALSE(Given("ch6wood"));
    for (int visit = 0; visit < 2; ++visit) {
        table = Open("TableHO", TableNodes());
        EXPECT_FALSE(table->IsHOMode()) << visit; // nothing to search any more
        // Reached only when the expectation above has failed. Ending the unwanted search then
        // shows whether it would also hand out the wood again.
        if (table->IsHOMode())
            table->EndHOMode();
        Settle();
        EXPECT_FALSE(Given("ch6wood")) << visit;
    }

    // A game saved at stage 2 after the end (as the stage was kept before).
    SelectScene("TableHO", 6);
    // Only the stage is set back. ch6_TableHO2_finished is still 1 from the end above, so the
    // scene meets the mixed state of such a save: stage 2 with the search already done.
    SetSceneVar("$m_stage", 2);
    table = Open("TableHO", TableNodes());
    EXPECT_FALSE(table->IsHOMode());
    if (table->IsHOMode())
        table->EndHOMode();
    Settle();
    EXPECT_FALSE(Given("ch6wood"));
}

// Follows the three locked groups through their tools: wire cutters on the skull free the tooth,
// the lighter on the candle frees the candle, and three feathers free the helmet. The steps share
// one hand, so each tool must be used before the next is taken.
TEST_F(Ch6Search, TableToolsOpenTheToothTheCandleAndTheHelmet)
{
    SetGlobalVar("ch6_TableHO1_unloked", 1);
    auto* table = Open<qhAdvCh3_TableHO>("TableHO", TableNodes());
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->IsHOMode());
    for (const char* locked : {"tooth", "candle", "helmet"}) {
        ASSERT_NE(Group(locked), nullptr) << locked;
        EXPECT_TRUE(Group(locked)->locked) << locked;
    }
    EXPECT_EQ(Group("helmet")->hintTargets.size(), 4u);
    EXPECT_FALSE(Shown("bg_cnd_fire"));
    for (const char* zone : {"zone_skull", "zone_pliers", "zone_candle", "zone_lighter", "zone_helmet", "zone_feather2"})
        EXPECT_TRUE(Shown(zone)) << zone; // their groups are on the labels

    EXPECT_TRUE(Click("zone_skull"));
    EXPECT_TRUE(Told("$ID_CH6_TableHO_Scull_click"));
    EXPECT_TRUE(Click("zone_pliers"));
    TransformNode* pliers = table->GetHeldNode();
    ASSERT_NE(pliers, nullptr);
    EXPECT_STREQ(pliers->GetName(), "bg_wire-cutters");
    // Kept to show that using a tool on its zone is not counted as a missed click; the counter
    // must read the same after the skull is cracked.
    const float misses = table->GetMissCounter();
    EXPECT_TRUE(Click("zone_skull", pliers));
    EXPECT_EQ(GetSceneVar("m_skull_cracked"), 1);
    EXPECT_FALSE(Group("tooth")->locked);
    // Unlocking and finding differ: the tooth is found by the same click that cracks the skull,
    // while for the candle only the lock is checked.
    EXPECT_EQ(Group("tooth")->active, 0); // found at once
    EXPECT_FLOAT_EQ(table->GetMissCounter(), misses);
    EXPECT_FALSE(Shown("zone_pliers"));

    table->Update(0.2f); // the hand settles
    EXPECT_TRUE(Click("zone_lighter"));
    EXPECT_TRUE(Click("zone_candle", table->GetHeldNode()));
    EXPECT_EQ(GetSceneVar("m_candle_on"), 1);
    EXPECT_FALSE(Group("candle")->locked);
    EXPECT_TRUE(Shown("bg_cnd_fire"));

    for (int feather = 0; feather < 3; ++feather) {
        const std::string zone = "zone_feather" + std::to_string(feather);
        table->Update(0.2f); // the hand settles
        // Checked before each feather is added, so the helmet must still be locked with 0, 1 and 2
        // feathers on it; only the third one opens it.
        EXPECT_TRUE(Group("helmet")->locked) << feather;
        EXPECT_TRUE(Click(zone.c_str()));
        EXPECT_TRUE(Click("zone_helmet", table->GetHeldNode()));
        EXPECT_EQ(GetSceneVar(("m_feather_added" + std::to_string(feather)).c_str()), 1);
        if (feather == 0) {
            table->Update(0.2f); // the hand settles
            EXPECT_FALSE(Click(zone.c_str())); // already on the helmet
            EXPECT_EQ(table->GetHeldNode(), nullptr);
        }
    }
    EXPECT_FALSE(Group("helmet")->locked);
    for (const char* zone : {"zone_helmet", "zone_feather0", "zone_feather1", "zone_feather2"})
        EXPECT_FALSE(Shown(zone)) << zone;

    // Solved puzzles stay solved (the tooth was found and is listed no more).
    auto* again = Open<qhAdvCh3_TableHO>("TableHO", TableNodes());
    // A group that is no longer listed counts as not locked, and the && keeps the null pointer
    // from being followed.
    for (const char* solved : {"tooth", "candle", "helmet"})
        EXPECT_FALSE(Group(solved) && Group(solved)->locked) << solved;
    EXPECT_TRUE(Shown("bg_feather_1"));
    EXPECT_FALSE(Shown("bg_feather_hidden1"));
    EXPECT_TRUE(again->IsHOMode());
}

const std::vector<std::string> kMineNodes = {"zone_gomg_PrisonMine", "bg_open", "zone_stones", "zone_goto_MineHO",
                                             "zone_goto_EntranceHall", "item_ch6stone"};
const std::vector<std::string> kHallNodes = {"zone_goto_Temple", "zone_goto_Mine", "zone_door_left"};

// The puzzle shows until it is won. The search shows while the first one is unfinished, or while
// the second is open and unfinished. In the third row the first is done and the second open, so
// the search is back while the puzzle stays away.
TEST_F(Ch6Search, MineGateAndPuzzleFollowTheStory)
{
    struct Case {
        int won, firstDone, secondOpen, secondDone;
        bool puzzle, search;
    };
    for (Case c : {Case{-1, -1, -1, -1, true, true}, Case{1, 1, -1, -1, false, false}, Case{1, 1, 1, -1, false, true},
                   Case{1, 1, 1, 1, false, false}}) {
        // The globals are written before Open because the mine works out its zones on load. All
        // four are set in every round, so nothing is left over from the row before; -1 means not
        // yet.
        SetGlobalVar("ch6PrisonMine_complete", c.won);
        SetGlobalVar("ch6_MineHO1_finished", c.firstDone);
        SetGlobalVar("ch6_MineHO2_unloked", c.secondOpen);
        SetGlobalVar("ch6_MineHO2_finished", c.secondDone);
        Open<qhAdvCh6_Mine>("Mine", kMineNodes);
        // Not set by this test: opening the mine is itself what unlocks its first search.
        EXPECT_EQ(GetGlobalVar("ch6_MineHO1_unloked"), 1);
        EXPECT_EQ(Shown("zone_gomg_PrisonMine"), c.puzzle) << c.won;
        EXPECT_EQ(Highlighted("zone_gomg_PrisonMine"), c.puzzle) << c.won;
        EXPECT_EQ(Shown("zone_goto_MineHO"), c.search) << c.firstDone << c.secondOpen << c.secondDone;
        EXPECT_EQ(Highlighted("zone_goto_MineHO"), c.search) << c.firstDone << c.secondOpen << c.secondDone;
    }
}

// The stone and the zone behind it take turns: zone_stones is hidden while the stone lies there
// and appears on the next visit, once m_stone_taken is stored.
TEST_F(Ch6Search, MineStoneIsTakenOnceAndItsPuzzleIsReachedFromIt)
{
    Open<qhAdvCh6_Mine>("Mine", kMineNodes);
    EXPECT_FALSE(Shown("zone_stones"));
    EXPECT_TRUE(scene->PickUpItem(Node("item_ch6stone")));
    EXPECT_EQ(GetSceneVar("m_stone_taken"), 1);
    EXPECT_TRUE(Told("$ID_CH6_Mine_Stone"));
    EXPECT_TRUE(Given("ch6stone"));
    Settle();

    Open<qhAdvCh6_Mine>("Mine", kMineNodes);
    EXPECT_TRUE(Shown("zone_stones"));
    EXPECT_TRUE(Click("zone_stones"));
    EXPECT_TRUE(Remarked("$ID_CH6_Mine_Stone2"));
    EXPECT_TRUE(Click("zone_gomg_PrisonMine"));
    EXPECT_EQ(Switch(), "PrisonMine");
}

// Goes back and forth between the mine and the hall. The door is shut from the mine until the
// hall's exit has been used once, and the highlights point the player to whichever side the story
// needs next.
TEST_F(Ch6Search, MineDoorOpensFromTheHallSide)
{
    Open<qhAdvCh6_Mine>("Mine", kMineNodes);
    EXPECT_FALSE(Shown("zone_goto_EntranceHall"));
    EXPECT_FALSE(Shown("bg_open"));
    EXPECT_TRUE(Click("zone_goto_EntranceHall")); // hidden, and shut: the remark
    EXPECT_TRUE(Remarked("$ID_CH6_Mine_Door"));
    EXPECT_EQ(Switch(), "");

    Open<qhAdvCh3_EntranceHall>("EntranceHall", kHallNodes);
    // Entering the hall opens the mine's second search, which gives the player a reason to go back
    // through the door.
    EXPECT_EQ(GetGlobalVar("ch6_MineHO2_unloked"), 1);
    EXPECT_TRUE(Highlighted("zone_goto_Temple"));
    EXPECT_FALSE(Highlighted("zone_goto_Mine"));
    EXPECT_TRUE(Click("zone_door_left"));
    EXPECT_TRUE(Remarked("$ID_CH6_EntranceHall_Door"));
    Lay("Mine", kMineNodes);
    Click("zone_goto_Mine");
    EXPECT_EQ(GetGlobalVar("ch6_entrance_to_mine_opened"), 1);
    EXPECT_EQ(Switch(), "Mine");

    Open<qhAdvCh6_Mine>("Mine", kMineNodes);
    EXPECT_TRUE(Shown("bg_open"));
    EXPECT_TRUE(Shown("zone_goto_EntranceHall"));
    // The door is open, but the second search is not finished, so the way to the hall is not
    // pointed out yet.
    EXPECT_FALSE(Highlighted("zone_goto_EntranceHall"));
    SetGlobalVar("ch6_MineHO2_finished", 1);
    Open<qhAdvCh6_Mine>("Mine", kMineNodes);
    EXPECT_TRUE(Highlighted("zone_goto_EntranceHall")); // the way on, once
    Lay("EntranceHall", kHallNodes);
    // Going through the exit uses up its highlight: the zone was lit on the visit before and is
    // dark on the next one, with the finished flag unchanged.
    Click("zone_goto_EntranceHall");
    Open<qhAdvCh6_Mine>("Mine", kMineNodes);
    EXPECT_FALSE(Highlighted("zone_goto_EntranceHall"));

    // On the first visit the hall points to the temple and not to the mine; once the temple has
    // been seen, the mine is lit.
    SetGlobalVar("ch6_TempleVisited", 1);
    Open<qhAdvCh3_EntranceHall>("EntranceHall", kHallNodes);
    EXPECT_TRUE(Highlighted("zone_goto_Mine"));
}

// Follows the ending from the click with the dynamite to the main menu. Bare clicks give only
// remarks; the dynamite starts a timed chain that blocks input, marks the game complete and then
// moves on to the movies.
TEST_F(Ch6Search, DynamiteOnTheStalactiteEndsTheGameWithTheCredits)
{
    // The panels must exist before the ending starts, since the game opens them by name one after
    // another.
    for (const char* movie : {"Main_Temple_destruction", "Main_Happy_end", "Main_Credits", "MainMenu"})
        AddPanel(movie);
    const std::vector<std::string> nodes = {"bg_tnt", "zone_stalactite", "zone_vampires"};
    auto* temple = Open<qhAdvCh3_Temple>("Temple", nodes);
    ASSERT_NE(temple, nullptr);
    EXPECT_EQ(GetGlobalVar("ch6_TempleVisited"), 1);
    EXPECT_FALSE(Shown("bg_tnt"));
    EXPECT_TRUE(Click("zone_vampires"));
    EXPECT_TRUE(Remarked("$ID_CH6_Balk_Vamp"));
    EXPECT_TRUE(Click("zone_stalactite"));
    EXPECT_TRUE(Remarked("$ID_CH6_Balk_Stalaktite"));

    EXPECT_TRUE(Click("zone_stalactite", Held("ch6dinamit")));
    EXPECT_TRUE(Shown("bg_tnt"));
    EXPECT_GT(qhGameManager::Instance()->GetInputBlockTimer(), 1.0f);
    EXPECT_TRUE(temple->IsInputBlocked());
    // The timing matters here: nothing is marked at the click or 0.9 seconds later. GameComplete
    // turns 1 during the next 0.2 seconds, still without a change of scene, and the first movie is
    // asked for within the second after that.
    EXPECT_LE(GetGlobalVar("GameComplete"), 0);
    Run(0.9f);
    EXPECT_LE(GetGlobalVar("GameComplete"), 0);
    EXPECT_EQ(Switch(0.2f), "");
    EXPECT_EQ(GetGlobalVar("GameComplete"), 1);
    EXPECT_EQ(Switch(1.0f), "Main_Temple_destruction");

    // The chapter's panels are in: the story's last movies, then the menu.
    qhGameManager* game = qhGameManager::Instance();
    game->OnChapterLoaded(0);
    // The end of each movie is reported by hand, and the next round's check shows that it opened
    // the following one. The end of the credits is checked after the loop, by the menu.
    for (const char* next : {"Main_Temple_destruction", "Main_Happy_end", "Main_Credits"}) {
        ASSERT_TRUE(IsOpen(next)) << next;
        game->OnMovieEnded(PanelManager::Instance()->FindPanel(next));
        Run(1.0f);
    }
    EXPECT_TRUE(IsOpen("MainMenu"));
}

// ---- zone numbers out of range (Parts 6.121, 6.123, 6.125, 6.128) ----

// A zone of a numbered kind whose number names none of the scene's screws,
// letters, feathers, pillows or magazines.
struct OutOfRange {
    // Also becomes the name of the test, so it has to be unique and made of letters and digits.
    const char* what;
    int chapter;
    const char* scene;
    std::vector<std::string> nodes;
    std::vector<std::pair<const char*, int>> globals; // set before the load
    const char* zone;
    const char* held; // nullptr: the hand is empty
    std::vector<std::string> watched; // scene variables that must not change
};

// GoogleTest finds this by argument lookup and prints the case by name; without it a failure would
// show the struct's raw bytes.
void PrintTo(const OutOfRange& c, std::ostream* os) { *os << c.what; }

// Both ends are included and may be negative: "screw_" from -1 to 6 gives eight names, screw_-1 to
// screw_6. If first is above last the list is empty.
std::vector<std::string> Numbered(const char* prefix, int first, int last)
{
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i)
        names.push_back(prefix + std::to_string(i));
    return names;
}

// Puts the lists one after another in the order given and keeps duplicates.
std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const std::vector<std::string>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Screws 0 to 5 have both a picture and a zone. Zones 6 and -1, one step past either end, have no
// picture.
std::vector<std::string> LockNodes()
{
    return Joined({{"bg_closed", "zone_lock", "zone_screw_6", "zone_screw_-1"}, Numbered("zone_screw_", 0, 5),
                   Numbered("bg_screw_", 0, 5)});
}

// The regular letters follow the scene's own count and symbol table. The extra zones must stay
// outside that count: with more than five letters, zone_l5 would be laid out twice and its case
// would test a valid letter.
std::vector<std::string> LetterNodes()
{
    std::vector<std::string> nodes = {"bg_list", "zone_text", "zone_l5", "zone_l9", "zone_lx"};
    for (int letter = 0; letter < qhAdvCh3_BloodMG::kLetters; ++letter) {
        const std::string control = "letter_" + std::to_string(letter);
        nodes.push_back(control);
        for (const char* symbol : kBloodLetterSymbols[letter])
            nodes.push_back(control + "/" + symbol);
        nodes.push_back("zone_l" + std::to_string(letter));
    }
    return nodes;
}

// Pillows run from 1 to 4 and magazines from 1 to 5, so here 0 is out of range as well; each kind
// gets an extra zone just below and just above.
std::vector<std::string> CoffeeTableNodes()
{
    return Joined({{"bg_wire_1", "bg_wire_2", "zone_gomini_Lamp", "zone_pillow_0", "zone_pillow_5", "zone_magazine_0",
                    "zone_magazine_6", "item_ch7_lamp_index1_5", "item_ch7_lamp_index2_5", "item_ch7_lamp_index3_5",
                    "item_ch7_wire_index3_5", "item_ch7_wire_index4_5", "item_ch7_bottle_index4_5",
                    "item_ch7_bottle_index5_5"},
                   Numbered("bg_Pillow_", 1, 4), Numbered("zone_pillow_", 1, 4), Numbered("bg_magazine_", 1, 5),
                   Numbered("zone_magazine_", 1, 5)});
}

// The variables of the scene's numbered things, those of the numbers out of
// range among them.
const std::vector<std::string> kScrewVars = Joined({Numbered("screw_", -1, 6), {"m_door_opened"}});
const std::vector<std::string> kLetterVars = Numbered("m_letter", 0, 9);
const std::vector<std::string> kFeatherVars = Numbered("m_feather_added", 0, 9);
const std::vector<std::string> kTableVars =
    Joined({Numbered("m_pillow_off_", 0, 5), Numbered("m_magazine_off_", 0, 6)});

// The rows copy the variable lists above at start-up, so those must stay defined before this
// table. In the two feather rows zone_helmet is a regular zone, and it is the number in the held
// node's name that is out of range.
const OutOfRange kOutOfRange[] = {
    {"LockScrewSixWithTheKnife", 6, "Lock", LockNodes(), {}, "zone_screw_6", "ch6knife", kScrewVars},
    {"LockScrewSixBareHanded", 6, "Lock", LockNodes(), {}, "zone_screw_6", nullptr, kScrewVars},
    {"LockScrewMinusOneWithTheKnife", 6, "Lock", LockNodes(), {}, "zone_screw_-1", "ch6knife", kScrewVars},
    {"BloodLetterFive", 6, "BloodMG", LetterNodes(), {{"ch6_Blood_Translated", 1}}, "zone_l5", nullptr, kLetterVars},
    {"BloodLetterNine", 6, "BloodMG", LetterNodes(), {{"ch6_Blood_Translated", 1}}, "zone_l9", nullptr, kLetterVars},
    {"BloodLetterNoDigit", 6, "BloodMG", LetterNodes(), {{"ch6_Blood_Translated", 1}}, "zone_lx", nullptr,
     kLetterVars},
    {"FeatherThreeOnTheHelmet", 6, "TableHO", TableNodes(), {{"ch6_TableHO1_unloked", 1}}, "zone_helmet",
     "bg_feather_hidden3", kFeatherVars},
    {"FeatherNineOnTheHelmet", 6, "TableHO", TableNodes(), {{"ch6_TableHO1_unloked", 1}}, "zone_helmet",
     "bg_feather_hidden9", kFeatherVars},
    {"PillowZero", 7, "Coffeetable", CoffeeTableNodes(), {{"ch7_lamps_on", 1}, {"ch7_wire_on", 1}}, "zone_pillow_0",
     nullptr, kTableVars},
    {"PillowFive", 7, "Coffeetable", CoffeeTableNodes(), {{"ch7_lamps_on", 1}, {"ch7_wire_on", 1}}, "zone_pillow_5",
     nullptr, kTableVars},
    {"MagazineZero", 7, "Coffeetable", CoffeeTableNodes(), {{"ch7_lamps_on", 1}, {"ch7_wire_on", 1}},
     "zone_magazine_0", nullptr, kTableVars},
    {"MagazineSix", 7, "Coffeetable", CoffeeTableNodes(), {{"ch7_lamps_on", 1}, {"ch7_wire_on", 1}},
     "zone_magazine_6", nullptr, kTableVars},
};

// The chapter of the scene comes with the case: the fixture is made for it.
struct ZoneNumberOutOfRange : ScenePanelWorld, ::testing::WithParamInterface<OutOfRange> {
    // GoogleTest sets the parameter before it builds the fixture, so GetParam can already be used
    // here.
    ZoneNumberOutOfRange() : ScenePanelWorld(GetParam().chapter) {}
    void SetUp() override
    {
        ScenePanelWorld::SetUp();
        OpenBar(6);
        qhDiary::Instance()->GetState().SetChapter(GetParam().chapter);
    }
    // Every laid out node's visibility, and the watched variables.
    std::map<std::string, int> State(const OutOfRange& c) const
    {
        std::map<std::string, int> state;
        for (const std::string& path : c.nodes) {
            // Nested nodes are asked for by their last name: "letter_0/x" gives "x". Without a
            // slash, find returns npos, and adding 1 wraps it to 0, so the whole name is kept.
            const std::string name = path.substr(path.find('/') + 1);
            // The prefix keeps the visibility entries apart from the variables, which share this
            // map.
            state["shown " + path] = Shown(name.c_str());
        }
        for (const std::string& var : c.watched)
            state[var] = GetSceneVar(var.c_str());
        return state;
    }
};

TEST_P(ZoneNumberOutOfRange, GoesToTheBaseAndChangesNothing)
{
    const OutOfRange& c = GetParam();
    // Globals go in before Open, because scenes read them on load; the table's search, for one,
    // would not be running otherwise.
    for (const auto& [name, value] : c.globals)
        SetGlobalVar(name, value);
    qhAdventure* opened = Open(c.scene, c.nodes);
    ASSERT_NE(opened, nullptr);
    Run(0.2f);
    TransformNode* held = c.held ? Held(c.held) : nullptr;
    // Makes sure the item really is in the hand before the click; otherwise the final check of the
    // hand would prove nothing about it.
    if (c.held) {
        ASSERT_EQ(opened->GetHeldNode(), held);
    }
    const std::map<std::string, int> before = State(c);
    // Loading may already have raised a message, so the test compares with a copy of it instead of
    // expecting an empty one.
    const std::string message = opened->GetCurrentMessage();
    // The base answers false for a zone that is no exit.
    EXPECT_FALSE(Click(c.zone, held));
    EXPECT_EQ(State(c), before);
    EXPECT_EQ(opened->GetCurrentMessage(), message);
    // With an empty hand both sides are null, so this also shows that the click put nothing into
    // it.
    EXPECT_EQ(opened->GetHeldNode(), held); // nothing taken, nothing used
}

// Names each test after its case, so a failure reads as PillowZero and not as an index.
INSTANTIATE_TEST_SUITE_P(Ch6AndCh7, ZoneNumberOutOfRange, ::testing::ValuesIn(kOutOfRange),
                         [](const ::testing::TestParamInfo<OutOfRange>& param) { return std::string(param.param.what); });

} // namespace
