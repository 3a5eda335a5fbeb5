#pragma once
// The room in front of the bath, wet until the bath is drained.

#include "game/adventure/qhAdventure.h"

class qhAdvCh1_Bathroom : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;

};
