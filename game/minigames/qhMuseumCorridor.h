#pragma once
// The painting puzzle of the museum corridor: a brush dipped into paint
// pots paints the strokes of a mask, an eraser clears them; with at most
// three strokes off their colours the mask is done. A held tool replaces
// the mouse cursor.

#include "game/minigames/qhMinigame.h"

#include "engine/core/math/Vector.h"

#include <cstdint>
#include <string>
#include <vector>

class Model;
class PanelControl;
class Saver;
class TransformNode;

class qhMuseumCorridor : public qhMinigame {
public:
    // Colour by index: 0 the eraser (transparent), 1..5 the paints.
    static constexpr int kColourCount = 6;
    static constexpr std::uint32_t kColours[kColourCount] = {0x00000000, 0xFF015E20, 0xFF850604,
                                                             0xFFC6BA2E, 0xFF2F318D, 0xFFFFFFFF};
    static constexpr int kAllowedWrong = 3;
    static constexpr float kToolSpeed = 1800.0f;

    qhMuseumCorridor() = default;
    ~qhMuseumCorridor() override = default;

    bool Update(float dt) override;
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    void Back(PanelControl* control) override;
    void OnHoverBack() override;
    void OnHoverButtons() override;
    void OnHoverOther() override;
    void Win(int) override;
    void ShowHelp() override;

    // Load once the panel is open: pots, strokes, tools, hand and the table.
    void SetupPuzzle(TransformNode* root, bool paints, bool brushFound);
    // The colour the tool carries: -1 nothing, 0 the eraser, 1..5 a paint.
    void SelectColour(int index);
    // Paints the stroke (none: only the sound and the completion test).
    void Paint(Model* stroke, int index);
    // Strokes whose colour is not the digit their name starts with.
    int CountWrong() const;
    // The end of the mask's flight.
    void OnMaskArrived();

    Model* GetHand() const { return m_hand; }
    Model* GetCarried() const;
    const std::vector<Model*>& GetStrokes() const { return m_strokes; }
    const std::vector<Model*>& GetPots() const { return m_pots; }
    Model* GetBrush() const { return m_brush; }
    Model* GetEraser() const { return m_eraser; }
    bool IsFinished() const { return m_finished; }

private:
    void TakeTool(Model* tool);
    void SendHome(Model* tool);
    void PaintUnder(const math::vector2& p);

    Model* m_hand = nullptr;
    std::vector<Model*> m_strokes;
    std::vector<Model*> m_pots;
    Model* m_brush = nullptr;
    std::vector<TransformNode*> m_blobs;
    math::vector2 m_brushHome;
    Model* m_eraser = nullptr;
    TransformNode* m_eraserBlob = nullptr;
    math::vector2 m_eraserHome;
    TransformNode* m_mask = nullptr;
    bool m_finished = false;
    bool m_won = false;
};

// The progress table: one record per stroke.
struct MuseumCorridorRecord {
    std::string name;
    int colour = 0;
};
std::vector<MuseumCorridorRecord>& MuseumCorridorState();
bool SaveMuseumCorridorState(Saver& writer);
bool LoadMuseumCorridorState(Saver& reader);
// With null the table is emptied.
void ApplyMuseumCorridorState(qhMuseumCorridor* minigame);
void StoreStrokeState(qhMuseumCorridor* minigame, Model* stroke);
