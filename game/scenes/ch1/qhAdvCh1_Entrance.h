#pragma once
// The entrance hall: the way on is nailed shut until the lock-box puzzle is
// solved; the wardrobe search and the lock box open from here.

#include "game/adventure/qhAdventure.h"

class qhAdvCh1_Entrance : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

private:
    bool m_doorOpened = false;
};
