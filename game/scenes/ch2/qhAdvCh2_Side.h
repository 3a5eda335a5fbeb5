#pragma once
// The side wall: four boards over the basement door come off with the
// crowbar, the door opens, and the way down needs the stair and the lamp
// lit by the side light.

#include "game/adventure/qhAdventure.h"

class qhAdvCh2_Side : public qhAdventure {
public:
    static constexpr int kBoardCount = 4;
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

private:
    bool Lit() const { return m_sideLightOn && m_lampFitted; }
    bool Ready() const { return Lit() && m_stairFitted; }
    // The crowbar on a board zone or on the doorway between the boards.
    bool UseCrowbar(TransformNode* zone);
    int CrowbarTarget(TransformNode* zone);

    bool m_boardsOut = false;
    bool m_doorOpen = false;
    bool m_sideLightOn = false;
    bool m_stairFitted = false;
    bool m_lampFitted = false;
    bool m_boardRemoved[kBoardCount] = {};
};
