#pragma once
// The right-hand tube off the intersection: one search, with the flask
// among the objects; the empty bottle is the reward.

#include "game/adventure/qhAdventure.h"

class qhAdvCh3_TubeRightHO : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    void EndHOMode() override;
};
