// Chapter 7 scenes over scene panels laid out here, with an inventory bar
// and the lamps puzzle's panel: the fires of the entrance and the elevator,
// the two table searches, the box and its minigame, the coffee table's
// pillows and magazines and the wires of the lamp zoom.
#include "tests/support/ScenePanelWorld.h"

#include "engine/core/Log.h"
#include "engine/scene/TransformNode.h"
#include "engine/ui/PaneObject.h"
#include "game/adventure/qhAdventure.h"
#include "game/adventure/qhDiary.h"
#include "game/adventure/qhInventory.h"
#include "game/adventure/qhItem.h"
#include "game/minigames/qhLamps.h"
#include "game/scenes/SceneScript.h"
#include "game/scenes/ch7/Ch7Scenes.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace script;

namespace {

// Every node the chapter's scripts name, by scene.
const std::map<std::string, std::vector<std::string>> kSceneNodes = {
    {"Entrance",
     {"bg_box open", "bg_fire1", "bg_fire2", "bg_shkaf open", "zone_shkaf", "zone_goto_TableHO",
      "item_ch7_bottle_index1_5", "item_ch7_bottle_index2_5", "item_ch7_bottle_index3_5", "item_ch7_wire_index5_5",
      "bg_fire_extinguisher", "zone_goto_Elevator"}},
    {"TableHO",
     {"key", "scissors", "cup", "pen", "watch", "label_ho1_0", "label_ho1_1", "label_ho1_2", "label_ho2_0",
      "label_ho2_1", "label_ho2_2"}},
    {"Elevator",
     {"bg_close box", "bg_fire1", "bg_fire2", "bg_fire3", "zone_extinguisher", "zone_corridor", "zone_fire",
      "zone_lift", "zone_goto_Box", "item_ch7_bottle_index2_5", "item_ch7_lamp_index4_5", "item_ch7_lamp_index5_5",
      "item_ch7_fire_extinguisher"}},
    {"Box", {"bg_open", "zone_lock", "zone_goto_Elevator"}},
    {"Coffeetable",
     {"bg_wire_1", "bg_wire_2", "bg_Pillow_1", "bg_Pillow_2", "bg_Pillow_3", "bg_Pillow_4", "zone_pillow_1",
      "zone_pillow_2", "zone_pillow_3", "zone_pillow_4", "bg_magazine_1", "bg_magazine_2", "bg_magazine_3",
      "bg_magazine_4", "bg_magazine_5", "zone_magazine_1", "zone_magazine_2", "zone_magazine_3", "zone_magazine_4",
      "zone_magazine_5", "zone_gomini_Lamp", "item_ch7_lamp_index1_5", "item_ch7_lamp_index2_5",
      "item_ch7_lamp_index3_5", "item_ch7_wire_index3_5", "item_ch7_wire_index4_5", "item_ch7_bottle_index4_5",
      "item_ch7_bottle_index5_5"}},
    {"Lamp", {"bg_wire1", "zone_wire1", "bg_wire2", "zone_wire2"}},
};

// The bar, opened by the switches as the game opens it.
void BuildBar(PaneObject* pane)
{
    ScenePanelWorld::AddBarButtons(pane, 10);
    InventoryPanelCreated(pane);
}

// The lamps puzzle: a path of wires from the entry at (5, 0) along row 5
// and up column 7 to the exit at (0, 7), four lamps on it, the other tiles
// blank.
struct Cell {
    int row, column, kind, turn;
};
std::vector<Cell> LampsPath()
{
    std::vector<Cell> path;
    for (int c = 0; c < 7; ++c)
        path.push_back({5, c, 5, 0});
    path.push_back({5, 7, 9, 0});
    for (int r = 4; r >= 1; --r)
        path.push_back({r, 7, 5, 1});
    path.push_back({0, 7, 9, 2});
    return path;
}

PanelControlButton* Button(TransformNode* parent, const char* name, int tag = 0)
{
    auto* button = new PanelControlButton();
    button->SetName(name);
    button->SetTag(tag);
    button->AttachTo(parent, false);
    return button;
}

void BuildLampsPanel(PaneObject* pane)
{
    std::map<std::pair<int, int>, int> kinds;
    for (const Cell& cell : LampsPath())
        kinds[{cell.row, cell.column}] = cell.kind;
    for (int r = 0; r < qhLamps::kRows; ++r)
        for (int c = 0; c < qhLamps::kColumns; ++c) {
            PanelControlButton* tile = Button(pane, FormatText("l_%i_0%i", r, c));
            Button(tile, "l", kinds.count({r, c}) ? kinds[{r, c}] : 0);
        }
    for (auto [r, c] : {std::pair{5, 2}, {5, 5}, {3, 7}, {1, 7}}) {
        TransformNode* tile = pane->FindNode(FormatText("l_%i_0%i", r, c));
        Button(tile, "lamp_off");
        Button(tile, "lamp_on")->SetVisible(false);
    }
}

void AddBuiltPanel(const char* name, const char* createName, void (*build)(PaneObject*))
{
    Functors::Instance()->AddPanelCreateFunc(createName, build);
    auto desc = std::make_unique<PanelDesc>();
    desc->name = name;
    desc->createFunc = Functors::Instance()->GetPanelCreateFuncID(createName);
    PanelManager::Instance()->AddDescriptor(std::move(desc));
}

struct Ch7 : ScenePanelWorld {
    Ch7() : ScenePanelWorld(7) {}

    void SetUp() override
    {
        ScenePanelWorld::SetUp();
        qhInventory::Destroy();
        qhDiary::Instance()->Reset();
        ApplyLampsState(nullptr);
        for (const auto& [scene, nodes] : kSceneNodes)
            Lay(scene.c_str(), nodes);
        AddBuiltPanel("Inventory", "test_ch7_bar", &BuildBar);
        AddBuiltPanel("Lamps", "test_ch7_lamps", &BuildLampsPanel);
        for (const char* panel : {"CHLoading", "Gameplay", "MinigameMenu", "Main_talisman"})
            AddPanel(panel);
        qhGameManager::Instance()->SetDifficulty(1);
    }
    void TearDown() override
    {
        ScenePanelWorld::TearDown();
        qhInventory::Destroy();
    }

    template <class T = qhAdventure>
    T* Go(const char* name)
    {
        // Flights of earlier items end first: the manager refuses switches
        // while they block the input.
        Run(1.0f);
        return Enter<T>(name, kSceneNodes.at(name));
    }
    static qhInventory* Bar() { return qhInventory::Instance(); }
    static int Pieces(const char* item)
    {
        const InventoryEntry* entry = Bar()->FindEntry(item);
        return entry ? entry->collected : 0;
    }
    // The item of the bar in the scene's hand.
    TransformNode* HoldFromBar(const char* item)
    {
        qhItem* node = Bar()->FindItemNode(item);
        EXPECT_NE(node, nullptr) << item;
        if (node && !scene->HoldItem(node, false)) {
            scene->Update(1.1f); // past the input block of a scene's last step
            scene->HoldItem(node, false);
        }
        return node;
    }
    void Take(const char* item)
    {
        TransformNode* node = Node(item);
        ASSERT_NE(node, nullptr) << item;
        EXPECT_GT(node->GetTag(), 0) << item << " is not takeable";
        EXPECT_TRUE(node->IsVisible(false)) << item;
        scene->PickUpItem(node);
    }
    // Every object of the running search found, one after the other as the
    // player finds them, each flight over before the next click; the end
    // of the search switches back to the entrance. Round after round: an
    // object comes onto a label only when one found before frees it, so a
    // single pass finishes the search only for some picks of the shared
    // random sequence.
    void FindAll(qhAdventure& search)
    {
        for (bool found = true; found && Levels()->GetTopLevel() == &search;) {
            found = false;
            const std::vector<TransformNode*> objects = search.GetObjectsInPlay();
            for (TransformNode* object : objects) {
                // The search's end takes the scene and its objects with it.
                if (Levels()->GetTopLevel() != &search)
                    break;
                if (object->GetTag() == 1) {
                    search.ClickHOObject(object);
                    RunGame(1.5f);
                    found = true;
                }
            }
        }
        RunGame(1.0f);
    }
    static int Clue(int clue) { return qhDiary::Instance()->GetState().GetClueState(clue); }
    static int Remarks(const char* text) { return GetMessageCounter(text); }
    static qhLamps* TopLamps() { return dynamic_cast<qhLamps*>(Levels()->GetTopLevel()); }
};

TEST_F(Ch7, EntranceGatesTheTableSearchByTheFourSearchFlags)
{
    struct Case {
        std::vector<const char*> flags;
        bool offered;
    };
    const Case cases[] = {
        {{}, false},
        {{"ch7_TableHO1_unloked"}, true},
        {{"ch7_TableHO1_unloked", "ch7_TableHO1_finished"}, false},
        {{"ch7_TableHO1_unloked", "ch7_TableHO1_finished", "ch7_TableHO2_unloked"}, true},
        {{"ch7_TableHO1_unloked", "ch7_TableHO1_finished", "ch7_TableHO2_unloked", "ch7_TableHO2_finished"}, false},
    };
    for (const Case& c : cases) {
        for (const char* flag : {"ch7_TableHO1_unloked", "ch7_TableHO1_finished", "ch7_TableHO2_unloked",
                                 "ch7_TableHO2_finished"})
            SetGlobalVar(flag, -1);
        for (const char* flag : c.flags)
            SetGlobalVar(flag, 1);
        Go("Entrance");
        EXPECT_EQ(Shown("zone_goto_TableHO"), c.offered) << c.flags.size();
        EXPECT_EQ(Highlighted("zone_goto_TableHO"), c.offered) << c.flags.size();
    }
}

TEST_F(Ch7, EntranceShowsTheChapterFlagsAndOpensItsCupboardOnce)
{
    Go<qhAdvCh7_Entrance>("Entrance");
    EXPECT_EQ(Clue(0), ClueActive);
    for (const char* shown : {"bg_fire1", "bg_fire2", "bg_fire_extinguisher", "zone_shkaf"})
        EXPECT_TRUE(Shown(shown)) << shown;
    for (const char* hidden : {"bg_box open", "bg_shkaf open", "item_ch7_bottle_index1_5"})
        EXPECT_FALSE(Shown(hidden)) << hidden;
    EXPECT_EQ(Node("item_ch7_wire_index5_5")->GetTag(), -1);
    EXPECT_FALSE(Highlighted("item_ch7_bottle_index3_5"));
    EXPECT_TRUE(Highlighted("zone_shkaf"));
    EXPECT_TRUE(scene->Sounds().IsLooping("ch7_fire"));

    EXPECT_TRUE(Click("zone_shkaf"));
    EXPECT_EQ(GetSceneVar("m_shkaf_open"), 1);
    EXPECT_TRUE(Shown("bg_shkaf open"));
    EXPECT_TRUE(Shown("item_ch7_bottle_index1_5"));
    EXPECT_FALSE(Shown("zone_shkaf"));
    EXPECT_FALSE(Click("zone_shkaf")); // open: the hidden zone no longer reacts

    for (const char* flag : {"ch7_Box_opened", "ch7_fire1_off", "ch7_fire2_off", "ch7_wire_on",
                             "ch7_fire_extinguisher_finded"})
        SetGlobalVar(flag, 1);
    Go("Entrance");
    for (const char* shown : {"bg_box open", "bg_shkaf open", "item_ch7_bottle_index1_5"})
        EXPECT_TRUE(Shown(shown)) << shown;
    for (const char* hidden : {"bg_fire1", "bg_fire2", "bg_fire_extinguisher", "zone_shkaf"})
        EXPECT_FALSE(Shown(hidden)) << hidden;
    EXPECT_EQ(Node("item_ch7_wire_index5_5")->GetTag(), 1);
    EXPECT_FALSE(scene->Sounds().IsLooping("ch7_fire"));
}

TEST_F(Ch7, TheSharedBottlePieceLeavesBothScenesWhereverItIsTaken)
{
    for (const char* first : {"Entrance", "Elevator"}) {
        SetGlobalVar("ch7_bottle2_finded", -1);
        for (const char* where : {"Entrance", "Elevator"}) {
            SelectScene(where, 7);
            SetSceneVar("item_ch7_bottle_index2_5", -1);
        }
        const char* other = std::string(first) == "Entrance" ? "Elevator" : "Entrance";
        Go(other);
        EXPECT_TRUE(Shown("item_ch7_bottle_index2_5")) << first;
        Go(first);
        Take("item_ch7_bottle_index2_5");
        EXPECT_EQ(GetGlobalVar("ch7_bottle2_finded"), 1) << first;
        Go(other);
        EXPECT_FALSE(Shown("item_ch7_bottle_index2_5")) << first;
    }
}

TEST_F(Ch7, TableSearchesOpenByTheirFlagsAndEachGivesItsRewardOnce)
{
    // One visit each, in this order: the flag set before it, the stage and
    // search after its load, the object that search lists, and whether the
    // search is played to its end on this visit.
    struct Visit {
        const char* unlock;
        int stage;
        bool searching;
        const char* listed;
        bool finish;
    };
    const Visit visits[] = {
        {nullptr, 0, false, nullptr, false}, // set up, not started
        {"ch7_TableHO1_unloked", 0, true, "key", false},
        {nullptr, 0, true, "key", true},
        {nullptr, 1, false, nullptr, false}, // the second is not open yet
        {"ch7_TableHO2_unloked", 2, true, "scissors", false},
        {nullptr, 2, true, "scissors", true},
        {nullptr, 3, false, nullptr, false},
    };
    int visit = 0;
    for (const Visit& v : visits) {
        ++visit;
        if (v.unlock)
            SetGlobalVar(v.unlock, 1);
        qhAdventure* table = Go<qhAdvCh7_TableHO>("TableHO");
        ASSERT_NE(table, nullptr) << visit;
        EXPECT_EQ(table->GetStage(), v.stage) << visit;
        EXPECT_EQ(table->IsHOMode(), v.searching) << visit;
        if (v.listed) {
            std::vector<std::string> groups;
            for (const HOGroup& g : table->GetGroups())
                groups.push_back(g.name);
            const bool key = std::find(groups.begin(), groups.end(), "key") != groups.end();
            const bool scissors = std::find(groups.begin(), groups.end(), "scissors") != groups.end();
            EXPECT_EQ(key, std::string(v.listed) == "key") << visit;
            EXPECT_EQ(scissors, std::string(v.listed) == "scissors") << visit;
        }
        if (v.finish) {
            FindAll(*table);
            EXPECT_STREQ(TopName(), "Entrance") << visit;
        }
    }
    EXPECT_EQ(GetGlobalVar("ch7_TableHO1_finished"), 1);
    EXPECT_EQ(GetGlobalVar("ch7_TableHO2_finished"), 1);
    EXPECT_EQ(Pieces("ch7_key"), 1);
    EXPECT_EQ(Pieces("ch7_scissors"), 1);
    EXPECT_EQ(Bar()->GetEntries().size(), 2u);
}

TEST_F(Ch7, ElevatorFiresGoOutOneByOneAndOpenTheWayToTheBox)
{
    Go<qhAdvCh7_Elevator>("Elevator");
    EXPECT_EQ(Clue(2), ClueActive);
    EXPECT_EQ(Node("item_ch7_fire_extinguisher")->GetTag(), -1);
    EXPECT_EQ(Node("item_ch7_lamp_index4_5")->GetTag(), -1);
    EXPECT_FALSE(Shown("zone_goto_Box"));
    EXPECT_FALSE(Shown("zone_corridor"));

    // Remarks by the state of the fires: zone, text id, whether handled.
    struct Remark {
        const char* zone;
        const char* text;
    };
    auto expectRemarks = [&](std::vector<Remark> remarks, const char* when) {
        for (const Remark& r : remarks) {
            const int before = Remarks(r.text);
            scene->ClearMessageFlag();
            EXPECT_TRUE(Click(r.zone)) << r.zone << " " << when;
            EXPECT_NE(Remarks(r.text), before) << r.zone << " " << when;
        }
    };
    expectRemarks({{"zone_fire", "$ID_CH7_Elevator_Fire1"},
                   {"zone_extinguisher", "$ID_CH7_Elevator_Extinguisher"},
                   {"zone_corridor", "$ID_CH7_Elevator_Fire2"},
                   {"zone_lift", "$ID_CH7_Elevator_LiftFire"}},
                  "all burning");

    EXPECT_TRUE(Click("zone_fire", Held("ch7_bottle")));
    EXPECT_EQ(GetGlobalVar("ch7_fire1_off"), 1);
    EXPECT_EQ(scene->GetHeldNode(), nullptr);
    EXPECT_EQ(Node("item_ch7_fire_extinguisher")->GetTag(), 1);
    expectRemarks({{"zone_fire", "$ID_CH7_Elevator_Fire2"}}, "first out");
    EXPECT_FALSE(Click("zone_extinguisher")); // hidden now, and no remark

    scene->Update(1.1f); // the own input block of the fade
    TransformNode* extinguisher = Held("ch7_fire_extinguisher");
    EXPECT_TRUE(Click("zone_fire", extinguisher));
    EXPECT_EQ(GetSceneVar("m_fire2_off"), 1);
    EXPECT_EQ(scene->GetHeldNode(), extinguisher); // not used up yet
    EXPECT_TRUE(Shown("zone_fire"));
    EXPECT_LE(GetGlobalVar("ch7_fire2_off"), 0);
    scene->Update(1.1f); // the own input block of the fade
    EXPECT_TRUE(Click("zone_fire", extinguisher));
    EXPECT_EQ(GetGlobalVar("ch7_fire2_off"), 1);
    EXPECT_EQ(scene->GetHeldNode(), nullptr);
    EXPECT_FALSE(Shown("zone_fire"));
    EXPECT_TRUE(Shown("zone_goto_Box"));
    EXPECT_TRUE(Highlighted("zone_goto_Box"));
    EXPECT_FALSE(scene->Sounds().IsLooping("ch7_fire"));
    EXPECT_EQ(Clue(0), ClueActiveDone);
    EXPECT_EQ(Clue(2), ClueActiveDone);
    EXPECT_EQ(Clue(3), ClueActive);
    expectRemarks({{"zone_corridor", "$ID_CH7_Elevator_Corridor"}, {"zone_lift", "$ID_CH7_Elevator_Lift"}},
                  "all out");

    Go("Elevator");
    for (const char* hidden : {"bg_fire1", "bg_fire2", "bg_fire3", "zone_fire", "zone_extinguisher"})
        EXPECT_FALSE(Shown(hidden)) << hidden;
    EXPECT_TRUE(Shown("zone_corridor"));
    EXPECT_TRUE(Shown("zone_goto_Box"));
    EXPECT_FALSE(scene->Sounds().IsLooping("ch7_fire"));
    Click("zone_goto_Box");
    EXPECT_FALSE(Highlighted("zone_goto_Box"));
    Run(1.0f);
    EXPECT_STREQ(TopName(), "Box");
}

TEST_F(Ch7, BoxOpensWithTheKeyOnly)
{
    Go<qhAdvCh7_Box>("Box");
    EXPECT_EQ(GetGlobalVar("ch7_TableHO1_unloked"), 1);
    EXPECT_EQ(Clue(1), ClueActive);
    EXPECT_FALSE(Shown("bg_open"));
    EXPECT_TRUE(Click("zone_lock"));
    EXPECT_NE(Remarks("$ID_CH7_Box_Lock"), -1);
    EXPECT_FALSE(Click("zone_lock", Held("ch7_scissors")));
    EXPECT_LE(GetGlobalVar("ch7_Box_opened"), 0);

    scene->ReleaseHeldItem(true);
    EXPECT_TRUE(Click("zone_lock", Held("ch7_key")));
    for (const char* flag : {"ch7_lamps_on", "ch7_wire_on", "ch7_Box_opened"})
        EXPECT_EQ(GetGlobalVar(flag), 1) << flag;
    EXPECT_EQ(scene->GetHeldNode(), nullptr);
    EXPECT_TRUE(Shown("bg_open"));
    EXPECT_EQ(Clue(4), ClueActive);
    EXPECT_EQ(Clue(5), ClueActive);
}

// Both ways into the lamps puzzle start it over a scene that lowers no
// pause it has not raised.
TEST_F(Ch7, BoxStartsTheLampsPuzzleWithTheGlobalPauseBalanced)
{
    Go("Box");
    const int pause = GetGlobalPauseCount();
    Click("zone_lock", Held("ch7_key"));
    Run(0.6f); // the lid's fade
    ASSERT_NE(TopLamps(), nullptr);
    EXPECT_EQ(GetGlobalPauseCount(), pause);
    EXPECT_FALSE(TopLamps()->IsActive()); // no lamp, no wire yet
    TopLamps()->Back(nullptr);
    Run(1.0f);
    EXPECT_STREQ(TopName(), "Elevator");
    EXPECT_EQ(GetGlobalPauseCount(), pause);

    // Later visits, through the elevator's faded switch, forward at once.
    SetGlobalVar("ch7_fire2_off", 1);
    for (int visit = 0; visit < 2; ++visit) {
        Go("Elevator");
        const int before = GetGlobalPauseCount();
        Click("zone_goto_Box");
        Run(1.0f);
        ASSERT_NE(TopLamps(), nullptr) << visit;
        EXPECT_EQ(GetGlobalPauseCount(), before) << visit;
        TopLamps()->Back(nullptr);
        Run(1.0f);
        EXPECT_EQ(GetGlobalPauseCount(), before) << visit;
    }
}

TEST_F(Ch7, LeavingTheBoxWhileItsLidOpensStartsNothing)
{
    Go("Box");
    Click("zone_lock", Held("ch7_key"));
    Click("zone_goto_Elevator");
    Run(1.0f);
    EXPECT_STREQ(TopName(), "Elevator");
    EXPECT_EQ(TopLamps(), nullptr);
    EXPECT_FALSE(IsOpen("Lamps"));
    EXPECT_EQ(GetGlobalVar("ch7_Box_opened"), 1); // the next visit starts it
}

TEST_F(Ch7, TheChapterEndGoesWithTheElevatorWhenItIsLeftFirst)
{
    SetGlobalVar("ch7_Lamps_finished", 1);
    Go("Elevator");
    EXPECT_TRUE(scene->IsInputBlocked());
    Leave(); // the scene goes before its delayed end
    Run(1.5f);
    EXPECT_EQ(GetPlayerData()->GetResumeScene(), "Elevator");

    Go("Elevator");
    Run(1.5f);
    EXPECT_EQ(GetPlayerData()->GetResumeScene(), "Cell");
    EXPECT_EQ(GetPlayerData()->GetResumeChapter(), 6);
}

TEST_F(Ch7, CoffeeTableStaysStillUntilTheBoxIsOpen)
{
    Go<qhAdvCh7_Coffeetable>("Coffeetable");
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(Shown(FormatText("zone_pillow_%i", i))) << i;
    for (int i = 1; i <= 5; ++i)
        EXPECT_FALSE(Shown(FormatText("zone_magazine_%i", i))) << i;
    for (const char* zone : {"zone_pillow_1", "zone_magazine_1"})
        EXPECT_FALSE(Click(zone)) << zone;
    for (const char* piece : {"item_ch7_lamp_index2_5", "item_ch7_wire_index3_5", "item_ch7_wire_index4_5"})
        EXPECT_EQ(Node(piece)->GetTag(), -1) << piece;
    EXPECT_EQ(Node("item_ch7_bottle_index4_5")->GetTag(), 1);
    EXPECT_FALSE(Highlighted("zone_gomini_Lamp"));
    EXPECT_FALSE(Shown("item_ch7_lamp_index1_5"));
    EXPECT_FALSE(Shown("item_ch7_lamp_index3_5"));
}

TEST_F(Ch7, PillowsAndMagazinesMoveInTheirOrderAndStayMoved)
{
    SetGlobalVar("ch7_lamps_on", 1);
    SetGlobalVar("ch7_wire_on", 1);
    Go("Coffeetable");
    EXPECT_TRUE(Highlighted("zone_pillow_2"));
    EXPECT_TRUE(Highlighted("zone_magazine_1"));
    EXPECT_TRUE(Highlighted("zone_gomini_Lamp"));
    EXPECT_EQ(Node("item_ch7_lamp_index2_5")->GetTag(), 1);
    EXPECT_EQ(Node("item_ch7_wire_index4_5")->GetTag(), -1);

    // Each click, in this order, with the pillow it must have moved (0 for
    // a refused click, which is taken all the same).
    struct Step {
        const char* zone;
        int moves;
    };
    const Step steps[] = {
        {"zone_pillow_3", 0}, {"zone_pillow_4", 0}, {"zone_pillow_1", 1},
        {"zone_pillow_3", 3}, {"zone_pillow_2", 2}, {"zone_pillow_4", 0}, // the lamp piece still lies on it
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(Click(s.zone)) << s.zone;
        if (s.moves > 0) {
            EXPECT_EQ(GetSceneVar(FormatText("m_pillow_off_%i", s.moves)), 1) << s.zone;
        }
    }
    EXPECT_LE(GetSceneVar("m_pillow_off_4"), 0);
    EXPECT_FALSE(Highlighted("zone_pillow_2"));
    EXPECT_TRUE(Shown("item_ch7_lamp_index1_5"));
    EXPECT_TRUE(Shown("item_ch7_lamp_index3_5"));
    Take("item_ch7_lamp_index1_5");
    EXPECT_TRUE(Click("zone_pillow_4"));
    EXPECT_EQ(GetSceneVar("m_pillow_off_4"), 1);

    EXPECT_TRUE(Click("zone_magazine_4"));
    EXPECT_EQ(GetSceneVar("m_magazine_off_4"), 1);
    EXPECT_FALSE(Shown("zone_magazine_4"));
    EXPECT_EQ(Node("item_ch7_wire_index4_5")->GetTag(), 1);
    EXPECT_TRUE(Click("zone_magazine_1"));
    EXPECT_FALSE(Highlighted("zone_magazine_1"));
    EXPECT_TRUE(Click("zone_gomini_Lamp"));
    EXPECT_FALSE(Highlighted("zone_gomini_Lamp"));

    Go("Coffeetable");
    for (int i = 1; i <= 4; ++i) {
        EXPECT_FALSE(Shown(FormatText("bg_Pillow_%i", i))) << i;
        EXPECT_FALSE(Shown(FormatText("zone_pillow_%i", i))) << i;
    }
    EXPECT_FALSE(Shown("item_ch7_lamp_index1_5")); // taken
    EXPECT_TRUE(Shown("item_ch7_lamp_index3_5"));
    for (int magazine : {1, 4}) {
        const math::vector2 at = *Node(FormatText("bg_magazine_%i", magazine))->GetPosition();
        EXPECT_FLOAT_EQ(at.x, float(qhAdvCh7_Coffeetable::kCoffeeTableMagazinePoints[magazine - 1][0])) << magazine;
        EXPECT_FLOAT_EQ(at.y, float(qhAdvCh7_Coffeetable::kCoffeeTableMagazinePoints[magazine - 1][1])) << magazine;
        EXPECT_FALSE(Shown(FormatText("zone_magazine_%i", magazine))) << magazine;
    }
    EXPECT_TRUE(Shown("zone_magazine_2"));
    EXPECT_EQ(Node("item_ch7_wire_index4_5")->GetTag(), 1);
    EXPECT_FALSE(Highlighted("zone_gomini_Lamp")); // used once
}

TEST_F(Ch7, LampWiresAreCutWithTheScissorsAndEachGivesAPiece)
{
    SetGlobalVar("ch7_wire_on", 1);
    Go<qhAdvCh7_Lamp>("Lamp");
    EXPECT_EQ(GetGlobalVar("ch7_TableHO2_unloked"), 1);
    EXPECT_TRUE(Click("zone_wire1"));
    EXPECT_EQ(scene->GetCurrentMessage(), "$ID_CH7_Lamp_Wire");

    Bar()->AddItems("ch7_scissors", false);
    TransformNode* scissors = HoldFromBar("ch7_scissors");
    EXPECT_TRUE(Click("zone_wire1", scissors));
    EXPECT_EQ(GetGlobalVar("ch7_wire1_off"), 1);
    EXPECT_FALSE(Shown("zone_wire1"));
    EXPECT_EQ(scene->GetHeldNode(), scissors); // one wire left
    EXPECT_EQ(Pieces("ch7_wire"), 1);
    scene->ReleaseHeldItem(true);
    scene->HideMessage();
    scene->ClearMessageFlag();
    EXPECT_TRUE(Click("zone_wire1")); // its spot still asks for the scissors
    EXPECT_EQ(scene->GetCurrentMessage(), "$ID_CH7_Lamp_Wire");

    Go("Coffeetable");
    EXPECT_FALSE(Shown("bg_wire_1"));
    EXPECT_TRUE(Shown("bg_wire_2"));
    scene = Go("Lamp");
    EXPECT_FALSE(Shown("bg_wire1"));
    EXPECT_TRUE(Click("zone_wire2", HoldFromBar("ch7_scissors")));
    EXPECT_EQ(scene->GetHeldNode(), nullptr);
    EXPECT_EQ(Bar()->FindEntry("ch7_scissors"), nullptr); // used up
    EXPECT_EQ(Pieces("ch7_wire"), 2);
    EXPECT_FALSE(Click("zone_wire1")); // nothing left to cut
}

// The chapter from its first scene: pieces gathered in several scenes put
// out the fires, the searches' key and scissors open the box and the wires,
// and the lamps puzzle, won, ends the chapter in the elevator.
TEST_F(Ch7, ItemsOfOneSceneServeAnotherUpToTheChapterEnd)
{
    Go("Entrance");
    EXPECT_FALSE(Shown("zone_goto_TableHO"));
    Click("zone_shkaf");
    for (const char* piece : {"item_ch7_bottle_index1_5", "item_ch7_bottle_index2_5", "item_ch7_bottle_index3_5"})
        Take(piece);
    Go("Coffeetable");
    for (const char* piece : {"item_ch7_bottle_index4_5", "item_ch7_bottle_index5_5"})
        Take(piece);
    EXPECT_TRUE(Bar()->IsItemComplete("ch7_bottle"));

    Go("Elevator");
    EXPECT_FALSE(Shown("item_ch7_bottle_index2_5"));
    EXPECT_TRUE(Click("zone_fire", HoldFromBar("ch7_bottle")));
    EXPECT_EQ(Bar()->FindEntry("ch7_bottle"), nullptr);
    Take("item_ch7_fire_extinguisher");
    Run(1.0f);
    TransformNode* extinguisher = HoldFromBar("ch7_fire_extinguisher");
    EXPECT_TRUE(Click("zone_fire", extinguisher));
    scene->Update(1.1f);
    EXPECT_TRUE(Click("zone_fire", extinguisher));
    EXPECT_EQ(Bar()->FindEntry("ch7_fire_extinguisher"), nullptr);
    Go("Entrance");
    EXPECT_FALSE(Shown("bg_fire_extinguisher"));

    // The box, closed, opens the first search; its key opens the box.
    Go("Box");
    Go("Entrance");
    EXPECT_TRUE(Shown("zone_goto_TableHO"));
    FindAll(*Go("TableHO"));
    Go("Box");
    EXPECT_TRUE(Click("zone_lock", HoldFromBar("ch7_key")));
    Run(0.6f);
    ASSERT_NE(TopLamps(), nullptr);
    EXPECT_FALSE(TopLamps()->IsActive());
    TopLamps()->Back(nullptr);
    Run(1.0f);

    // Lamp pieces in the open and under the pillows; wires under a
    // magazine, in the entrance and in the lamp zoom.
    EXPECT_STREQ(TopName(), "Elevator");
    Go("Elevator");
    Take("item_ch7_lamp_index4_5");
    Take("item_ch7_lamp_index5_5");
    Go("Coffeetable");
    for (const char* zone : {"zone_pillow_1", "zone_pillow_2", "zone_pillow_3", "zone_magazine_4"})
        Click(zone);
    for (const char* piece : {"item_ch7_lamp_index1_5", "item_ch7_lamp_index2_5", "item_ch7_lamp_index3_5",
                              "item_ch7_wire_index3_5", "item_ch7_wire_index4_5"})
        Take(piece);
    Go("Entrance");
    Take("item_ch7_wire_index5_5");
    Go("Lamp");
    Go("Entrance");
    EXPECT_TRUE(Shown("zone_goto_TableHO")); // the second search is open
    FindAll(*Go("TableHO"));
    Go("Lamp");
    TransformNode* scissors = HoldFromBar("ch7_scissors");
    Click("zone_wire1", scissors);
    Click("zone_wire2", scissors);
    EXPECT_TRUE(Bar()->IsItemComplete("ch7_lamp"));
    EXPECT_TRUE(Bar()->IsItemComplete("ch7_wire"));

    // The puzzle takes both and is won on the laid path.
    Go("Elevator");
    Click("zone_goto_Box");
    Run(1.0f);
    qhLamps* lamps = TopLamps();
    ASSERT_NE(lamps, nullptr);
    ASSERT_TRUE(lamps->IsActive());
    EXPECT_EQ(Bar()->FindEntry("ch7_lamp"), nullptr);
    EXPECT_EQ(Bar()->FindEntry("ch7_wire"), nullptr);
    for (const Cell& cell : LampsPath())
        lamps->SetTurn(cell.row, cell.column, cell.turn);
    lamps->CheckConnections();
    EXPECT_EQ(lamps->GetLitLamps(), 4);
    RunGame(1.2f);
    EXPECT_EQ(GetGlobalVar("ch7_Lamps_finished"), 1);
    Run(1.0f);
    EXPECT_STREQ(TopName(), "Elevator");
    Run(1.5f);
    EXPECT_EQ(GetPlayerData()->GetResumeScene(), "Cell");
    EXPECT_EQ(GetPlayerData()->GetResumeChapter(), 6);
}

} // namespace
