#pragma once
// The locked box behind the fires: a first visit opens the first table
// search, whose key opens the box; the open box leads into the lamps
// minigame, at once on every later visit.

#include "game/adventure/qhAdventure.h"

class qhAdvCh7_Box : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;
    // End of the lid's opening animation: into the minigame, when the scene
    // is still the one on top.
    void OnOpenAnimDone(TransformNode* lid);

private:
    bool m_boxOpened = false;
};
