#pragma once
// The left exhibition room: the entrance model minigame, whose win gives
// the pliers; it is highlighted once the player has tried the wired axe.

#include "game/adventure/qhAdventure.h"

class qhAdvCh5_ExpositionLeft : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
};
