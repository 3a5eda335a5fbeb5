#pragma once
// The gate of the manor: the car and the first way to the manor front,
// which plays the flashback once.

#include "game/adventure/qhAdventure.h"

class qhAdvCh2_Gate : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

private:
    bool m_firstVisit = false;
    bool m_carOpened = false;
};
