#pragma once
// The prison hall outside the cells: the table with its searches, and the
// cell door the vampire's key opens; the talk behind it leads on to the
// vampire guard.

#include "game/adventure/qhAdventure.h"

class qhAdvCh6_Prison : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    // A dialogue of the scene ended.
    void Activate() override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

    // End of the cell door's fade: the dialogue starts.
    void OnDoorOpened(TransformNode* door);

private:
    bool m_doorOpen = false;
};
