#pragma once
// The two-colour pipe puzzle of the lift: pieces with green and red
// channels are dragged onto the board's seats until the green flow from the
// top of the left column and the red flow from the top of the right column
// come out at the bottom of the first and second columns. Every visit starts
// from a new random layout.

#include "game/minigames/qhMinigame.h"

#include "engine/core/math/Random.h"
#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector.h"

#include <vector>

class Model;
class PanelControl;
class TransformNode;

class qhRGPuzzle : public qhMinigame {
public:
    // Channel openings of a piece's tag.
    enum Openings {
        GreenUp = 0x01, GreenRight = 0x02, GreenDown = 0x04, GreenLeft = 0x08,
        RedUp = 0x10, RedRight = 0x20, RedDown = 0x40, RedLeft = 0x80,
    };
    // Flow flags of a record.
    enum Flows { GreenReached = 1, RedReached = 2 };
    static constexpr float kSeatRadius = 35.0f;

    struct Piece {
        PanelControl* piece = nullptr;
        int depth = 0;
        math::vector2 home;
        math::vector2 current;
        int homeColumn = 0;
        int homeRow = 0;
        int column = 0;
        int row = 0;
        bool seated = false;
        int flags = 0;
    };

    qhRGPuzzle();
    ~qhRGPuzzle() override = default;

    bool Update(float dt) override;
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    void Back(PanelControl* control) override;
    void Win(int) override;
    void ShowHelp() override;

    // Load once the panel is open: the cursor, the board and the scattered pieces.
    void SetupPuzzle(TransformNode* root);
    // The end of a slide into a seat: the piece takes the seat's cell.
    void Seated(TransformNode* piece);
    void RecomputeFlows();
    Piece* FindSeated(int column, int row);
    // Both exits reached with their colours.
    bool IsSolved();

    std::vector<Piece>& GetPieces() { return m_pieces; }
    Model* GetCursor() const { return m_cursor; }
    bool IsFinished() const { return m_finished; }

private:
    void Fill(Piece* piece, int needed, int shift);
    void Take(Piece& piece);
    void Drop(Piece& piece);

    std::vector<Piece> m_pieces;
    Piece* m_dragged = nullptr;
    Model* m_cursor = nullptr;
    TransformNode* m_board = nullptr;
    math::rect m_boardRect;
    bool m_finished = false;
    math::random m_random;
};
