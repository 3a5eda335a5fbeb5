#pragma once
// The back yard: the tank zoom, the window of the portrait room and the way
// to the manor searches.

#include "game/adventure/qhAdventure.h"

class qhAdvCh2_Back : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    void Resume() override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

private:
    // The tank as the flags draw it.
    void ShowTank();

    bool m_windowOpen = false;
};
