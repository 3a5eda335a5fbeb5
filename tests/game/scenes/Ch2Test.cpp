// Chapter-2 scene scripts on scene panels built in the test: zones clicked
// with and without held nodes, flags and scene variables across visits,
// and the chapter end.
#include "../flow/GameWorld.h"

#include "engine/core/Functors.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelControl.h"
#include "game/scenes/ch2/Ch2Scenes.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_nodes;

struct Ch2 : GameWorld {
    void SetUp() override
    {
        GameWorld::SetUp();
        Functors::Instance()->AddPanelCreateFunc("ch2scene", [](PaneObject* pane) {
            float x = 0.0f;
            for (const std::string& name : g_nodes) {
                auto* c = new PanelControlButton();
                c->SetName(name.c_str());
                c->SetRect({x, 0.0f}, {x + 100.0f, 100.0f});
                c->AttachTo(pane, false);
                x += 200.0f;
            }
        });
    }
    // Opens a scene of chapter 2 over a panel holding the named nodes.
    template <class T>
    T* Open(const char* name, std::vector<std::string> nodes)
    {
        g_nodes = std::move(nodes);
        auto desc = std::make_unique<PanelDesc>();
        desc->name = std::string("ch2_") + name;
        desc->createFunc = Functors::Instance()->GetPanelCreateFuncID("ch2scene");
        PanelManager::Instance()->AddDescriptor(std::move(desc));
        auto* scene = new T();
        App()->PushLevel(scene);
        scene->Load(name, 2, "", 0);
        return scene;
    }
    static void Close(qhAdventure* scene)
    {
        scene->Leave();
        if (PaneObject* panel = scene->GetPanel())
            panel->Release();
    }
    static TransformNode* Node(qhAdventure* scene, const char* name) { return scene->FindNode(name); }
    static bool Shown(qhAdventure* scene, const char* name) { return Node(scene, name)->IsVisible(false); }
    // A node standing for a held item or scene node of that name.
    PanelControlButton* Held(const char* name)
    {
        auto* c = new PanelControlButton();
        c->SetName(name);
        m_held.push_back(c);
        return c;
    }
    void TearDown() override
    {
        for (PanelControlButton* c : m_held)
            c->Release();
        GameWorld::TearDown();
    }
    std::vector<PanelControlButton*> m_held;
};

TEST_F(Ch2, DoorOpensOnceAVisitAndSwitchesTheManorFrontExits)
{
    auto* door = Open<qhAdvCh2_Door>("Door", {"bg_door", "zone_door"});
    EXPECT_FALSE(Shown(door, "bg_door"));
    EXPECT_TRUE(door->OnZoneClick(Node(door, "zone_door"), nullptr));
    EXPECT_TRUE(Shown(door, "bg_door"));
    EXPECT_EQ(GetGlobalVar("ch2_Door_opened"), 1);
    EXPECT_TRUE(door->OnZoneClick(Node(door, "zone_door"), nullptr));
    Close(door);

    auto* front = Open<qhAdvCh2_ManorFront>("ManorFront", {"zone_goto_Door", "zone_goto_Side"});
    EXPECT_FALSE(Shown(front, "zone_goto_Door"));
    EXPECT_TRUE(Shown(front, "zone_goto_Side"));
    EXPECT_EQ(GetGlobalVar("ch2_ManorHO1_unloked"), 1);
}

TEST_F(Ch2, CrowbarTakesTheBoardsOffOneByOneThenTheDoorOpens)
{
    std::vector<std::string> nodes = {"zone_goto_Corridor1", "bg_Basement_open", "bg_stair"};
    for (int i = 0; i < 4; ++i) {
        nodes.push_back("bg_board_0" + std::to_string(i));
        nodes.push_back("zone_board_" + std::to_string(i));
    }
    auto* side = Open<qhAdvCh2_Side>("Side", nodes);
    PanelControlButton* lom = Held("lom");
    // Outside every board: the boards stay.
    static_cast<WinMouse*>(Mouse::Instance())->OnMove({5000.0f, 5000.0f});
    EXPECT_TRUE(side->OnZoneClick(Node(side, "zone_goto_Corridor1"), lom));
    EXPECT_LE(GetSceneVar("m_doski_out"), 0);
    // Board 2 by its zone, then the doorway takes the first left, twice more.
    EXPECT_TRUE(side->OnZoneClick(Node(side, "zone_board_2"), lom));
    EXPECT_EQ(GetSceneVar("m_doski_2"), 1);
    EXPECT_FALSE(Shown(side, "zone_board_2"));
    static_cast<WinMouse*>(Mouse::Instance())->OnMove({50.0f, 50.0f});
    for (int board : {0, 1, 3}) {
        EXPECT_LE(GetSceneVar("m_doski_out"), 0);
        EXPECT_TRUE(side->OnZoneClick(Node(side, "zone_goto_Corridor1"), lom));
        EXPECT_EQ(GetSceneVar(("m_doski_" + std::to_string(board)).c_str()), 1) << board;
    }
    EXPECT_EQ(GetSceneVar("m_doski_out"), 1);
    EXPECT_TRUE(side->OnZoneClick(Node(side, "zone_goto_Corridor1"), nullptr));
    EXPECT_EQ(GetSceneVar("m_door_opened"), 1);
    EXPECT_TRUE(Shown(side, "bg_Basement_open"));
    // A stair fitted while dark: the way down stays shut.
    EXPECT_TRUE(side->OnZoneClick(Node(side, "zone_goto_Corridor1"), Held("stair")));
    EXPECT_EQ(GetSceneVar("m_stair_on"), 1);
    EXPECT_TRUE(side->OnZoneClick(Node(side, "zone_goto_Corridor1"), nullptr));
}

TEST_F(Ch2, TheAxeComesOutOnTheThirdPullAcrossVisits)
{
    const std::vector<std::string> nodes = {"zone_topor", "bg_topor_1", "bg_topor_2", "bg_crash", "zone_goto_Hall"};
    auto* corridor = Open<qhAdvCh2_Corridor2>("Corridor2", nodes);
    EXPECT_EQ(GetGlobalVar("ch2_EBox_off"), 1);
    EXPECT_FALSE(Shown(corridor, "zone_goto_Hall"));
    EXPECT_TRUE(corridor->OnZoneClick(Node(corridor, "zone_topor"), nullptr));
    EXPECT_EQ(GetSceneVar("m_topor_counter"), 0);
    Close(corridor);

    SetGlobalVar("ch2_Corridor2_water_off", 1);
    corridor = Open<qhAdvCh2_Corridor2>("Corridor2", nodes);
    EXPECT_TRUE(Shown(corridor, "zone_goto_Hall"));
    EXPECT_TRUE(corridor->OnZoneClick(Node(corridor, "zone_topor"), nullptr));
    EXPECT_LE(GetSceneVar("m_topor_off"), 0);
    EXPECT_TRUE(corridor->OnZoneClick(Node(corridor, "zone_topor"), nullptr));
    EXPECT_EQ(GetSceneVar("m_topor_off"), 1);
    EXPECT_FALSE(Shown(corridor, "zone_topor"));
    EXPECT_TRUE(Shown(corridor, "bg_crash"));
}

TEST_F(Ch2, SearchRulesThatActAnswerTheClickAsTaken)
{
    // Zones that open or load something during a search: the click is theirs,
    // not a miss of the search.
    SetGlobalVar("ch2_CarHO1_unloked", 1);
    auto* car = Open<qhAdvCh3_CarHO>(
        "CarHO", {"zone_gun", "zone_bullet", "bg_bullet", "RevolverClosed", "bg_RevolverOpened", "label_1"});
    car->OnHOObjectActivated(Node(car, "RevolverClosed"));
    EXPECT_TRUE(car->OnZoneClick(Node(car, "zone_gun"), Held("bg_bullet")));
    EXPECT_EQ(GetSceneVar("m_gun_loaded"), 1);
    Close(car);

    auto* manor = Open<qhAdvCh3_ManorHO>("ManorHO", {"zone_niz", "boots", "bg_door_niz_close", "label_ho1_1"});
    manor->OnHOObjectActivated(Node(manor, "boots"));
    EXPECT_TRUE(manor->OnZoneClick(Node(manor, "zone_niz"), nullptr));
    EXPECT_EQ(GetSceneVar("m_niz_opened"), 1);
}

TEST_F(Ch2, ElectricBoxShowsBothSwitchesAsTheyWereLeft)
{
    SetGlobalVar("ch2_Side_Light_on", 0);
    SetGlobalVar("ch2_Basement_Light_on", 1);
    auto* box = Open<qhAdvCh2_EBox>("EBox", {"bg_switch_off_left", "bg_switch_on_left", "bg_ind_on_left",
                                             "bg_switch_off_right", "bg_switch_on_right", "bg_ind_on_right"});
    struct Case {
        const char* node;
        bool opaque;
    };
    for (Case c : {Case{"bg_switch_off_left", true}, Case{"bg_switch_on_left", false}, Case{"bg_ind_on_left", false},
                   Case{"bg_switch_off_right", false}, Case{"bg_switch_on_right", true}})
        EXPECT_EQ(Node(box, c.node)->GetColor() >> 24 == 0xFF, c.opaque) << c.node;
}

TEST_F(Ch2, TheCleanedWallEndsTheChapterAfterASecond)
{
    auto* wall = Open<qhAdvCh2_Portrait_zoom2>("Inside_zoom2", {"zone_wall"});
    EXPECT_EQ(GetGlobalVar("ch2_painting_explored"), 1);
    EXPECT_TRUE(wall->OnZoneClick(Node(wall, "zone_wall"), Held("Gloves")));
    EXPECT_EQ(GetGlobalVar("ch2_highlight_window"), 1);
    EXPECT_TRUE(wall->OnZoneClick(Node(wall, "zone_wall"), Held("3in1")));
    EXPECT_TRUE(wall->IsInputBlocked());
    Run(0.5f);
    EXPECT_EQ(GetPlayerData()->GetResumeChapter(), 1);
    Run(1.0f);
    EXPECT_EQ(GetGlobalVar("ch2_painting_explored"), -1);
    EXPECT_EQ(GetPlayerData()->GetResumeScene(), "Corridor");
    EXPECT_EQ(GetPlayerData()->GetResumeChapter(), 4);
}

} // namespace
