#pragma once
// The mine: the prison mine puzzle, the mine search, a loose stone, and the
// door to the entrance hall, shut until it is opened from the hall.

#include "game/adventure/qhAdventure.h"

class qhAdvCh6_Mine : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool PickUpItem(TransformNode* item) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

private:
    bool m_entranceOpen = false;
    bool m_secondSearchFinished = false;
    bool m_stoneTaken = false;
};
