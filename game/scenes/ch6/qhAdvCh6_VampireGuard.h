#pragma once
// The vampire who guards the way to the entrance hall. He sits at his glass
// beside a knight's armor and drinks now and then; each of his moves is an
// overlay panel the scene opens in turn. The stone brings the armor down
// and sends him away from his glass; holy water in it ends him, and his key
// opens the cell door of the prison. The note on the wall leads to the
// blood letters.

#include "engine/core/Ref.h"
#include "game/adventure/qhAdventure.h"

class PaneObject;

class qhAdvCh6_VampireGuard : public qhAdventure {
public:
    static constexpr float kDeadPanelTime = 7.08f;
    static constexpr float kReturnBlockTime = 20.5f;

    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool Update(float dt) override;
    // The translating dialogue ended.
    void Activate() override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

    // The animation of one of the vampire's panels ended.
    void OnAnimPanelDone(PaneObject* panel);

    PaneObject* GetVampirePanel() const { return m_vampirePanel.Get(); }
    // Seconds left until the return and the death are taken as over, the
    // end of "Main_drink_dead" or not; below 0 when none is awaited.
    float GetDeathBound() const { return m_deathBound; }
    float GetDrinkTimer() const { return m_drinkTimer; }
    bool IsDrinking() const { return m_drinking; }

private:
    // Closes the panel shown last and opens the named one in its place.
    void ShowVampire(const char* panel);
    // The end of "Main_drink_dead": he is dead, the blocks are lifted.
    void Die();

    bool m_armorFallen = false;
    bool m_vampireDead = false;
    bool m_holyWater = false;
    bool m_puzzleComplete = false;
    bool m_keyFound = false;
    int m_translated = -1;
    ref<PaneObject> m_vampirePanel;
    float m_drinkTimer = -2.0f;
    bool m_drinking = false;
    bool m_levitationRequested = false;
    float m_deathBound = -1.0f;
};

// The panel-animation-complete function "ch6_Vamp_anim" of the vampire's
// panels: hands the panel to the vampire guard scene when it is on top.
void OnCh6VampAnimComplete(PaneObject* panel);
