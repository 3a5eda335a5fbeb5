#pragma once
// The entrance hall beyond the vampire: the way on to the temple and the
// door back into the mine, which opens from this side.

#include "game/adventure/qhAdventure.h"

class qhAdvCh3_EntranceHall : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

private:
    bool m_templeVisited = false;
};
