#pragma once
// The basement workshop: a list search whose letter "M" must first be
// written with the marker (the tape is the reward), then a shape search
// that hands out the valve.

#include "game/adventure/qhAdventure.h"

class qhAdvCh3_BaseWorkshop : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;
    void EndHOMode() override;
    void OnHOObjectActivated(TransformNode* object) override;

private:
    bool m_paperListed = false;
    bool m_markerUsed = false;
    bool m_basementLightOn = false;
};
