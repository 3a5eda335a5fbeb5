#pragma once
// The manor front: its way leads to the door until the door is opened, then
// to the side wall.

#include "game/adventure/qhAdventure.h"

class qhAdvCh2_ManorFront : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;

private:
    bool m_doorOpened = false;
};
