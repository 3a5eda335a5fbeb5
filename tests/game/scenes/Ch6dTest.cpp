// Chapter 6 scenes on scene panels laid out here: the three searches and
// their rewards, the mine and its puzzle, the entrance hall and the temple
// that ends the story.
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

struct Ch6Search : Ch6World {
    const HOGroup* Group(const char* name) const
    {
        for (const HOGroup& group : scene->GetGroups())
            if (group.name == name)
                return &group;
        return nullptr;
    }
    static std::vector<std::string> WithLabels(std::vector<std::string> nodes, const char* prefix, int count)
    {
        for (int i = 0; i < count; ++i)
            nodes.push_back(prefix + std::to_string(i));
        return nodes;
    }
};

std::vector<std::string> TableNodes()
{
    std::vector<std::string> nodes = {"tooth",      "candle",      "helmet",      "cup",         "log_1",
                                      "log_2",      "bg_skull",    "bg_wire-cutters", "bg_lighter", "bg_cnd_fire",
                                      "zone_skull", "zone_pliers", "zone_lighter", "zone_candle", "zone_helmet"};
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        for (const std::string& node : {"bg_feather_hidden" + n, "bg_feather_" + n, "zone_feather" + n})
            nodes.push_back(node);
    }
    return Ch6Search::WithLabels(Ch6Search::WithLabels(nodes, "label_ho1_", 6), "label_ho2_", 1);
}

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
        SetGlobalVar(c.flag, 1);
        search = Open(c.scene, c.nodes);
        ASSERT_TRUE(search->IsHOMode()) << c.scene;
        EXPECT_NE(Group(c.listed), nullptr) << c.scene;
        EXPECT_EQ(Group("log"), nullptr) << c.scene;
        EXPECT_EQ(Group("dynamite stick"), nullptr) << c.scene;
        search->EndHOMode();
        EXPECT_TRUE(Given(c.reward)) << c.scene;
        EXPECT_EQ(GetGlobalVar(c.finished), 1) << c.scene;
        EXPECT_EQ(search->GetStage(), 1) << c.scene;
        EXPECT_EQ(search->GetPendingScene(), c.back) << c.scene;
        search = Open(c.scene, c.nodes);
        EXPECT_FALSE(search->IsHOMode()) << c.scene; // done for good
        Settle();
    }
}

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
        {"TableHO", TableNodes(), "ch6_TableHO2_unloked", "log", "ch6wood", "ch6_TableHO2_finished", 2, "Prison"},
        {"MineHO", WithLabels({"faucet", "dynamite stick_1", "dynamite stick_2"}, "label_ho2_", 1),
         "ch6_MineHO2_unloked", "dynamite stick", "ch6dinamit", "ch6_MineHO2_finished", 3, "Mine"},
    };
    for (const Case& c : cases) {
        SelectScene(c.scene, 6);
        SetSceneVar("$m_stage", 1);
        qhAdventure* search = Open(c.scene, c.nodes);
        EXPECT_FALSE(search->IsHOMode()) << c.scene;
        SetGlobalVar(c.unlock, 1);
        search = Open(c.scene, c.nodes);
        ASSERT_TRUE(search->IsHOMode()) << c.scene;
        EXPECT_EQ(search->GetStage(), 2) << c.scene;
        ASSERT_NE(Group(c.group), nullptr) << c.scene;
        EXPECT_EQ(Group(c.group)->left, 2) << c.scene;
        search->EndHOMode();
        EXPECT_TRUE(Given(c.reward)) << c.scene;
        EXPECT_EQ(GetGlobalVar(c.finished), 1) << c.scene;
        EXPECT_EQ(search->GetStage(), c.stageAfter) << c.scene;
        EXPECT_EQ(search->GetPendingScene(), c.back) << c.scene;
        Settle();
    }
}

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
    const float misses = table->GetMissCounter();
    EXPECT_TRUE(Click("zone_skull", pliers));
    EXPECT_EQ(GetSceneVar("m_skull_cracked"), 1);
    EXPECT_FALSE(Group("tooth")->locked);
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
    for (const char* solved : {"tooth", "candle", "helmet"})
        EXPECT_FALSE(Group(solved) && Group(solved)->locked) << solved;
    EXPECT_TRUE(Shown("bg_feather_1"));
    EXPECT_FALSE(Shown("bg_feather_hidden1"));
    EXPECT_TRUE(again->IsHOMode());
}

const std::vector<std::string> kMineNodes = {"zone_gomg_PrisonMine", "bg_open", "zone_stones", "zone_goto_MineHO",
                                             "zone_goto_EntranceHall", "item_ch6stone"};
const std::vector<std::string> kHallNodes = {"zone_goto_Temple", "zone_goto_Mine", "zone_door_left"};

TEST_F(Ch6Search, MineGateAndPuzzleFollowTheStory)
{
    struct Case {
        int won, firstDone, secondOpen, secondDone;
        bool puzzle, search;
    };
    for (Case c : {Case{-1, -1, -1, -1, true, true}, Case{1, 1, -1, -1, false, false}, Case{1, 1, 1, -1, false, true},
                   Case{1, 1, 1, 1, false, false}}) {
        SetGlobalVar("ch6PrisonMine_complete", c.won);
        SetGlobalVar("ch6_MineHO1_finished", c.firstDone);
        SetGlobalVar("ch6_MineHO2_unloked", c.secondOpen);
        SetGlobalVar("ch6_MineHO2_finished", c.secondDone);
        Open<qhAdvCh6_Mine>("Mine", kMineNodes);
        EXPECT_EQ(GetGlobalVar("ch6_MineHO1_unloked"), 1);
        EXPECT_EQ(Shown("zone_gomg_PrisonMine"), c.puzzle) << c.won;
        EXPECT_EQ(Highlighted("zone_gomg_PrisonMine"), c.puzzle) << c.won;
        EXPECT_EQ(Shown("zone_goto_MineHO"), c.search) << c.firstDone << c.secondOpen << c.secondDone;
        EXPECT_EQ(Highlighted("zone_goto_MineHO"), c.search) << c.firstDone << c.secondOpen << c.secondDone;
    }
}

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

TEST_F(Ch6Search, MineDoorOpensFromTheHallSide)
{
    Open<qhAdvCh6_Mine>("Mine", kMineNodes);
    EXPECT_FALSE(Shown("zone_goto_EntranceHall"));
    EXPECT_FALSE(Shown("bg_open"));
    EXPECT_TRUE(Click("zone_goto_EntranceHall")); // hidden, and shut: the remark
    EXPECT_TRUE(Remarked("$ID_CH6_Mine_Door"));
    EXPECT_EQ(Switch(), "");

    Open<qhAdvCh3_EntranceHall>("EntranceHall", kHallNodes);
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
    EXPECT_FALSE(Highlighted("zone_goto_EntranceHall"));
    SetGlobalVar("ch6_MineHO2_finished", 1);
    Open<qhAdvCh6_Mine>("Mine", kMineNodes);
    EXPECT_TRUE(Highlighted("zone_goto_EntranceHall")); // the way on, once
    Lay("EntranceHall", kHallNodes);
    Click("zone_goto_EntranceHall");
    Open<qhAdvCh6_Mine>("Mine", kMineNodes);
    EXPECT_FALSE(Highlighted("zone_goto_EntranceHall"));

    SetGlobalVar("ch6_TempleVisited", 1);
    Open<qhAdvCh3_EntranceHall>("EntranceHall", kHallNodes);
    EXPECT_TRUE(Highlighted("zone_goto_Mine"));
}

TEST_F(Ch6Search, DynamiteOnTheStalactiteEndsTheGameWithTheCredits)
{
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
    EXPECT_LE(GetGlobalVar("GameComplete"), 0);
    Run(0.9f);
    EXPECT_LE(GetGlobalVar("GameComplete"), 0);
    EXPECT_EQ(Switch(0.2f), "");
    EXPECT_EQ(GetGlobalVar("GameComplete"), 1);
    EXPECT_EQ(Switch(1.0f), "Main_Temple_destruction");

    // The chapter's panels are in: the story's last movies, then the menu.
    qhGameManager* game = qhGameManager::Instance();
    game->OnChapterLoaded(0);
    for (const char* next : {"Main_Temple_destruction", "Main_Happy_end", "Main_Credits"}) {
        ASSERT_TRUE(IsOpen(next)) << next;
        game->OnMovieEnded(PanelManager::Instance()->FindPanel(next));
        Run(1.0f);
    }
    EXPECT_TRUE(IsOpen("MainMenu"));
}

} // namespace
