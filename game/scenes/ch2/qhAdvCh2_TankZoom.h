#pragma once
// The oil tank: the bowl goes under the cork, the crowbar knocks the cork
// out, and the full bowl is taken back once.

#include "game/adventure/qhAdventure.h"

class qhAdvCh2_TankZoom : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

private:
    bool m_bowlSet = false;
    bool m_corkOut = false;
};
