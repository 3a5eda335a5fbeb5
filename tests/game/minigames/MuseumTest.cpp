// The two museum puzzles: painting the mask's strokes with brush, pots and
// eraser, and clearing the heap over the item.
#include "PuzzleWorld.h"

#include "engine/resources/Saver.h"
#include "engine/scene/ModelData.h"
#include "game/minigames/qhMuseumCorridor.h"
#include "game/minigames/qhMuseumEntrance.h"

#include <string>

namespace {

// Fixture with five strokes, two pots, a brush and an eraser placed apart, so that a press at a
// node's centre meets that node alone.
struct MuseumCorridor : PuzzleWorld<qhMuseumCorridor> {
    Model* strokes[5] = {};
    void SetUp() override
    {
        PuzzleWorld::SetUp();
        TransformNode* mask = Node<TransformNode>("mask", 0, 0);
        TransformNode* group = Node<TransformNode>("stroke", 0, 0, mask);
        // The centres lie 20 apart and the nodes are 10 wide: stroke 0 covers x 95 to 105, stroke
        // 1 covers 115 to 125. A press at (120, 100) therefore reaches strokes[1] only.
        for (int i = 0; i < 5; ++i)
            strokes[i] = Node<Model>(("1s" + std::to_string(i)).c_str(), 100.0f + 20.0f * float(i), 100, group);
        TransformNode* shadow = Node<TransformNode>("shadow", 0, 0);
        Node<Model>("1pot", 100, 300, shadow);
        Node<Model>("2pot", 130, 300, shadow);
        Model* brush = Node<Model>("brush", 300, 300);
        Node<TransformNode>("1spot", 0, 0, brush)->SetVisible(false);
        Node<TransformNode>("2spot", 0, 0, brush)->SetVisible(false);
        Model* eraser = Node<Model>("eraser", 400, 300);
        Node<TransformNode>("spot", 0, 0, eraser)->SetVisible(false);
        // The stroke table outlives a single game, so it is reset before SetupPuzzle; otherwise
        // the colours of an earlier test could show up in this one.
        ApplyMuseumCorridorState(nullptr);
        game->SetupPuzzle(pane, true, true);
    }
    // Down and up go into separate frames because the game sees the button through its own Update.
    // Play then runs about 0.1 s of movers and engine frames, without calling game->Update itself.
    void Press(float x, float y)
    {
        Step(x, y, 0, true);
        Step(x, y, 0, false);
        Play(0.1f);
    }
};

TEST_F(MuseumCorridor, BrushPaintsOnlyAfterAPotAndThreeWrongStrokesFinish)
{
    ASSERT_EQ(game->GetStrokes().size(), 5u);
    // An unpainted stroke counts as wrong, so the count starts at the full five.
    EXPECT_EQ(game->CountWrong(), 5);
    Press(300, 300); // the brush
    EXPECT_EQ(game->GetCarried(), game->GetBrush());
    Press(100, 100); // a dry brush carries -1
    EXPECT_EQ(strokes[0]->GetTag(), 0);

    Press(100, 300); // pot 1
    EXPECT_EQ(game->GetHand()->GetTag(), 1);
    EXPECT_TRUE(game->GetBrush()->FindChild("1spot")->IsVisible(false));
    Press(100, 100);
    EXPECT_EQ(strokes[0]->GetTag(), 1);
    EXPECT_EQ(strokes[0]->GetColor(), qhMuseumCorridor::kColours[1]);
    // strokes[0] may be the first or the last record. The other end is still unpainted, so the sum
    // is 1 + 0 = 1 either way.
    EXPECT_EQ(MuseumCorridorState()[0].colour + MuseumCorridorState()[4].colour, 1); // stored, whatever the order
    EXPECT_FALSE(game->IsFinished()); // four wrong
    // No second dip is needed: the brush keeps colour 1 after a stroke. Going from four wrong to
    // three is what finishes the puzzle, so up to three strokes may stay wrong.
    Press(120, 100);
    EXPECT_EQ(game->CountWrong(), 3);
    EXPECT_TRUE(game->IsFinished());
}

// A repeated Win must not open the panel again, and once the puzzle is won a press on the brush no
// longer picks it up.
TEST_F(MuseumCorridor, ASkipGivesTheMaskOnceAndTheToolsStayPut)
{
    AddCountedPanel("Inventory");
    game->Win(0);
    game->Win(0);
    Play(1.0f);
    EXPECT_EQ(Openings(), 1);
    Press(300, 300);
    EXPECT_EQ(game->GetCarried(), nullptr);
}

TEST_F(MuseumCorridor, EraserClearsAStrokeToTransparent)
{
    Press(300, 300);
    Press(130, 300); // pot 2
    Press(100, 100);
    EXPECT_EQ(strokes[0]->GetTag(), 2);
    // Changing tools puts the brush back under the pane and resets the hand's tag to 0, so the
    // colour of pot 2 does not pass to the eraser.
    Press(400, 300); // the eraser: the brush goes home
    EXPECT_EQ(game->GetCarried(), game->GetEraser());
    EXPECT_EQ(game->GetBrush()->GetParent(), pane);
    EXPECT_EQ(game->GetHand()->GetTag(), 0);
    Press(100, 100);
    // Tag 0 is also the unpainted state, so an erased stroke looks to the game like one that was
    // never painted.
    EXPECT_EQ(strokes[0]->GetTag(), 0);
    EXPECT_EQ(strokes[0]->GetColor(), 0x00000000u);
}

// Fixture for the heap puzzle. Each test builds its own heap and calls SetupPuzzle afterwards,
// since the pieces must be in the tree before the game collects them.
struct MuseumEntrance : PuzzleWorld<qhMuseumEntrance> {
    // A square hit polygon of half size h around the model's origin.
    static void Shape(Model* model, float h)
    {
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
    }
    // The position is relative to the parent; without a parent the model goes directly under the
    // pane.
    Model* Shaped(const char* name, float x, float y, float h, TransformNode* parent = nullptr)
    {
        Model* model = Node<Model>(name, x, y, parent);
        Shape(model, h);
        return model;
    }
    // The middle step only moves the pointer, its button being the default -1. The half second at
    // the end gives a piece that is sent back time to arrive before its position is checked.
    void Drag(float x, float y, float tx, float ty)
    {
        Step(x, y, 0, true);
        Step(tx, ty);
        Step(tx, ty, 0, false);
        Play(0.5f);
    }
};

TEST_F(MuseumEntrance, ASkipGivesThePliersOnceAndTheHeapStaysPut)
{
    AddCountedPanel("Inventory");
    Model* back = Shaped("back", 0, 0, 50);
    Model* piece = Shaped("me1", 5, 0, 10, back);
    Shaped("item", 0, 0, 10, back);
    ApplyMuseumEntranceState(nullptr);
    game->SetupPuzzle(pane);
    game->Win(0);
    game->Win(0);
    EXPECT_EQ(Openings(), 1);
    // (5, 0) is the centre of the piece, so only the finished state can keep it from being picked
    // up.
    Drag(5, 0, 300, 300);
    EXPECT_EQ(piece->GetParent(), back);
    EXPECT_NEAR(piece->GetPosition()->x, 5.0f, 0.01f);
}

TEST_F(MuseumEntrance, PieceMovedOutOfItsGroupComesBackWhereItWasDropped)
{
    Model* back = Shaped("back", 0, 0, 50);
    // The group sits at x 200, so a piece at local (0, 0) starts at world (200, 0). The test can
    // then tell a restored parent from a restored position.
    TransformNode* pile = Node<TransformNode>("pile", 200, 0, back);
    Model* piece = Shaped("me1", 0, 0, 10, pile);
    Shaped("item", 0, 0, 10, back);
    ApplyMuseumEntranceState(nullptr);
    game->SetupPuzzle(pane);
    Drag(200, 0, 300, 300); // off the heap, now under the board
    ASSERT_EQ(piece->GetParent(), back);
    const std::string path = m_home + "/entrance.bin";
    Saver out;
    ASSERT_TRUE(out.OpenWrite(path) && SaveMuseumEntranceState(out) && out.Close());
    // Emptying the table between saving and loading makes sure that the records checked below come
    // from the file.
    ApplyMuseumEntranceState(nullptr);
    Saver in;
    ASSERT_TRUE(in.OpenRead(path) && LoadMuseumEntranceState(in));
    // The document puts it back in its group; the table moves it out again.
    piece->AttachTo(pile, false);
    piece->SetPosition({0, 0});
    // Given a game, the call applies the loaded records to its nodes; given null, as above, it
    // only resets the table.
    ApplyMuseumEntranceState(game);
    EXPECT_EQ(piece->GetParent(), back);
    EXPECT_TRUE(piece->GetWorldPosition().Equals({300, 300}));
}

TEST_F(MuseumEntrance, PiecesDroppedOnTheHeapFlyBackAndTheItemNeedsAtMostOneOverIt)
{
    Model* back = Shaped("back", 0, 0, 50); // the heap: -50..50
    Model* near = Shaped("me1", 5, 0, 10, back);
    Shaped("me2", -8, 0, 10, back);
    Model* item = Shaped("item", 0, 0, 10, back);
    ApplyMuseumEntranceState(nullptr);
    game->SetupPuzzle(pane);
    ASSERT_EQ(game->GetPieces().size(), 3u);
    // The item is counted among the pieces and comes last, which is why two pieces give a size of
    // three.
    EXPECT_EQ(game->GetPieces().back(), item);
    // The item spans -10 to 10, me1 spans -5 to 15 and me2 spans -18 to 2, so both overlap it.
    EXPECT_EQ(game->CountOverItem(), 2);

    Step(8, 0, 0, true); // two pieces over the item: nothing
    Step(8, 0, 0, false);
    EXPECT_FALSE(game->IsFinished());

    // x 12 lies on me1 but past the item's edge at 10. The grab offset of 12 - 5 = 7 is kept, so
    // the piece is let go with its centre at 38, still over the heap.
    Drag(12, 0, 45, 0); // half on the heap: back to where it was picked
    EXPECT_EQ(near->GetParent(), back);
    EXPECT_NEAR(near->GetPosition()->x, 5.0f, 0.01f);

    Drag(12, 0, 300, 300); // off the heap: it stays
    // The same grab offset of 7 applies: 300 - 7 = 293.
    EXPECT_NEAR(near->GetPosition()->x, 293.0f, 0.01f);
    for (const MuseumEntranceRecord& r : MuseumEntranceState())
        if (r.name == "me1") {
            EXPECT_NEAR(r.x, 293.0f, 0.01f);
        }
    EXPECT_EQ(game->CountOverItem(), 1);
    // Only me2 still overlaps the item, and it ends at x 2, so the press at 8 lands on the item
    // itself.
    Step(8, 0, 0, true);
    EXPECT_TRUE(game->IsFinished());
}

} // namespace
