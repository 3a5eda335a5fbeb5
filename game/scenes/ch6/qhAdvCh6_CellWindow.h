#pragma once
// The cell window: the first look out plays the movie of the temple
// prison; the knife is found on the visit that follows it.

#include "game/adventure/qhAdventure.h"

class qhAdvCh6_CellWindow : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

private:
    // "ch6_Knife_taken": below 0 not looked out yet, 0 knife due, 1 given.
    int m_knifeState = -1;
};
