#pragma once
// The library and its book about the vampires.

#include "game/adventure/qhAdventure.h"

class qhAdvCh6_Library : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;
};
