// The pipe puzzle: the two flows through seated pieces, the exits, and a
// drop on a seat that is taken.
#include "PuzzleWorld.h"

#include "game/minigames/qhRGPuzzle.h"

#include <string>

namespace {

using P = qhRGPuzzle;

struct RGPuzzle : PuzzleWorld<qhRGPuzzle> {
    TransformNode* back = nullptr;
    void SetUp() override
    {
        PuzzleWorld::SetUp();
        back = Node<Model>("back", 0, 0);
        Node<Model>("rectm", 200, 200, back, 400.0f);
    }
    // A piece of home cell (row, column) at (x, y) with its channel openings.
    PanelControl* Piece(int row, int column, int tag, float x, float y)
    {
        const std::string name = "rgpz_" + std::to_string(row) + "_" + std::to_string(column);
        PanelControl* piece = Node(name.c_str(), x, y, back, 20.0f);
        piece->SetTag(tag);
        for (const char* child : {"green", "red", "sh_out", "sh_in"})
            Node<TransformNode>(child, 0, 0, piece);
        return piece;
    }
    P::Piece& Record(const PanelControl* piece)
    {
        for (P::Piece& r : game->GetPieces())
            if (r.piece == piece)
                return r;
        return game->GetPieces().front();
    }
    void Seat(const PanelControl* piece, int column, int row)
    {
        P::Piece& r = Record(piece);
        r.seated = true;
        r.column = column;
        r.row = row;
    }
    static bool Shows(PanelControl* piece, const char* colour) { return piece->FindChild(colour)->IsVisible(false); }
};

TEST_F(RGPuzzle, FlowsRunThroughSeatedPiecesToBothExits)
{
    const int straightGreen = P::GreenUp | P::GreenDown, straightRed = P::RedUp | P::RedDown;
    PanelControl* green[4];
    for (int row = 0; row < 4; ++row)
        green[row] = Piece(row, 0, straightGreen, 0, 0);
    PanelControl* entry = Piece(0, 2, P::RedUp | P::RedLeft, 0, 0);
    PanelControl* turn = Piece(0, 1, P::RedRight | P::RedDown, 0, 0);
    PanelControl* red1 = Piece(1, 1, straightRed, 0, 0);
    PanelControl* red2 = Piece(2, 1, straightRed, 0, 0);
    PanelControl* exit = Piece(3, 1, straightRed | P::GreenLeft, 0, 0);
    for (int i = 0; i < 9; ++i)
        Node<TransformNode>(("pos" + std::to_string(i)).c_str(), 300, 300, back);
    game->SetupPuzzle(pane);
    ASSERT_EQ(game->GetPieces().size(), 9u);

    for (int row = 0; row < 4; ++row)
        Seat(green[row], 0, row);
    Seat(entry, 2, 0);
    Seat(turn, 1, 0);
    Seat(red1, 1, 1);
    Seat(red2, 1, 2);
    Seat(exit, 1, 3);
    game->RecomputeFlows();
    EXPECT_TRUE(game->IsSolved());
    EXPECT_TRUE(Shows(green[3], "green"));
    EXPECT_TRUE(Shows(exit, "red"));
    // The exit's green opening faces the green column but the column has none to the right.
    EXPECT_FALSE(Shows(exit, "green"));

    Record(green[1]).seated = false; // taken out of the column
    game->RecomputeFlows();
    EXPECT_TRUE(Shows(green[0], "green")); // the entry piece starts the flow alone
    EXPECT_FALSE(Shows(green[2], "green"));
    EXPECT_FALSE(Shows(green[3], "green"));
    EXPECT_EQ(Record(green[3]).flags, 0);
    EXPECT_FALSE(game->IsSolved());

    Seat(green[1], 0, 1);
    Seat(exit, 0, 3); // both exit pieces in the wrong places
    Seat(green[3], 1, 3);
    game->RecomputeFlows();
    EXPECT_FALSE(game->IsSolved());
}

TEST_F(RGPuzzle, DropOnATakenSeatSendsThePieceBackToWhereItWasTaken)
{
    PanelControl* first = Piece(0, 0, 0, 100, 100);
    PanelControl* second = Piece(0, 1, 0, 200, 100);
    Node<TransformNode>("pos0", 300, 300, back);
    Node<TransformNode>("pos1", 300, 360, back);
    game->SetupPuzzle(pane);

    const math::vector2 start = Record(first).current;
    Click(start.x, start.y);
    Play(0.5f);
    EXPECT_EQ(first->GetParent(), game->GetCursor());
    Click(110, 105); // within reach of the first seat, which is free
    Play(0.5f);
    EXPECT_TRUE(Record(first).seated);
    EXPECT_FLOAT_EQ(first->GetPosition()->x, 100.0f);
    EXPECT_EQ(game->FindSeated(0, 0), &Record(first));

    const math::vector2 taken = Record(second).current;
    Click(taken.x, taken.y);
    Play(0.5f);
    Click(100, 100);
    Play(0.5f);
    EXPECT_FALSE(Record(second).seated);
    EXPECT_EQ(second->GetParent(), back);
    EXPECT_NEAR(second->GetPosition()->x, taken.x, 0.01f);
    EXPECT_NEAR(second->GetPosition()->y, taken.y, 0.01f);
}

} // namespace
