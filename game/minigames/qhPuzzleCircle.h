#pragma once
// The chapter-5 ring puzzle: concentric rings, each turned out of true, are
// dragged around their centre; a ring let go within 5 degrees of upright
// locks and turns white. All locked gives the knife.

#include "engine/core/math/Vector.h"
#include "engine/scene/IAnimation.h"
#include "game/minigames/qhMinigame.h"

#include <string>
#include <vector>

class Saver;

class qhPuzzleCircle : public qhMinigame {
public:
    static constexpr float kLockAngle = 0.08726647f; // 5 degrees
    static constexpr float kStartSpread = 3.0194197f; // 173 degrees
    static constexpr std::uint32_t kLooseColor = 0xFFA0A0A0;
    static constexpr std::uint32_t kLockedColor = 0xFFFFFFFF;
    static constexpr float kLockTime = 0.25f;

    qhPuzzleCircle() = default;
    ~qhPuzzleCircle() override;

    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool Update(float dt) override;
    void Back(PanelControl* control) override;
    void Win(int unused) override;
    void ShowHelp() override;

    // Steps 2 on of the load over the panel root.
    void Setup(TransformNode* root);
    // The left button held at the point (press or drag), and let go.
    void Drag(const math::vector2& point);
    void Release();

    const std::vector<Model*>& GetRings() const { return m_rings; }
    Model* GetHub() const { return m_hub; }
    Model* GetDragged() const { return m_dragged; }
    bool IsActive() const { return m_active; }

private:
    std::vector<Model*> m_rings;
    Model* m_hub = nullptr;
    Model* m_dragged = nullptr;
    math::vector2 m_grab;
    math::vector2 m_grabNormal;
    float m_startAngle = 0.0f;
    float m_grabLength = 0.0f;
    bool m_active = true;
    bool m_won = false;
};

// The locking turn of a ring: from its angle to upright, grey to white.
class RotAnim : public IAnimation {
public:
    explicit RotAnim(float startAngle) : m_startAngle(startAngle) {}
    void Apply(float progress, TransformNode* node) override;

private:
    float m_startAngle;
};

// The rings' progress table.
struct PuzzleCircleRecord {
    std::string name;
    float angle = 0.0f;
    std::uint32_t colour = 0;
    int locked = 0;
};
std::vector<PuzzleCircleRecord>& GetPuzzleCircleState();
bool SavePuzzleCircleState(Saver& writer);
bool LoadPuzzleCircleState(Saver& reader);
// With null: a new game, the table empties.
void ApplyPuzzleCircleState(qhPuzzleCircle* game);
void StorePuzzleCircleState(qhPuzzleCircle* game);
