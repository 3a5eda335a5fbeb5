#pragma once
// The hidden-object room off the first corridor: an object search for the
// fuel tank (one object behind a grate that a screwdriver from the room
// opens), later a silhouette search for the wire cutters.

#include "game/adventure/qhAdventure.h"

class qhAdvCh3_Koridor4 : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;
    void EndHOMode() override;
    void OnHOObjectActivated(TransformNode* object) override;

private:
    bool m_grateOff = false;
    bool m_zonesShown = false;
};
