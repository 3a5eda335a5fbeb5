#pragma once
// The storage room: a cover over a hole in the floor, and the office key at
// the bottom of the hole, out of reach without the magnet.

#include "game/adventure/qhAdventure.h"

class qhAdvCh4_Storage : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

private:
    bool m_coverOpened = false;
    bool m_keyTaken = false;
};
