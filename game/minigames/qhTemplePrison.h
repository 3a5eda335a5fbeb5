#pragma once
// The sliding-block puzzle of the temple prison: blocks on a grid of 9 by 6
// cells slide along their own axis; the main block must leave to the right.

#include "game/minigames/qhMinigame.h"

#include "engine/core/math/Vector.h"

#include <string>
#include <vector>

class Model;
class PanelControl;
class Saver;
class TransformNode;

class qhTemplePrison : public qhMinigame {
public:
    static constexpr int kColumns = 9;
    static constexpr int kRows = 6;
    static constexpr float kCell = 61.0f;
    static constexpr float kExitX = 366.0f;

    // Axis of a drag.
    enum Axis { AxisNone = 0, AxisVertical = 1, AxisHorizontal = 2 };

    qhTemplePrison() = default;
    ~qhTemplePrison() override = default;

    bool Update(float dt) override;
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    void Back(PanelControl* control) override;
    void Win(int) override;
    void ShowHelp() override;

    // Load once the panels are open: blocks, the stored positions and the grid.
    void SetupPuzzle(TransformNode* root);
    // The grid from the blocks' positions.
    void RebuildGrid();
    // The slide range of the picked block along the axis, from the grid.
    void ComputeRange();

    // From the block's name: its axis and its length in cells.
    static int AxisOf(const Model* block);
    static int LengthOf(const Model* block);

    Model* GetCell(int column, int row) const { return m_grid[column][row]; }
    const std::vector<Model*>& GetBlocks() const { return m_blocks; }
    float GetMin() const { return m_min; }
    float GetMax() const { return m_max; }
    Model* GetPicked() const { return m_picked; }
    int GetAxis() const { return m_axis; }
    bool IsFinished() const { return m_finished; }

private:
    void Enter(Model* block, int column, int row, bool horizontal);
    void TakeOut(Model* block);
    void Snap();

    float m_min = 0.0f;
    float m_max = 0.0f;
    std::vector<Model*> m_blocks;
    TransformNode* m_matrix = nullptr;
    Model* m_picked = nullptr;
    int m_axis = AxisNone;
    math::vector2 m_pressPoint;
    math::vector2 m_lastPoint;
    Model* m_grid[kColumns][kRows] = {};
    bool m_finished = false;
};

// The progress table: one record per block.
struct TemplePrisonRecord {
    std::string name;
    float x = 0.0f;
    float y = 0.0f;
};
std::vector<TemplePrisonRecord>& TemplePrisonState();
bool SaveTemplePrisonState(Saver& writer);
bool LoadTemplePrisonState(Saver& reader);
// With null the table is emptied.
void ApplyTemplePrisonState(qhTemplePrison* minigame);
void StoreTemplePrisonState(qhTemplePrison* minigame);
