#pragma once
// The manor's door: the first click of a visit draws it open and sets the
// flag; every click gives the remark.

#include "game/adventure/qhAdventure.h"

class qhAdvCh2_Door : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

private:
    bool m_doorShown = false;
};
