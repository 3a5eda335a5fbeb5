#pragma once
// The chapter-7 wiring puzzle: a grid of 7 by 8 wire tiles turned a quarter
// turn per click; current enters at the left of row 5 and must reach the
// right edge of the top-right tile lighting exactly four lamps. It needs
// the lamp and the wire from the inventory.

#include "engine/scene/AnimCurve.h"
#include "engine/scene/IAnimation.h"
#include "game/minigames/qhMinigame.h"

#include <array>

class Saver;

class qhLamps : public qhMinigame {
public:
    static constexpr int kRows = 7;
    static constexpr int kColumns = 8;
    static constexpr int kLitBit = 0x100;
    static constexpr int kLampsNeeded = 4;
    static constexpr float kQuarterTurn = 1.5707964f;
    static constexpr float kTurnTime = 0.35f;
    static constexpr float kLampFade = 0.15f;
    // Openings.
    enum { kLeft = 1, kDown = 2, kRight = 4, kUp = 8 };

    qhLamps() = default;
    ~qhLamps() override;

    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool Update(float dt) override;
    void Back(PanelControl* control) override;
    void Win(int unused) override;
    void ShowHelp() override;

    // Steps 2 on of the load over the panel root.
    void Setup(TransformNode* root);
    // A click on the tile: a quarter turn, animated, then CheckConnections.
    void TurnTile(int row, int column);
    // Lights the network from the entry (and from the exit), the lamps on
    // it, and starts the win countdown when it is solved.
    void CheckConnections();

    // Openings of a tile kind at a turn.
    static int Openings(int kind, int turn);
    int TileOpenings(int row, int column) const;
    TransformNode* GetTile(int row, int column) const { return m_tiles[row][column]; }
    int GetTurn(int row, int column) const;
    // Sets the turn in the tag and the wire picture's rotation.
    void SetTurn(int row, int column, int turn);
    // The wire picture's rotation at a turn: -turn x pi/2, so that the
    // picture turns the way the openings do (counter-clockwise on screen).
    static float PictureAngle(int turn);
    bool IsTurning() const { return m_turning; }
    bool IsActive() const { return m_active; }
    float GetWinCountdown() const { return m_winCountdown; }
    int GetLitLamps() const { return m_lamps; }

private:
    void Fill(int row, int column, int entry);
    void OnTurnDone(TransformNode* node);
    void RunWin();

    std::array<std::array<TransformNode*, kColumns>, kRows> m_tiles{};
    bool m_turning = false;
    float m_winCountdown = 0.0f;
    bool m_active = true;
    bool m_exit = false;
    int m_lamps = 0;
    TransformNode* m_root = nullptr;
};

// The turning animation of a wire picture, eased by the curve of "_s8".
class lmpRotAnim : public IAnimation {
public:
    lmpRotAnim(float from, float to);
    void Apply(float progress, TransformNode* node) override;

private:
    float m_from;
    float m_to;
    const math::animCurve<float>* m_curve = nullptr;
};

// The lamps' progress table: every tile's turn.
struct LampsTable {
    int turns[qhLamps::kRows][qhLamps::kColumns] = {};
    bool valid = false;
};
LampsTable& GetLampsState();
bool SaveLampsState(Saver& writer);
bool LoadLampsState(Saver& reader);
// With null: a new game, the table holds no layout.
void ApplyLampsState(qhLamps* game);
void StoreLampsState(qhLamps* game);
