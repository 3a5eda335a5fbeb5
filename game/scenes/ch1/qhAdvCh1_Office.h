#pragma once
// The office: the paper puzzle that shows the safe's code, the way to the safe.

#include "game/adventure/qhAdventure.h"

class qhAdvCh1_Office : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;
};
