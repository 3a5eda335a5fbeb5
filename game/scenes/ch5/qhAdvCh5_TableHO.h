#pragma once
// The table search in the hall: the cup waits in a locked drawer (its key
// lies on the table), the hourglass on the switched-off computer's screen;
// the paint brush is the reward.

#include "game/adventure/qhAdventure.h"

class qhAdvCh5_TableHO : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;
    void EndHOMode() override;
    void OnHOObjectActivated(TransformNode* object) override;

private:
    bool m_tableOpened = false;
    bool m_keyZonesShown = false;
    bool m_computerOn = false;
    bool m_computerZoneShown = false;
};
