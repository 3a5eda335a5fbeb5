#pragma once
// The hot-water corridor: steam until the valve is fitted in the pipe room,
// and an axe stuck fast that comes out on the third pull.

#include "game/adventure/qhAdventure.h"

class qhAdvCh2_Corridor2 : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

private:
    void PullAxe(TransformNode* zone);

    bool m_axeTaken = false;
    bool m_waterOff = false;
    int m_axeTries = -1; // the scene variable "m_topor_counter"
};
