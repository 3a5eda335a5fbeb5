#pragma once
// The vampire's table seen close: his glass takes the holy water once he
// has left his seat.

#include "game/adventure/qhAdventure.h"

class qhAdvCh6_GuardCloseup : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

private:
    bool m_armorFallen = false;
    bool m_glassFull = false;
};
