#pragma once
// The basement corridor: lit or dark by the basement light, sparking until
// the cable is taped, with the ways to the side wall, the electric box and
// the small room.

#include "game/adventure/qhAdventure.h"

class qhAdvCh2_Corridor1 : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

private:
    bool m_basementLightOn = false;
    bool m_boxHighlighted = false;
};
