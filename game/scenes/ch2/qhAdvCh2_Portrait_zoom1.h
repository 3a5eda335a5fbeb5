#pragma once
// The portrait close up: the face, the glass and the apple each answer.

#include "game/adventure/qhAdventure.h"

class qhAdvCh2_Portrait_zoom1 : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;
};
