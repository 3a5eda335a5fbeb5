#pragma once
// The chapter-1 lock box: on the first visit it bursts and leads to the
// search for its parts; later its parts, shuffled into the tray, go into
// their zones on the box and every switch is turned to its right position.

#include "game/minigames/qhMinigame.h"

#include <string>
#include <vector>

class Saver;

class qhLockBox : public qhMinigame {
public:
    static constexpr int kCorrectFlag = 0x10000;
    static constexpr float kSlideSpeed = 800.0f;
    static constexpr float kSwitchFade = 0.15f;

    qhLockBox() = default;
    ~qhLockBox() override;

    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool Update(float dt) override;
    void Back(PanelControl* control) override;
    void Win(int unused) override;
    void ShowHelp() override;

    // Builds the box over the panel root: the burst or the puzzle.
    void Setup(TransformNode* root);

    // The controls, told apart by the first letter of their name.
    void OnControl(PanelControl* control);
    void OnSwitchClick(TransformNode* switchNode);
    void OnZoneClick(TransformNode* zone);
    void OnPlaceClick(TransformNode* place);
    void OnBoardClick(TransformNode* pane);

    TransformNode* GetRoot() const { return m_root; }
    Model* GetHand() const { return m_hand; }
    TransformNode* GetHeld() const;
    const std::vector<TransformNode*>& GetZones() const { return m_zones; }
    const std::vector<TransformNode*>& GetSwitches() const { return m_switches; }
    bool IsOpening() const { return m_opening; }
    bool IsSolved() const { return m_solved; }

    // The tag of the switch's first visible position, 0 when none is.
    static int CurrentPosition(const TransformNode* switchNode);
    static bool IsCorrect(const TransformNode* node) { return (node->GetTag() & kCorrectFlag) != 0; }

private:
    void RandomiseSwitch(TransformNode* switchNode, math::random& generator);
    void TakeIntoHand(TransformNode* part);
    void SlideInto(TransformNode* part, TransformNode* container, bool withAnimation);
    void SetZoneCorrect(TransformNode* zone, bool correct);
    void StartWinEffect(TransformNode* root);

    Model* m_hand = nullptr;
    std::vector<TransformNode*> m_zones;
    std::vector<TransformNode*> m_switches;
    bool m_solved = false;
    float m_winCountdown = 1.0f;
    bool m_opening = false;
    bool m_skipDisabled = false;
    TransformNode* m_root = nullptr;
};

// The lock box's progress table: one record per switch, then per part.
struct LockBoxRecord {
    std::string name;
    std::string attached; // a part's container; empty for a switch
    int state = 0;        // a part's depth, a switch's position
    bool flag = false;    // the container's or the switch's correct flag
};
std::vector<LockBoxRecord>& GetLockBoxState();
bool SaveLockBoxState(Saver& writer);
bool LoadLockBoxState(Saver& reader);
// With null: a new game, the table empties.
void ApplyLockBoxState(qhLockBox* game);
void StoreLockBoxState(qhLockBox* game);
void StoreSwitchState(qhLockBox* game, TransformNode* switchNode, int position);

// Panel action "lockbox".
void OnLockBoxAction(PanelControl* control);
