#pragma once
// The storage room: a search for the toolbox (one object buried, one
// behind a net, opened with the room's shovel and pliers), then a search
// for the screwdrivers.

#include "game/adventure/qhAdventure.h"

class qhAdvCh3_Storage : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    void UpdateHOLabel(int group) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;
    void EndHOMode() override;
    void OnHOObjectActivated(TransformNode* object) override;

private:
    bool m_shovelZonesShown = false;
    bool m_holeDug = false;
    bool m_netZonesShown = false;
    bool m_netCut = false;
};
