#pragma once
// The dial puzzle of the mine: five tiles turned in eighth turns (left
// button forward, right button backward) until each shows its target; then
// the cover fades and the tuning fork can be taken.

#include "game/minigames/qhLamps.h"
#include "game/minigames/qhMinigame.h"

#include <utility>
#include <vector>

class PanelControl;
class Saver;
class TransformNode;

// The eighth-turn animation of a tile: the lamps' turn under a name of its own.
class pmRotate : public lmpRotAnim {
public:
    using lmpRotAnim::lmpRotAnim;
};

class qhPrisonMine : public qhMinigame {
public:
    static constexpr int kTileCount = 5;
    static constexpr int kTargets[kTileCount] = {6, 4, 7, 2, 7};
    static constexpr float kTurnTime = 0.2f;
    static constexpr float kCoverFadeTime = 0.5f;

    qhPrisonMine() = default;
    ~qhPrisonMine() override = default;

    bool Update(float dt) override;
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    void Back(PanelControl* control) override;
    void RunPendingChange(bool blocked) override;
    void Win(int) override;
    void ShowHelp() override;

    // Load once the panel is open: tiles, cover, item and the first layout
    // or the stored one.
    void SetupPuzzle(TransformNode* root);
    // Stores the turns and, when every tile is right, locks the tiles and
    // fades the cover away.
    void CheckSolved();
    bool IsSolved() const;
    // Whether a turn count (any integer) shows the target eighth.
    static bool IsRight(int turns, int target);

    const std::vector<std::pair<PanelControl*, int>>& GetTiles() const { return m_tiles; }
    PanelControl* GetCover() const { return m_cover; }
    PanelControl* GetItem() const { return m_item; }

private:
    void Turn(PanelControl* tile, int step);

    std::vector<std::pair<PanelControl*, int>> m_tiles;
    PanelControl* m_cover = nullptr;
    PanelControl* m_item = nullptr;
    // Win has run: only then does a hidden item mean the reward is on its way.
    bool m_won = false;
};

// The progress table: one record per tile.
struct PrisonMineRecord {
    int index = 0;
    int turns = 0;
};
std::vector<PrisonMineRecord>& PrisonMineState();
bool SavePrisonMineState(Saver& writer);
bool LoadPrisonMineState(Saver& reader);
// With null the table is emptied.
void ApplyPrisonMineState(qhPrisonMine* minigame);
void StorePrisonMineState(qhPrisonMine* minigame);

// The panel action "prisonmine": the item control takes the reward.
void OnPrisonMineAction(PanelControl* control);
