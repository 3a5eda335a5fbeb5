#pragma once
// The basement room with the sparking cable: it can be taped only while the
// basement light is off, and then the way on opens.

#include "game/adventure/qhAdventure.h"

class qhAdvCh2_Basement1 : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

private:
    void TapeCable(TransformNode* zone);

    bool m_cableTaped = false;
    bool m_basementLightOn = false;
};
