/*
 * Declares a scene that keeps no state of its own between clicks or visits.
 */
#pragma once
// The keyhole close up.

#include "game/adventure/qhAdventure.h"

class qhAdvCh2_LockZoom : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;
};
