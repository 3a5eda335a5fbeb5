#pragma once
// The way to the office door and the cupboard (closed once the key is found).

#include "game/adventure/qhAdventure.h"

class qhAdvCh1_RoomDoor : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;
};
