// The dial puzzle: turn counts, turns by either button, the lock when
// solved and the return once the bar unblocks.
#include "PuzzleWorld.h"

#include "engine/resources/Saver.h"
#include "game/minigames/qhPrisonMine.h"

#include <cstdio>
#include <string>

namespace {

// Fixture for the dial: the turn counts passed to Build decide how far each tile is from its
// target before the game is set up.
struct PrisonMine : PuzzleWorld<qhPrisonMine> {
    // Five tiles 20 units apart, the cover and the item; turns as stored.
    void Build(std::vector<int> turns)
    {
        for (int i = 0; i < qhPrisonMine::kTileCount; ++i)
            Node(("icon" + std::to_string(i)).c_str(), 50.0f + float(i) * 20.0f, 50.0f);
        Node("cover", 0.0f, 100.0f);
        Node("item", 0.0f, 100.0f)->SetVisible(false);
        // The order matters: the old records go first, the given ones follow, and SetupPuzzle
        // reads them last. An empty list leaves the table empty, so the game has to make its own
        // layout.
        ApplyPrisonMineState(nullptr);
        for (int i = 0; i < int(turns.size()); ++i)
            PrisonMineState().push_back({i, turns[i]});
        game->SetupPuzzle(pane);
    }
    // A tile's tag holds its running turn count, which may be negative or exceed a full circle.
    int Tag(int i) const { return game->GetTiles()[i].first->GetTag(); }
};

TEST_F(PrisonMine, TurnCountsMatchTheirEighthWhateverTheSign)
{
    // Eight turns make a circle, so counts are compared modulo 8: -1 + 8 = 7, 15 - 8 = 7 and -10 +
    // 16 = 6 are right, while -6 + 8 = 2 misses 6. A plain % would keep the minus sign.
    struct Case {
        int turns, target;
        bool right;
    } cases[] = {{-1, 7, true}, {15, 7, true}, {6, 6, true}, {-10, 6, true}, {7, 6, false}, {-6, 6, false}};
    for (const Case& c : cases)
        EXPECT_EQ(qhPrisonMine::IsRight(c.turns, c.target), c.right) << c.turns << " " << c.target;
}

TEST_F(PrisonMine, FirstLayoutIsWrongOnEveryTileAndFillsTheTable)
{
    Build({});
    ASSERT_EQ(game->GetTiles().size(), 5u);
    ASSERT_EQ(PrisonMineState().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(qhPrisonMine::IsRight(Tag(i), qhPrisonMine::kTargets[i]));
        // The layout made at setup is written to the table at once, not only after the first turn.
        EXPECT_EQ(PrisonMineState()[i].turns, Tag(i));
    }
    EXPECT_FALSE(game->GetItem()->IsEnabled());
}

TEST_F(PrisonMine, LeftTurnsForwardRightBackwardAndASecondClickEndsTheFirstTurn)
{
    Build({0, 0, 0, 0, 0});
    Click(50, 50, 0);
    Play(0.3f);
    EXPECT_EQ(Tag(0), 1);
    // The second click comes two frames after the first, while that turn is still running. Both
    // must count, 1 - 2 = -1, and the tile must end exactly at -45 degrees.
    Click(50, 50, 1);
    Click(50, 50, 1);
    Play(0.3f);
    EXPECT_EQ(Tag(0), -1);
    EXPECT_NEAR(game->GetTiles()[0].first->GetRotation(), -3.14159265f / 4.0f, 1e-5f);
    EXPECT_EQ(PrisonMineState()[0].turns, -1);
}

TEST_F(PrisonMine, LastTurnLocksTheTilesShowsTheItemAndTheWinReturnsWhenUnblocked)
{
    // One turn short of solved: a left click takes tile 0 from 5 to 6.
    Build({5, 4, 7, 2, 7});
    Click(50, 50, 0);
    Play(1.0f);
    for (const auto& [tile, target] : game->GetTiles())
        EXPECT_FALSE(tile->IsEnabled());
    EXPECT_TRUE(game->GetItem()->IsVisible(false));
    EXPECT_TRUE(game->GetItem()->IsEnabled());
    Click(50, 50, 0);
    Play(0.3f);
    EXPECT_EQ(Tag(0), 6); // locked tiles do not turn

    game->RunPendingChange(false);
    EXPECT_FALSE(IsGlobalPaused()); // the item still waits: no return
    // Win hides the item, which lets the return go ahead. The call with true still holds it back,
    // and the next one with false starts it.
    game->Win(0);
    EXPECT_FALSE(game->GetItem()->IsVisible(false));
    game->RunPendingChange(true);
    EXPECT_FALSE(IsGlobalPaused());
    game->RunPendingChange(false);
    EXPECT_TRUE(IsGlobalPaused()); // the faded return to "Mine" has begun
}

TEST_F(PrisonMine, ASkipAfterTheWinGivesNothingMoreAndTheDialStops)
{
    AddCountedPanel("Inventory");
    Build({0, 0, 0, 0, 0});
    game->Win(0);
    game->Win(0); // the skip button, pressed late
    EXPECT_EQ(Openings(), 1);
    // All counts start at 0, which is no solution, so it is the win and not a solved dial that
    // stops tile 1.
    const int before = Tag(1);
    Click(70, 50, 0);
    Play(0.3f);
    EXPECT_EQ(Tag(1), before);
}

TEST_F(PrisonMine, HiddenItemBeforeTheWinDoesNotReturn)
{
    // The item is hidden here just as it is after a win, so its visibility alone must not start
    // the return.
    Build({0, 0, 0, 0, 0}); // the item starts hidden
    game->RunPendingChange(false);
    EXPECT_FALSE(IsGlobalPaused());
}

TEST_F(PrisonMine, TableSurvivesTheProfileAndADamagedOneLoadsEmpty)
{
    const std::string path = std::string(QH_BINARY_DIR) + "/prisonmine_table.prf";
    // Counts are stored as they are, not reduced modulo 8, and the tile indices may have gaps.
    PrisonMineState() = {{0, -3}, {4, 9}};
    {
        Saver out;
        ASSERT_TRUE(out.OpenWrite(path));
        EXPECT_TRUE(SavePrisonMineState(out));
        out.WriteInt(7); // a count with no records behind it
        out.Close();
    }
    Saver in;
    ASSERT_TRUE(in.OpenRead(path));
    EXPECT_TRUE(LoadPrisonMineState(in));
    ASSERT_EQ(PrisonMineState().size(), 2u);
    EXPECT_EQ(PrisonMineState()[0].turns, -3);
    EXPECT_EQ(PrisonMineState()[1].index, 4);
    // The first load stops after its own records, so this one reads the stray 7 and runs out of
    // file. It must also drop the two records loaded before.
    EXPECT_FALSE(LoadPrisonMineState(in));
    EXPECT_TRUE(PrisonMineState().empty());
    in.Close();
    std::remove(path.c_str());
}

} // namespace
