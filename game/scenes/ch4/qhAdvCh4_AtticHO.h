#pragma once
// The attic search: the towel waits behind a box door, the bottle must be
// uncorked with the corkscrew; the magnet is the reward.

#include "game/adventure/qhAdventure.h"

class qhAdvCh4_AtticHO : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;
    void EndHOMode() override;
    void OnHOObjectActivated(TransformNode* object) override;

private:
    bool m_boxOpened = false;
    bool m_boxUnlocked = false;
    bool m_bottleOpened = false;
    bool m_bottleUnlocked = false;
};
