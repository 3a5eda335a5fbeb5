#include "MinigameWorld.h"

#include "engine/core/Log.h"
#include "game/adventure/qhInventory.h"
#include "game/minigames/qhLamps.h"

#include <memory>
#include <set>
#include <string>

namespace {

// Cells of the path from the entry (5, 0) along row 5, up column 7 to the
// exit (0, 7): their kind and the turn that joins them.
struct Cell {
    int row, column, kind, turn;
};
std::vector<Cell> Path()
{
    std::vector<Cell> path;
    for (int c = 0; c < 7; ++c)
        path.push_back({5, c, 5, 0});
    path.push_back({5, 7, 9, 0}); // left and up
    for (int r = 4; r >= 1; --r)
        path.push_back({r, 7, 5, 1});
    path.push_back({0, 7, 9, 2}); // down and right: the exit
    return path;
}

struct Lamps : MinigameWorld {
    std::unique_ptr<qhLamps> game;

    void SetUp() override
    {
        MinigameWorld::SetUp();
        ApplyLampsState(nullptr);
        for (int r = 0; r < qhLamps::kRows; ++r)
            for (int c = 0; c < qhLamps::kColumns; ++c) {
                Model* tile = Box(root, FormatText("l_%i_0%i", r, c), 0, 0, 10, 10);
                Box(tile, "l", 0, 0, 10, 10, 0);
            }
        for (const Cell& cell : Path())
            Picture(cell.row, cell.column)->SetTag(cell.kind);
        for (auto [r, c] : {std::pair{5, 2}, {5, 5}, {3, 7}, {1, 7}, {2, 0}}) {
            Box(Tile(r, c), "lamp_off", 0, 0, 1, 1);
            Box(Tile(r, c), "lamp_on", 0, 0, 1, 1)->SetVisible(false);
        }
        game = std::make_unique<qhLamps>();
    }
    void TearDown() override
    {
        game.reset();
        qhInventory::Destroy();
        MinigameWorld::TearDown();
    }
    TransformNode* Tile(int r, int c) { return root->FindNode(FormatText("l_%i_0%i", r, c)); }
    TransformNode* Picture(int r, int c) { return Tile(r, c)->FindChild("l"); }
    void Play()
    {
        SetGlobalVar("ch6_mg_lamps", 1);
        game->Setup(root);
        ASSERT_TRUE(game->IsActive());
        for (const Cell& cell : Path())
            game->SetTurn(cell.row, cell.column, cell.turn);
    }
};

TEST_F(Lamps, OpeningsOfTheTileKinds)
{
    EXPECT_EQ(qhLamps::Openings(5, 0), qhLamps::kLeft | qhLamps::kRight);
    EXPECT_EQ(qhLamps::Openings(5, 3), qhLamps::kDown | qhLamps::kUp);
    EXPECT_EQ(qhLamps::Openings(9, 0), qhLamps::kLeft | qhLamps::kUp);
    EXPECT_EQ(qhLamps::Openings(9, 1), qhLamps::kLeft | qhLamps::kDown);
    EXPECT_EQ(qhLamps::Openings(9, 2), qhLamps::kDown | qhLamps::kRight);
    EXPECT_EQ(qhLamps::Openings(9, 3), qhLamps::kRight | qhLamps::kUp);
    EXPECT_EQ(qhLamps::Openings(3, 1), 0);
}

TEST_F(Lamps, WinsOnlyWithTheExitAndExactlyFourLamps)
{
    Play();
    game->CheckConnections();
    EXPECT_EQ(game->GetLitLamps(), 4);
    EXPECT_FLOAT_EQ(game->GetWinCountdown(), 1.0f);
    EXPECT_TRUE(Tile(5, 2)->FindChild("lamp_on")->IsVisible(false));
    EXPECT_EQ(Tile(5, 2)->GetTag() & qhLamps::kLitBit, 0); // lit bits are transient

    // Four lamps without the exit; the exit with three lamps.
    game->SetTurn(0, 7, 1);
    game->CheckConnections();
    EXPECT_EQ(game->GetLitLamps(), 4);
    EXPECT_FLOAT_EQ(game->GetWinCountdown(), 1.0f); // already running
    qhLamps other;
    other.Setup(root);
    for (const Cell& cell : Path())
        other.SetTurn(cell.row, cell.column, cell.turn);
    other.SetTurn(0, 7, 1);
    other.CheckConnections();
    EXPECT_EQ(other.GetLitLamps(), 4);
    EXPECT_FLOAT_EQ(other.GetWinCountdown(), 0.0f);
    other.SetTurn(0, 7, 2);
    delete Tile(3, 7)->FindChild("lamp_on");
    other.CheckConnections();
    EXPECT_EQ(other.GetLitLamps(), 3);
    EXPECT_FLOAT_EQ(other.GetWinCountdown(), 0.0f);
}

TEST_F(Lamps, ExitReachedFromItsOwnSideDoesNotCount)
{
    Play();
    game->SetTurn(5, 0, 1); // the entry no longer opens to the left
    game->CheckConnections();
    // The exit's fill lights the lamps joined to it, but there is no win.
    EXPECT_EQ(game->GetLitLamps(), 4);
    EXPECT_FLOAT_EQ(game->GetWinCountdown(), 0.0f);
}

TEST_F(Lamps, TurnsAreStoredAndTheFourthTurnAnimatesFromAQuarterBack)
{
    Play();
    const int start = game->GetTurn(2, 3);
    for (int i = 1; i <= 4; ++i) {
        game->TurnTile(2, 3);
        EXPECT_TRUE(game->IsTurning());
        EXPECT_EQ(game->GetTurn(2, 3), (start + i) % 4);
        EXPECT_EQ(GetLampsState().turns[2][3], (start + i) % 4);
        game->CheckConnections();
    }
    // Every turn is a quarter the other way on the screen (the angle falls);
    // from turn 3 (-3 quarters) the fourth goes from +1 quarter to 0.
    lmpRotAnim wrap(qhLamps::kQuarterTurn, 0.0f);
    wrap.Apply(0.0f, Picture(2, 3));
    EXPECT_FLOAT_EQ(Picture(2, 3)->GetRotation(), qhLamps::kQuarterTurn);
    wrap.Apply(1.0f, Picture(2, 3));
    EXPECT_FLOAT_EQ(Picture(2, 3)->GetRotation(), 0.0f);
}

// A corner's openings turn counter-clockwise (left+up, left+down,
// down+right, right+up); a picture turned clockwise with them (turn x pi/2
// on the y-down screen) would show at turns 1 and 3 the mirror of the way
// the current takes. Here a corner stands at (3, 3) with a
// straight tile pointing at it on each side, each with a lamp; the current
// is led from the entry to one side after the other. The corner's picture
// is a block in the quadrant between its two openings, as the sample draws
// it: wherever the picture points, the current must go, and nowhere else.
struct LampCorner : Lamps {
    static constexpr int kRow = 3, kColumn = 3;
    enum Side { kLeftSide, kRightSide, kUpSide, kDownSide };
    static constexpr int kSideRow[4] = {3, 3, 2, 4};
    static constexpr int kSideColumn[4] = {2, 4, 3, 3};

    struct Laid {
        int row, column, kind, openings;
    };
    // The tiles that lead the current from the entry (5, 0) into the side's
    // neighbour, which points at the corner.
    static std::vector<Laid> Feed(Side side)
    {
        using L = qhLamps;
        switch (side) {
        case kLeftSide:
            return {{5, 0, 9, L::kLeft | L::kUp}, {4, 0, 5, L::kUp | L::kDown}, {3, 0, 9, L::kDown | L::kRight},
                    {3, 1, 5, L::kLeft | L::kRight}};
        case kDownSide:
            return {{5, 0, 5, L::kLeft | L::kRight}, {5, 1, 5, L::kLeft | L::kRight}, {5, 2, 5, L::kLeft | L::kRight},
                    {5, 3, 9, L::kLeft | L::kUp}};
        case kUpSide:
            return {{5, 0, 9, L::kLeft | L::kUp},     {4, 0, 5, L::kUp | L::kDown},     {3, 0, 5, L::kUp | L::kDown},
                    {2, 0, 5, L::kUp | L::kDown},     {1, 0, 9, L::kDown | L::kRight}, {1, 1, 5, L::kLeft | L::kRight},
                    {1, 2, 5, L::kLeft | L::kRight}, {1, 3, 9, L::kLeft | L::kDown}};
        case kRightSide:
            return {{5, 0, 5, L::kLeft | L::kRight}, {5, 1, 5, L::kLeft | L::kRight}, {5, 2, 5, L::kLeft | L::kRight},
                    {5, 3, 5, L::kLeft | L::kRight}, {5, 4, 5, L::kLeft | L::kRight}, {5, 5, 9, L::kLeft | L::kUp},
                    {4, 5, 5, L::kUp | L::kDown},     {3, 5, 9, L::kLeft | L::kDown}};
        }
        return {};
    }
    static int TurnFor(int kind, int openings)
    {
        for (int turn = 0; turn < 4; ++turn)
            if (qhLamps::Openings(kind, turn) == openings)
                return turn;
        ADD_FAILURE() << "no turn of kind " << kind << " opens " << openings;
        return 0;
    }

    void SetUp() override
    {
        Lamps::SetUp();
        SetGlobalVar("ch6_mg_lamps", 1);
        // The corner's block lies between left and up at turn 0.
        auto* corner = static_cast<Model*>(Picture(kRow, kColumn));
        corner->SetTag(9);
        corner->SetRect({-10, -10}, {0, 0});
        for (int side = 0; side < 4; ++side) {
            Box(Tile(kSideRow[side], kSideColumn[side]), "lamp_off", 0, 0, 1, 1);
            Box(Tile(kSideRow[side], kSideColumn[side]), "lamp_on", 0, 0, 1, 1)->SetVisible(false);
        }
        game->Setup(root);
        ASSERT_TRUE(game->IsActive());
    }
    // Every tile but the corner and its four neighbours leads nowhere; the
    // feed of the side is laid.
    void Lay(Side side)
    {
        for (int r = 0; r < qhLamps::kRows; ++r)
            for (int c = 0; c < qhLamps::kColumns; ++c)
                if (r != kRow || c != kColumn)
                    Picture(r, c)->SetTag(0);
        for (int s = 0; s < 4; ++s) {
            Picture(kSideRow[s], kSideColumn[s])->SetTag(5);
            game->SetTurn(kSideRow[s], kSideColumn[s], s == kLeftSide || s == kRightSide ? 0 : 1);
        }
        for (const Laid& tile : Feed(side)) {
            Picture(tile.row, tile.column)->SetTag(tile.kind);
            game->SetTurn(tile.row, tile.column, TurnFor(tile.kind, tile.openings));
        }
    }
    // The sides the corner's picture points to, read from where its block
    // is drawn (its bounds against the tile's place).
    std::set<int> PictureSides()
    {
        const math::vector2 at = Picture(kRow, kColumn)->GetWorldPosition();
        const math::vector2 block = static_cast<Model*>(Picture(kRow, kColumn))->GetBounds().Center();
        std::set<int> sides;
        sides.insert(block.x < at.x ? kLeftSide : kRightSide);
        sides.insert(block.y < at.y ? kUpSide : kDownSide);
        return sides;
    }
    // The neighbours lit when the current comes from the side.
    std::set<int> LitFrom(Side side)
    {
        Lay(side);
        for (int s = 0; s < 4; ++s) {
            Tile(kSideRow[s], kSideColumn[s])->FindChild("lamp_on")->SetVisible(false);
            Tile(kSideRow[s], kSideColumn[s])->FindChild("lamp_off")->SetVisible(true);
        }
        game->CheckConnections();
        std::set<int> lit;
        for (int s = 0; s < 4; ++s)
            if (Tile(kSideRow[s], kSideColumn[s])->FindChild("lamp_on")->IsVisible(false))
                lit.insert(s);
        return lit;
    }
    void ExpectPictureAndCurrentAgree(const std::string& how)
    {
        const std::set<int> shown = PictureSides();
        for (int from = 0; from < 4; ++from) {
            const std::set<int> expected = shown.count(from) ? shown : std::set<int>{from};
            EXPECT_EQ(LitFrom(Side(from)), expected) << how << ", current from side " << from;
        }
    }
};

TEST_F(LampCorner, LightsExactlyTheNeighboursItsPictureShowsAtEveryTurn)
{
    for (int turn = 0; turn < 4; ++turn) {
        game->SetTurn(kRow, kColumn, turn);
        ExpectPictureAndCurrentAgree("set to turn " + std::to_string(turn));
    }
    // Turned by clicks, with the turning animation run to its end.
    game->SetTurn(kRow, kColumn, 0);
    for (int click = 1; click <= 4; ++click) {
        game->TurnTile(kRow, kColumn);
        Run(1.0f); // the frame clock's smoothed time reaches the turn's end
        ASSERT_FALSE(game->IsTurning());
        EXPECT_FLOAT_EQ(Picture(kRow, kColumn)->GetRotation(), qhLamps::PictureAngle(click % 4));
        ASSERT_EQ(game->GetTurn(kRow, kColumn), click % 4);
        ExpectPictureAndCurrentAgree("after click " + std::to_string(click));
    }
}

// The stored turns keep their meaning: a table saved before shows the
// openings it had, now with the picture that matches them.
TEST_F(LampCorner, StoredTurnsKeepTheirOpenings)
{
    GetLampsState().turns[kRow][kColumn] = 1;
    ApplyLampsState(game.get());
    EXPECT_EQ(game->GetTurn(kRow, kColumn), 1);
    EXPECT_EQ(game->TileOpenings(kRow, kColumn), qhLamps::kLeft | qhLamps::kDown);
    EXPECT_EQ(PictureSides(), (std::set<int>{kLeftSide, kDownSide}));
}

TEST_F(Lamps, TableReadFromTheProfileIsTheLayoutWithTurnsInRange)
{
    // Turns as a damaged or older file may hold them, column by column.
    const std::string path = m_home + "/lamps.bin";
    Saver out;
    ASSERT_TRUE(out.OpenWrite(path));
    for (int i = 0; i < qhLamps::kRows * qhLamps::kColumns; ++i)
        out.WriteInt(i == 0 ? 5 : i == 1 ? -1 : 2);
    ASSERT_TRUE(out.Close());
    Saver in;
    ASSERT_TRUE(in.OpenRead(path));
    ASSERT_TRUE(LoadLampsState(in));
    EXPECT_TRUE(GetLampsState().valid);
    EXPECT_EQ(GetLampsState().turns[0][0], 1);
    EXPECT_EQ(GetLampsState().turns[1][0], 3);

    SetGlobalVar("ch6_mg_lamps", 1);
    game->Setup(root);
    EXPECT_EQ(game->GetTurn(0, 0), 1); // shown as stored, not drawn anew
    EXPECT_EQ(game->GetTurn(1, 0), 3);
    EXPECT_EQ(game->GetTurn(4, 4), 2);
}

TEST_F(Lamps, CountdownEndingOnExactlyZeroWins)
{
    Play();
    game->CheckConnections();
    ASSERT_FLOAT_EQ(game->GetWinCountdown(), 1.0f);
    game->Update(0.5f);
    game->Update(0.5f);
    EXPECT_EQ(GetGlobalVar("ch7_Lamps_finished"), 1);
}

TEST_F(Lamps, WithoutTheItemsOnlyAMessageAndSkipDoesNothing)
{
    game->Setup(root);
    EXPECT_FALSE(game->IsActive());
    EXPECT_EQ(game->GetCurrentMessage(), "$ID_CH7_Box_Opened");
    EXPECT_FALSE(Picture(0, 0)->IsVisible(false));
    EXPECT_FALSE(Tile(5, 2)->FindChild("lamp_off")->IsVisible(false));
    // The menu stands in for the bar: the placeholders wait for its return.
    for (const char* needed : {"ch7_lamp", "ch7_wire"}) {
        const InventoryEntry* entry = qhInventory::Instance()->FindEntry(needed);
        ASSERT_NE(entry, nullptr) << needed;
        EXPECT_EQ(entry->collected, 0);
        EXPECT_EQ(entry->total, 5);
    }
    EXPECT_FALSE(game->Update(0.01f));
    game->Win(0);
    EXPECT_EQ(GetGlobalVar("ch7_Lamps_finished"), -1);
    EXPECT_FALSE(GetLampsState().valid);
}

} // namespace
