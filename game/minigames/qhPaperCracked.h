#pragma once
// The chapter-1 torn note: its pieces lie scattered over the screen and are
// dragged onto the sheet, where a piece dropped close to its place snaps
// in. The whole note shows the two digits of the safe code.

#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector.h"
#include "game/minigames/qhMinigame.h"

#include <string>
#include <utility>
#include <vector>

class Saver;

class qhPaperCracked : public qhMinigame {
public:
    static constexpr float kSnapDistance = 25.0f;
    static constexpr std::uint32_t kLooseColor = 0xFFBBBBBB;
    static constexpr std::uint32_t kPlacedColor = 0xFFFFFFFF;
    static constexpr int kPlacedDepth = 4;
    static constexpr int kRows = 4;
    static constexpr int kColumns = 6;
    static constexpr float kBarHeight = 100.0f;

    qhPaperCracked() = default;
    ~qhPaperCracked() override;

    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool Update(float dt) override;
    void Back(PanelControl* control) override;
    void Win(int unused) override;
    void ShowHelp() override;

    // Steps 3 to 6 of the load over the panel root, for a screen of w by h.
    void Setup(TransformNode* root, int width, int height);
    // A press at the point: the top loose piece under it goes into the hand.
    void Pick(const math::vector2& point);
    // The held piece is let go: it snaps onto the sheet when close enough.
    void Drop();

    const std::vector<Model*>& GetLoose() const { return m_loose; }
    void SetLoose(std::vector<Model*> loose) { m_loose = std::move(loose); }
    Model* GetHand() const { return m_hand; }
    TransformNode* GetHeld() const { return m_hand ? m_hand->GetFirstChild() : nullptr; }
    TransformNode* GetRoot() const { return m_root; }
    TransformNode* GetSheet() const { return m_sheet; }
    TransformNode* GetFinished() const { return m_finished; }

    // The 24 overlapping cells of the scatter, row by row, before the shuffle.
    static std::vector<math::rect> ScatterCells(int width, int height);

private:
    void Scatter(int width, int height);
    void ResetDepths();
    void Place(Model* piece);
    void OnFinishedShown(TransformNode* node);

    std::vector<Model*> m_loose;
    Model* m_hand = nullptr;
    TransformNode* m_board = nullptr;
    TransformNode* m_sheet = nullptr;
    TransformNode* m_finished = nullptr;
    math::vector2 m_sheetPoint;
    TransformNode* m_root = nullptr;
    bool m_won = false;
};

// The pieces' progress table.
struct PaperCrackedRecord {
    std::string name;
    int depth = 0;
    float x = 0.0f;
    float y = 0.0f;
    bool loose = true;
    std::uint32_t colour = 0;
    std::string parent; // path below the panel root; empty: where the document puts it
};
std::vector<PaperCrackedRecord>& GetPaperCrackedState();
bool SavePaperCrackedState(Saver& writer);
bool LoadPaperCrackedState(Saver& reader);
// With null: a new game, the table empties.
void ApplyPaperCrackedState(qhPaperCracked* game);
void StorePaperCrackedState(qhPaperCracked* game, TransformNode* placedPiece);
