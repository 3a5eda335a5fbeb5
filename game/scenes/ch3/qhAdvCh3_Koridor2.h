#pragma once
// The second corridor, where the worker stands and comments on the work on
// the ventilation shaft, and at last hints at the locker code.

#include "game/adventure/qhAdventure.h"

class qhAdvCh3_Koridor2 : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    void Activate() override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

private:
    void DialogueOnce(const char* name);

    bool m_grateOff = false;
    bool m_crowbarIn = false;
    bool m_screwHint = false;
};
