#pragma once
// The electric box: a padlock the crowbar breaks, a door, the left switch
// of the side light and the right switch of the basement light.

#include "game/adventure/qhAdventure.h"

class qhAdvCh2_EBox : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;
    // Shows one switch as on or off, at once or with fades.
    void UpdateSwitches(bool left, bool on, bool animate);

private:
    void UseRightSwitch();

    bool m_basementLightOn = false;
    bool m_sideLightOn = false;
    bool m_lockOff = false;
    bool m_boxOpen = false;
};
