/*
 * Tests the ring puzzle by calling Drag and Release directly instead of playing mouse frames. Drag
 * picks up the ring under a point, or turns the one already held; Release either locks it near
 * upright or leaves it, and updates its record in a table that outlives the game. Setup reads that
 * table, so a test reopens the puzzle by destroying the game, replacing the node tree and setting
 * up a new game over it. The table is reset before each test's first Setup.
 */
#include "MinigameWorld.h"

#include "game/minigames/qhPuzzleCircle.h"

#include <cmath>
#include <memory>

namespace {

// One degree in radians, pi / 180, as rotations are kept in radians.
constexpr float kDegree = 0.017453292f;

// A hub over the centre and two rings around it, the inner one smaller.
struct PuzzleCircle : MinigameWorld {
    std::unique_ptr<qhPuzzleCircle> game;
    Model* inner = nullptr;
    Model* outer = nullptr;

    void SetUp() override
    {
        MinigameWorld::SetUp();
        ApplyPuzzleCircleState(nullptr);
        BuildRings();
        game = std::make_unique<qhPuzzleCircle>();
        game->Setup(root);
    }
    // Also called after root has been replaced; it points inner and outer at the new models, as
    // the old ones were deleted with their tree. Around (100, 100) the hub reaches 10 units, the
    // inner ring 50 and the outer 100, so (130, 100) meets the inner ring and (180, 100) only the
    // outer.
    void BuildRings()
    {
        TransformNode* back = Node(root, "back");
        Box(back, "pc_0", 100, 100, 20, 20);
        inner = Box(back, "pc_1", 100, 100, 100, 100);
        outer = Box(back, "pc_2", 100, 100, 200, 200);
    }
    void TearDown() override
    {
        // The game goes before the base class deletes the nodes it works on.
        game.reset();
        MinigameWorld::TearDown();
    }
    // Grabs the ring under the point and lets it go at the angle.
    void ReleaseAt(const math::vector2& point, float angle)
    {
        game->Drag(point);
        ASSERT_NE(game->GetDragged(), nullptr);
        // Setting the rotation by hand gives Release an exact angle, free of rounding from pointer
        // positions.
        game->GetDragged()->SetRotation(angle);
        game->Release();
    }
};

TEST_F(PuzzleCircle, StartsOutOfTrueAndDragTurnsWithThePointer)
{
    for (Model* ring : game->GetRings()) {
        // The starting angle is at most 86.5 degrees either way; the small extra allows for float
        // rounding.
        EXPECT_LE(std::fabs(ring->GetRotation()), 86.5f * kDegree + 1e-4f);
        EXPECT_EQ(ring->GetTag(), 0);
    }
    game->Drag({100, 100}); // the hub
    EXPECT_EQ(game->GetDragged(), nullptr);
    const float start = inner->GetRotation();
    // The first call only takes hold of the ring. The next moves the pointer from (30, 0) to (0,
    // 30) about the centre, which adds 90 degrees, or 1.5707964.
    game->Drag({130, 100});
    ASSERT_EQ(game->GetDragged(), inner);
    game->Drag({100, 130}); // a quarter turn clockwise on screen
    EXPECT_NEAR(inner->GetRotation(), start + 1.5707964f, 1e-4f);
    game->Drag({100, 100}); // on the centre the ring keeps its rotation
    EXPECT_NEAR(inner->GetRotation(), start + 1.5707964f, 1e-4f);
    game->Release();
    EXPECT_EQ(game->GetDragged(), nullptr);
}

TEST_F(PuzzleCircle, ReleaseWithinFiveDegreesOfUprightLocks)
{
    struct Case {
        float degrees;
        int locked;
        float kept; // degrees, when not locked
    };
    // Whole turns are taken off first: 364 is 4 degrees from upright and locks, while -354 becomes
    // 6, stays free and keeps the reduced angle.
    for (const Case& c : {Case{4.9f, 1, 0}, Case{-4.9f, 1, 0}, Case{5.1f, 0, 5.1f}, Case{364.0f, 1, 0},
                          Case{-354.0f, 0, 6.0f}}) {
        SCOPED_TRACE(c.degrees);
        // A ring locked by the previous case would let the press through to the outer one, so the
        // lock is undone first.
        inner->SetTag(0);
        ReleaseAt({130, 100}, c.degrees * kDegree);
        EXPECT_EQ(inner->GetTag(), c.locked);
        EXPECT_EQ(GetPuzzleCircleState()[0].locked, c.locked);
        if (!c.locked) {
            EXPECT_NEAR(inner->GetRotation(), c.kept * kDegree, 1e-4f);
        }
    }
}

TEST_F(PuzzleCircle, LockedRingPassesThePressOnAndTheTableRestoresIt)
{
    ReleaseAt({130, 100}, 2.0f * kDegree);
    ASSERT_EQ(inner->GetTag(), 1);
    game->Drag({130, 100}); // inner is locked: the outer ring takes it
    EXPECT_EQ(game->GetDragged(), outer);
    outer->SetRotation(1.0f); // well out of true
    game->Release();
    // Read after Release, which may bring the angle into range; this is the value the table has to
    // restore.
    const float outerAngle = outer->GetRotation();

    // Stored as upright and white although the lock still turns.
    const PuzzleCircleRecord& stored = GetPuzzleCircleState()[0];
    EXPECT_EQ(stored.angle, 0.0f);
    EXPECT_EQ(stored.colour, qhPuzzleCircle::kLockedColor);

    ASSERT_TRUE(SaveAndReload(&SavePuzzleCircleState, &LoadPuzzleCircleState, [] { ApplyPuzzleCircleState(nullptr); }));

    // The game is destroyed before its tree, and the new rings are built before Setup, which
    // applies the loaded records to them.
    game.reset();
    delete root;
    root = new TransformNode();
    BuildRings();
    game = std::make_unique<qhPuzzleCircle>();
    game->Setup(root);
    EXPECT_EQ(inner->GetTag(), 1);
    // A restored lock is upright at once, with no turn left to play.
    EXPECT_EQ(inner->GetRotation(), 0.0f);
    EXPECT_EQ(outer->GetTag(), 0);
    EXPECT_FLOAT_EQ(outer->GetRotation(), outerAngle);
}

TEST_F(PuzzleCircle, LockingTheLastRingSwapsInTheBarOnce)
{
    AddCountedPanel("Inventory");
    ReleaseAt({130, 100}, 0.0f);
    // The hub needs no lock: with both rings locked, the next Update finds the puzzle solved.
    ReleaseAt({180, 100}, 0.0f);
    ASSERT_TRUE(game->Update(0.01f));
    EXPECT_EQ(Openings(), 1);
    EXPECT_TRUE(IsOpen("Inventory"));
}

TEST_F(PuzzleCircle, LockingTheLastRingGivesTheRewardOnce)
{
    ReleaseAt({130, 100}, 0.0f);
    ReleaseAt({180, 100}, 0.0f);
    ASSERT_TRUE(game->Update(0.01f));
    EXPECT_FALSE(game->IsActive());
    EXPECT_EQ(GetGlobalVar("ch5_Vigvam_complete"), 1);
    // Put back to 0 so that a second reward would show; the late Win must leave it alone.
    SetGlobalVar("ch5_Vigvam_complete", 0);
    game->Win(0); // a late skip
    EXPECT_EQ(GetGlobalVar("ch5_Vigvam_complete"), 0);
}

} // namespace
