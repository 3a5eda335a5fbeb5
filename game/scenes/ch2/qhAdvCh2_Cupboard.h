#pragma once
// The cupboard: a jacket to take, and a door the crowbar forces once the
// jacket is gone; behind it lies the sponge.

#include "game/adventure/qhAdventure.h"

class qhAdvCh2_Cupboard : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool PickUpItem(TransformNode* item) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

private:
    void CloseOverlay();

    bool m_jacketTaken = false;
    bool m_doorOpened = false;
};
