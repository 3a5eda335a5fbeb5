#pragma once
// The player's cell, where the last chapter begins: the window and the
// lock of the door.

#include "game/adventure/qhAdventure.h"

class qhAdvCh6_Cell : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;
};
