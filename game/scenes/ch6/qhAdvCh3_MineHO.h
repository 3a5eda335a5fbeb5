#pragma once
// The search in the mine, made twice: first for the valve among the
// objects, then, once the entrance hall was reached, for the dynamite
// sticks.

#include "game/adventure/qhAdventure.h"

class qhAdvCh3_MineHO : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    void UpdateHOLabel(int group) override;
    void EndHOMode() override;
};
