#pragma once
// The tool room: the door to the lockers opens with the tools key; the
// way to the water cooler.

#include "game/adventure/qhAdventure.h"

class qhAdvCh3_Tools : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

private:
    bool m_doorOpen = false;
};
