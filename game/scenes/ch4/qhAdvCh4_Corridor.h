#pragma once
// The first corridor of the house: the office door opens with "ch4key",
// the attic stair leads up until the attic search is done.

#include "game/adventure/qhAdventure.h"

class qhAdvCh4_Corridor : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

private:
    bool m_doorOpened = false;
};
