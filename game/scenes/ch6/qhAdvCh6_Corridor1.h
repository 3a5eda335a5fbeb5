#pragma once
// The corridor with the knight: his shield opens on a scroll that tells
// the legend of the chests; a torch burns on the wall.

#include "game/adventure/qhAdventure.h"

class qhAdvCh6_Corridor1 : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool PickUpItem(TransformNode* item) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

private:
    bool m_shieldOpen = false;
    bool m_scrollTaken = false;
    bool m_torchTaken = false;
};
