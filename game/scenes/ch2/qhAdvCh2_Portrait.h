#pragma once
// The portrait room: the window onto the back yard opens from inside, and
// the three zooms of the portrait, the painted wall and the keyhole.

#include "game/adventure/qhAdventure.h"

class qhAdvCh2_Portrait : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    void Resume() override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

private:
    // The way to the back yard is highlighted while the window hint is set
    // and the gloves and the full bowl are not both in the bar.
    void HighlightWayBack();

    bool m_windowOpen = false;
    bool m_windowHint = false;
};
