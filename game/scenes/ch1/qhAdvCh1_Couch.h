#pragma once
// The couch: magazines to read and the safe's handle, highlighted on every difficulty.

#include "game/adventure/qhAdventure.h"

class qhAdvCh1_Couch : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool PickUpItem(TransformNode* item) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;
};
