// Every reader of the mouse takes a player's click, however short: one table
// of readers (a scene zone, an item pick, a search object, a held item used
// on a zone, the message box, minigame presses, drags picked on a press and
// dropped on a release, a panel button), each clicked through the mouse's
// messages and the application's frame loop twice: with the press and the
// release before one frame, and with them a frame apart.
//
// A row is a fixture of its reader's tests with two more functions:
// Arrange builds the reader and says where the click presses and where it
// releases (the same point for a plain click, the drop point for a drag);
// Expect checks what the reader did with the click.
#include "tests/game/minigames/MinigameWorld.h"
#include "tests/game/minigames/PuzzleWorld.h"
#include "tests/game/scenes/Ch5World.h"

#include "engine/scene/Model.h"
#include "engine/scene/ModelData.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelControl.h"
#include "game/adventure/qhInventory.h"
#include "game/flow/qhGameData.h"
#include "game/minigames/qhLamps.h"
#include "game/minigames/qhMuseumCorridor.h"
#include "game/minigames/qhMuseumEntrance.h"
#include "game/minigames/qhPaperCracked.h"
#include "game/minigames/qhRGPuzzle.h"
#include "game/minigames/qhTemplePrison.h"
#include "game/scenes/ch5/Ch5Scenes.h"

#include <memory>
#include <string>
#include <vector>

namespace {

struct Gesture {
    math::vector2 press;
    math::vector2 release;
};

math::vector2 Centre(TransformNode* node)
{
    auto* model = dynamic_cast<Model*>(node);
    return model ? model->GetBounds().Center() : math::vector2();
}

Gesture ClickOn(TransformNode* node) { return {Centre(node), Centre(node)}; }

// ---- the scene's readers (chapter 5 scenes on laid out panels) ----

const std::vector<std::string> kCorridor = {"zone_goto_Office", "bg_closeright"};

// A zone's own action: the closed office door's remark.
struct SceneZone : Ch5World {
    void Arrange(Gesture& click)
    {
        ASSERT_NE(Open<qhAdvCh5_Corridor>("Corridor", kCorridor), nullptr);
        click = ClickOn(Node("zone_goto_Office"));
    }
    void Expect() { EXPECT_EQ(GetMessageCounter("$ID_CH5_Entrance_Door"), 0) << "the door's remark, once"; }
};

// An item of the scene flies to the bar.
struct ItemPick : Ch5World {
    void Arrange(Gesture& click)
    {
        ASSERT_NE(Open<qhAdvCh5_Hall>("Hall", {"zone_goto_TableHO", "item_ch5colors"}), nullptr);
        scene->Activate(); // the greeting is over
        click = ClickOn(Node("item_ch5colors"));
    }
    void Expect()
    {
        EXPECT_FALSE(Shown("item_ch5colors"));
        EXPECT_EQ(GetGlobalVar("ch5_colors_finded"), 1);
        EXPECT_EQ(Items("ch5colors"), 1) << "the item arrives in the bar, once";
    }
};

const std::vector<std::string> kTable = {"paintbrush", "hourglass", "cup",     "zone_comp", "zone_key",
                                         "zone_box",   "label_0",   "label_1", "label_2"};

// An object of the running search is found.
struct SearchObject : Ch5World {
    void Arrange(Gesture& click)
    {
        Open("Hall", {"zone_goto_TableHO"}); // the search is open from here on
        ASSERT_NE(Open<qhAdvCh5_TableHO>("TableHO", kTable), nullptr);
        ASSERT_TRUE(scene->IsHOMode());
        ASSERT_EQ(Node("paintbrush")->GetTag(), 1) << "clickable";
        click = ClickOn(Node("paintbrush"));
    }
    void Expect()
    {
        EXPECT_LT(Node("paintbrush")->GetTag(), 0) << "found";
        ASSERT_NE(Group("paintbrush"), nullptr);
        EXPECT_EQ(Group("paintbrush")->active, 0);
        EXPECT_EQ(scene->GetMissCounter(), 0.0f);
    }
};

// The key in hand opens the office door.
struct HeldItemOnZone : Ch5World {
    void Arrange(Gesture& click)
    {
        ASSERT_NE(Open<qhAdvCh5_Corridor>("Corridor", kCorridor), nullptr);
        ASSERT_NE(Held("ch5key"), nullptr);
        ASSERT_NE(scene->GetHeldNode(), nullptr);
        click = ClickOn(Node("zone_goto_Office"));
    }
    void Expect()
    {
        EXPECT_EQ(GetGlobalVar("ch5_door_opened"), 1);
        EXPECT_EQ(scene->GetHeldNode(), nullptr) << "the key is used up";
    }
};

// A click on the message box puts the message away, and is the box's alone:
// the zone under it does not see it.
struct MessageBox : Ch5World {
    void Arrange(Gesture& click)
    {
        ASSERT_NE(Open<qhAdvCh5_Corridor>("Corridor", kCorridor), nullptr);
        AddPanel("AdvTutorial");
        PaneObject* box = PanelManager::Instance()->AddPanel("AdvTutorial", nullptr);
        ASSERT_NE(box, nullptr);
        MinigameWorld::Node(box, "Text");
        const math::vector2 door = Centre(Node("zone_goto_Office"));
        MinigameWorld::Box(box, "Back", door.x, door.y, 100, 100);
        scene->ShowMessage("$ID_CLICK_PROBE");
        scene->ClearMessageFlag();
        ASSERT_EQ(scene->GetCurrentMessage(), "$ID_CLICK_PROBE");
        click = {door, door};
    }
    void Expect()
    {
        EXPECT_EQ(scene->GetCurrentMessage(), "");
        EXPECT_LT(GetMessageCounter("$ID_CH5_Entrance_Door"), 0) << "the zone under the box took the click";
    }
};

// ---- the minigames' readers, each the top level of the frame loop ----

// A press takes a pipe piece into the cursor.
struct RGPuzzlePress : PuzzleWorld<qhRGPuzzle> {
    PanelControl* piece = nullptr;
    void Arrange(Gesture& click)
    {
        TransformNode* back = Node<Model>("back", 0, 0);
        Node<Model>("rectm", 200, 200, back, 400.0f);
        piece = Node("rgpz_0_0", 100, 100, back, 20.0f);
        for (const char* child : {"green", "red", "sh_out", "sh_in"})
            Node<TransformNode>(child, 0, 0, piece);
        Node<TransformNode>("pos0", 300, 300, back);
        game->SetupPuzzle(pane);
        ASSERT_EQ(game->GetPieces().size(), 1u);
        Levels()->PushLevel(game);
        click = ClickOn(piece);
    }
    void Expect() { EXPECT_EQ(piece->GetParent(), game->GetCursor()) << "the piece is in the cursor"; }
};

// A press turns the tile under it by a quarter.
struct LampsPress : MinigameWorld {
    std::unique_ptr<qhLamps> game;
    int start = 0;
    void Arrange(Gesture& click)
    {
        ApplyLampsState(nullptr);
        Model* tile = Box(root, "l_2_03", 300, 300, 40, 40);
        Box(tile, "l", 0, 0, 40, 40);
        game = std::make_unique<qhLamps>();
        SetGlobalVar("ch6_mg_lamps", 1);
        game->Setup(root);
        ASSERT_TRUE(game->IsActive());
        start = game->GetTurn(2, 3);
        Levels()->PushLevel(game.get());
        click = ClickOn(tile);
    }
    void Expect() { EXPECT_EQ(game->GetTurn(2, 3), (start + 1) % 4) << "one quarter turn"; }
    void TearDown() override
    {
        game.reset();
        qhInventory::Destroy();
        MinigameWorld::TearDown();
    }
};

// A press takes the brush.
struct MuseumCorridorPress : PuzzleWorld<qhMuseumCorridor> {
    void Arrange(Gesture& click)
    {
        TransformNode* mask = Node<TransformNode>("mask", 0, 0);
        TransformNode* group = Node<TransformNode>("stroke", 0, 0, mask);
        Node<Model>("1s0", 100, 100, group);
        TransformNode* shadow = Node<TransformNode>("shadow", 0, 0);
        Node<Model>("1pot", 100, 300, shadow);
        Model* brush = Node<Model>("brush", 300, 300);
        Node<TransformNode>("1spot", 0, 0, brush)->SetVisible(false);
        Model* eraser = Node<Model>("eraser", 400, 300);
        Node<TransformNode>("spot", 0, 0, eraser)->SetVisible(false);
        ApplyMuseumCorridorState(nullptr);
        game->SetupPuzzle(pane, true, true);
        ASSERT_EQ(game->GetCarried(), nullptr);
        Levels()->PushLevel(game);
        click = ClickOn(brush);
    }
    void Expect() { EXPECT_EQ(game->GetCarried(), game->GetBrush()); }
};

// The top piece of the torn note, dragged onto its place on the sheet, snaps in.
struct PaperCrackedDrag : MinigameWorld {
    std::unique_ptr<qhPaperCracked> game;
    Model* piece = nullptr;
    void Arrange(Gesture& click)
    {
        ApplyPaperCrackedState(nullptr);
        TransformNode* board = Node(root, "pp_bg");
        TransformNode* sheet = Node(board, "rdy");
        sheet->SetPosition({400, 300});
        Node(sheet, "ready")->SetVisible(false);
        for (const char* name : {"pp_1", "pp_2", "pp_3"})
            Box(board, name, 0, 0, 40, 40);
        game = std::make_unique<qhPaperCracked>();
        game->Setup(root, 800, 600);
        ASSERT_EQ(game->GetLoose().size(), 3u);
        piece = game->GetLoose().back(); // drawn on top: nothing covers it
        Levels()->PushLevel(game.get());
        // The piece's place is its origin on the sheet's.
        click = {Centre(piece), {400.0f, 300.0f}};
        click.release.Add(Centre(piece));
        click.release.Sub(piece->GetWorldPosition());
    }
    void Expect()
    {
        EXPECT_EQ(piece->GetParent(), game->GetSheet()) << "snapped in";
        EXPECT_EQ(game->GetLoose().size(), 2u);
    }
    void TearDown() override
    {
        game.reset();
        MinigameWorld::TearDown();
    }
};

// A piece dragged off the heap stays where it is dropped.
struct MuseumEntranceDrag : PuzzleWorld<qhMuseumEntrance> {
    Model* back = nullptr;
    Model* piece = nullptr;
    // A model with a square hit polygon of half size h around its origin.
    Model* Shaped(const char* name, float x, float y, float h, TransformNode* parent = nullptr)
    {
        Model* model = Node<Model>(name, x, y, parent);
        math::polygon square;
        square.SetCount(4);
        square.SetPoint(0, {-h, -h});
        square.SetPoint(1, {h, -h});
        square.SetPoint(2, {h, h});
        square.SetPoint(3, {-h, h});
        ModelData data{};
        data.polygons = &square;
        data.polygonCount = 1;
        model->BuildFromData(&data, 999);
        return model;
    }
    void Arrange(Gesture& click)
    {
        back = Shaped("back", 0, 0, 50); // the heap: -50..50
        piece = Shaped("me1", 5, 0, 10, back);
        Shaped("item", 0, 0, 10, back);
        ApplyMuseumEntranceState(nullptr);
        game->SetupPuzzle(pane);
        Levels()->PushLevel(game);
        click = {{12.0f, 0.0f}, {300.0f, 300.0f}}; // on the piece beside the item
    }
    void Expect()
    {
        EXPECT_EQ(piece->GetParent(), back);
        EXPECT_NEAR(piece->GetPosition()->x, 293.0f, 0.01f);
        EXPECT_NEAR(piece->GetPosition()->y, 300.0f, 0.01f);
        EXPECT_FALSE(game->IsFinished());
    }
};

// A block dragged along its row goes to the cell nearest to its drop.
struct TemplePrisonDrag : PuzzleWorld<qhTemplePrison> {
    Model* block = nullptr;
    void Arrange(Gesture& click)
    {
        TransformNode* back = Node<TransformNode>("back", 0, 0);
        TransformNode* matrix = Node<TransformNode>("matrix", 0, 0, back);
        ApplyTemplePrisonState(nullptr);
        block = Node<Model>("bh2", 0, 0, matrix, 20.0f);
        game->SetupPuzzle(pane);
        Levels()->PushLevel(game);
        click = {{0.0f, 0.0f}, {100.0f, 0.0f}};
    }
    void Expect()
    {
        EXPECT_EQ(game->GetPicked(), nullptr) << "dropped";
        EXPECT_FLOAT_EQ(block->GetPosition()->x, 2 * qhTemplePrison::kCell);
    }
};

// ---- a button of a panel ----

struct CountingButton : PanelControlButton {
    BUTTON_DESCRIPTOR desc;
    int clicks = 0;
    CountingButton()
    {
        m_desc = &desc;
        desc.silence = true;
        SetRect({0.0f, 0.0f}, {100.0f, 40.0f});
    }
    bool Activate() override
    {
        ++clicks;
        return PanelControlButton::Activate();
    }
};

struct PanelButton : GameWorld {
    CountingButton* button = nullptr;
    void Arrange(Gesture& click)
    {
        AddPanel("ClickProbe");
        PaneObject* panel = PanelManager::Instance()->AddPanel("ClickProbe", nullptr);
        ASSERT_NE(panel, nullptr);
        button = new CountingButton();
        button->AttachTo(panel, false);
        button->SetPosition({300.0f, 300.0f});
        click = ClickOn(button);
    }
    void Expect() { EXPECT_EQ(button->clicks, 1); }
};

// ---- the table ----

using Readers = ::testing::Types<SceneZone, ItemPick, SearchObject, HeldItemOnZone, MessageBox, RGPuzzlePress,
                                 LampsPress, MuseumCorridorPress, PaperCrackedDrag, MuseumEntranceDrag,
                                 TemplePrisonDrag, PanelButton>;

template <class Row>
struct ClickReaders : Row {
    void Deliver(bool oneFrame)
    {
        Gesture click;
        this->Arrange(click);
        if (::testing::Test::HasFatalFailure())
            return;
        this->PlayerClick(click.press, click.release, oneFrame);
        this->Expect();
    }
};

TYPED_TEST_SUITE(ClickReaders, Readers);

TYPED_TEST(ClickReaders, PressAndReleaseBeforeOneFrame) { this->Deliver(true); }

TYPED_TEST(ClickReaders, PressAndReleaseAFrameApart) { this->Deliver(false); }

} // namespace
