#pragma once
// The museum storage room, two searches: the first gives the spear (the
// knight must be put back on his horse, a stone slab hides the idol), the
// second, once the office was seen, the four lamps.

#include "game/adventure/qhAdventure.h"

class qhAdvCh5_StorageHO : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    void UpdateHOLabel(int group) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;
    void EndHOMode() override;
    void OnHOObjectActivated(TransformNode* object) override;

private:
    bool m_knightPlaced = false;
    bool m_horseZonesShown = false;
    bool m_stoneOpened = false;
    bool m_stoneZoneShown = false;
};
