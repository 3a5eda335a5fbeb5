#pragma once
// The first service corridor: a live cable to cut, the way to the
// hidden-object room and on to the other corridors.

#include "game/adventure/qhAdventure.h"

class qhAdvCh3_Koridor1 : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

private:
    bool m_grateOff = false;
    bool m_crowbarIn = false;
    bool m_corridor2Visited = false;
    bool m_cableCut = false;
};
