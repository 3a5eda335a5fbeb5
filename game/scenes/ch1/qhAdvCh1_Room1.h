#pragma once
// The room with the office door; its exits lose their highlights once taken.

#include "game/adventure/qhAdventure.h"

class qhAdvCh1_Room1 : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;
};
