#pragma once
// Two searches in the manor room. The first (the lamp) keeps objects behind
// two cupboard doors and a flower that must be watered with a can filled at
// the pump; the second (the gloves) asks for the glove pieces only.

#include "game/adventure/qhAdventure.h"

class qhAdvCh3_ManorHO : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    void UpdateHOLabel(int group) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;
    void EndHOMode() override;
    void OnHOObjectActivated(TransformNode* object) override;

private:
    bool m_upperDoorOpen = false;
    bool m_upperShelfListed = false;
    bool m_lowerDoorOpen = false;
    bool m_bootsListed = false;
    bool m_flowerListed = false;
    bool m_canFull = false;
    bool m_flowerWatered = false;
};
