#pragma once
// The stairs in front of the house: the first scene of a new game.

#include "game/adventure/qhAdventure.h"

class qhAdvCh1_Stairs : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
};
