#pragma once
// The entrance: the first two fires seen from the door, a cupboard with a
// bottle piece, the gate of the table search and pieces of the bottle and
// the wire.

#include "game/adventure/qhAdventure.h"

class qhAdvCh7_Entrance : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool PickUpItem(TransformNode* item) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

private:
    bool m_boxOpened = false;
    bool m_fire1Off = false;
    bool m_fire2Off = false;
    bool m_cupboardOpen = false;
    bool m_lampsOn = false;
    bool m_wireOn = false;
};
