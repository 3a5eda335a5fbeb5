// The sliding blocks: the free range at pick time, the snap to the nearest
// cell and the main block's way out.
#include "PuzzleWorld.h"

#include "engine/scene/NodeSearch.h"
#include "game/minigames/qhTemplePrison.h"

namespace {

constexpr float kCell = qhTemplePrison::kCell;

struct TemplePrison : PuzzleWorld<qhTemplePrison> {
    TransformNode* matrix = nullptr;
    void SetUp() override
    {
        PuzzleWorld::SetUp();
        TransformNode* back = Node<TransformNode>("back", 0, 0);
        matrix = Node<TransformNode>("matrix", 0, 0, back);
        ApplyTemplePrisonState(nullptr);
    }
    Model* Block(const char* name, int column, int row)
    {
        return Node<Model>(name, float(column) * kCell, float(row) * kCell, matrix, 20.0f);
    }
    // Press on (x, y), drag by dx, dy in one frame, release.
    void Drag(float x, float y, float dx, float dy)
    {
        Step(x, y);
        Step(x, y, 0, true);
        Step(x + dx, y + dy);
        Step(x + dx, y + dy, 0, false);
        Play(0.5f);
    }
};

TEST_F(TemplePrison, PickedBlockSlidesOnlyInTheFreeRunBesideIt)
{
    Model* main = Block("bm", 0, 2);
    Block("bv2", 5, 1); // covers rows 1 and 2 of column 5
    Model* flat = Block("bh2", 1, 4);
    game->SetupPuzzle(pane);
    EXPECT_EQ(game->GetCell(5, 2), game->GetCell(5, 1));
    EXPECT_EQ(game->GetCell(2, 4), flat);

    Step(0, 2 * kCell);
    Step(0, 2 * kCell, 0, true);
    ASSERT_EQ(game->GetPicked(), main);
    EXPECT_EQ(game->GetMin(), 0.0f);
    EXPECT_EQ(game->GetMax(), 2 * kCell);
    Step(300, 2 * kCell);
    EXPECT_EQ(main->GetPosition()->x, 2 * kCell);
    Step(300, 2 * kCell, 0, false);
    EXPECT_EQ(game->GetPicked(), nullptr);
    EXPECT_EQ(game->GetCell(2, 2), main);
    EXPECT_EQ(game->GetCell(0, 2), nullptr);
    for (const TemplePrisonRecord& r : TemplePrisonState())
        if (r.name == "bm") {
            EXPECT_EQ(r.x, 2 * kCell); // exactly on a cell: stored at once
        }

    Drag(kCell, 4 * kCell, 0.0f, -200.0f); // a horizontal block does not move up
    EXPECT_EQ(flat->GetPosition()->y, 4 * kCell);
}

TEST_F(TemplePrison, ReleasedBlockGoesToTheNearestCell)
{
    struct Case {
        float push, expected;
    } cases[] = {{30.5f, 0.0f}, {30.6f, kCell}, {-10.0f, 0.0f}, {100.0f, 2 * kCell}};
    for (const Case& c : cases) {
        ApplyTemplePrisonState(nullptr);
        Model* block = Block("bh2", 0, 0);
        game->SetupPuzzle(pane);
        Drag(0, 0, c.push, 0);
        EXPECT_FLOAT_EQ(block->GetPosition()->x, c.expected) << c.push;
        EXPECT_FLOAT_EQ(TemplePrisonState()[0].x, c.expected) << c.push;
        block->Release();
    }
}

TEST_F(TemplePrison, OneFastMoveDoesNotCarryTheMainBlockThroughAnother)
{
    Model* main = Block("bm", 0, 2);
    Block("bv2", 5, 1); // in the main block's row
    game->SetupPuzzle(pane);
    Step(0, 2 * kCell);
    Step(0, 2 * kCell, 0, true);
    Step(500, 2 * kCell);
    EXPECT_FALSE(game->IsFinished());
    EXPECT_EQ(main->GetPosition()->x, game->GetMax()); // stopped by the other block
    EXPECT_LT(game->GetMax(), 5 * kCell);
}

TEST_F(TemplePrison, MainBlockAtItsRightLimitPushedFurtherLeavesAndWins)
{
    Model* main = Block("bm", 6, 2);
    game->SetupPuzzle(pane);
    Step(6 * kCell, 2 * kCell);
    Step(6 * kCell, 2 * kCell, 0, true);
    Step(6 * kCell + 2.0f, 2 * kCell);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_FALSE(IsGlobalPaused());
    Play(2.5f);
    EXPECT_FLOAT_EQ(main->GetPosition()->x, 427.0f);
    EXPECT_TRUE(IsGlobalPaused()); // Win started the faded return
}

} // namespace
