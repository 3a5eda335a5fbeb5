#pragma once
// The loose brick at the intersection, with the legend paper behind it.

#include "game/adventure/qhAdventure.h"

class qhAdvCh6_IntersectionZoom : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

private:
    bool m_brickOpen = false;
    bool m_legendTaken = false;
    int m_brickClicks = 0;
};
