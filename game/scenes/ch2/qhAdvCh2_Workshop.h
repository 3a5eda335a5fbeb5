#pragma once
// The workshop search: the magnifier lies under three sawdust piles that
// the workshop's vacuum cleaner clears; the crowbar is the reward.

#include "game/adventure/qhAdventure.h"

class qhAdvCh2_Workshop : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;
    void EndHOMode() override;
    void OnHOObjectActivated(TransformNode* object) override;

private:
    bool m_magnifierListed = false;
    // The scene variable "m_opilki_off": -1 while all three piles lie there.
    int m_pilesRemoved = -1;
};
