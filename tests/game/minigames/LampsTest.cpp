#include "MinigameWorld.h"

#include "engine/core/Log.h"
#include "game/adventure/qhInventory.h"
#include "game/minigames/qhLamps.h"

#include <memory>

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

TEST_F(Lamps, TurnsAreStoredAndTheFourthTurnAnimatesFromMinusAQuarter)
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
    lmpRotAnim wrap(-qhLamps::kQuarterTurn, 0.0f);
    wrap.Apply(0.0f, Picture(2, 3));
    EXPECT_FLOAT_EQ(Picture(2, 3)->GetRotation(), -qhLamps::kQuarterTurn);
    wrap.Apply(1.0f, Picture(2, 3));
    EXPECT_FLOAT_EQ(Picture(2, 3)->GetRotation(), 0.0f);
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
