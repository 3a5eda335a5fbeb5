#pragma once
// The corridor behind the entrance hall: a mirror to look at.

#include "game/adventure/qhAdventure.h"

class qhAdvCh1_Corridor : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;
};
