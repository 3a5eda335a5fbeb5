#pragma once
// The clearing puzzle of the museum entrance: pieces heaped over an item
// are dragged off the heap; once at most one still overlaps the item, a
// click on the item takes the pliers.

#include "game/minigames/qhMinigame.h"

#include "engine/core/math/Vector.h"

#include <string>
#include <vector>

class Model;
class PanelControl;
class Saver;
class TransformNode;

class qhMuseumEntrance : public qhMinigame {
public:
    static constexpr int kPickedDepth = 44;

    qhMuseumEntrance() = default;
    ~qhMuseumEntrance() override = default;

    bool Update(float dt) override;
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    void Back(PanelControl* control) override;
    void Win(int) override;
    void ShowHelp() override;

    // Load once the panel is open: heap, item, pieces, hand and the table.
    void SetupPuzzle(TransformNode* root);
    // Two different models overlap when any hit polygon of the one meets
    // any of the other.
    static bool Overlap(Model* a, Model* b);
    // The pieces other than the item that overlap it.
    int CountOverItem() const;

    const std::vector<Model*>& GetPieces() const { return m_pieces; }
    Model* GetItem() const { return m_item; }
    Model* GetHand() const { return m_hand; }
    TransformNode* GetRoot() const { return m_root; }
    bool IsFinished() const { return m_finished; }

private:
    void Pick(Model* piece);
    void Release(Model* piece);

    std::vector<Model*> m_pieces;
    TransformNode* m_root = nullptr;
    Model* m_item = nullptr;
    Model* m_back = nullptr;
    Model* m_hand = nullptr;
    math::vector2 m_pickPoint;
    bool m_finished = false;
};

// The progress table: one record per piece, the item included.
struct MuseumEntranceRecord {
    std::string name;
    std::string parent; // path below the panel root; empty: where the document puts it
    int depth = 0;
    float x = 0.0f;
    float y = 0.0f;
};
std::vector<MuseumEntranceRecord>& MuseumEntranceState();
bool SaveMuseumEntranceState(Saver& writer);
bool LoadMuseumEntranceState(Saver& reader);
// With null the table is emptied.
void ApplyMuseumEntranceState(qhMuseumEntrance* minigame);
void StoreMuseumEntranceState(qhMuseumEntrance* minigame);
