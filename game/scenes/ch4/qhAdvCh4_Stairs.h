#pragma once
// The attic stair: pulling its handle brings it down and opens the way to
// the attic search until that search is done.

#include "game/adventure/qhAdventure.h"

class qhAdvCh4_Stairs : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

private:
    bool m_stairOpened = false;
};
