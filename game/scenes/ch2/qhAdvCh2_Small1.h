#pragma once
// The small basement room: water runs down a wall that the axe smashes to
// open the way to the pipes; the way to the basement workshop.

#include "game/adventure/qhAdventure.h"

class qhAdvCh2_Small1 : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

private:
    bool m_basementLightOn = false;
    bool m_wallSmashed = false;
};
