#pragma once
// The laboratory: a valve fitting with a bottle under it, a stand of test
// tubes, a retort over a fireplace and a place of water. The yellow tube
// turns green; the retort takes a red and a green liquid and is distilled
// over a wood fire (the first fire is too weak and burns out); the cross
// turns the bottle's water holy.

#include "engine/core/Callback.h"
#include "game/adventure/qhAdventure.h"

class qhAdvCh6_Lab : public qhAdventure {
public:
    // The retort's states.
    enum : int { kRetortEmpty = 0, kRetortRed, kRetortGreen, kRetortFull, kRetortDistilled, kRetortTaken };

    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

    void OnFireBurntOut(CallbackArg);

private:
    bool OnHeldItem(TransformNode* zone, TransformNode* held);
    bool OnEmptyHand(TransformNode* zone);
    void LightFire();

    bool m_valveOn = false;
    int m_tubeState = -1;   // -1 nothing poured, 0 green in the stand, 1 green taken
    int m_bottleState = -1; // -1 none, 0 water, 1 holy water, 2 taken
    int m_retortState = kRetortEmpty;
    int m_fireCount = -1; // -1 never lit, 0 once, 1 twice
    bool m_woodPlaced = false;
};
