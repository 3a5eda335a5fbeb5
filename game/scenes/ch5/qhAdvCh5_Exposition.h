#pragma once
// The exhibition room: an axe wired to the wall (the pliers cut it loose)
// and the wigwam puzzle.

#include "game/adventure/qhAdventure.h"

class qhAdvCh5_Exposition : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

private:
    bool m_axeRemoved = false;
};
