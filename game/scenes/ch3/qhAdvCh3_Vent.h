#pragma once
// The ventilation shaft: four screws hold the grate, and the crowbar
// stops the fan.

#include "game/adventure/qhAdventure.h"

class qhAdvCh3_Vent : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

private:
    static constexpr int kScrews = 4;
    bool OnScrewClick(TransformNode* zone, TransformNode* held);
    void LeaveToKoridor2(CallbackArg);

    bool m_screwOut[kScrews] = {};
    bool m_grateOff = false;
    bool m_crowbarIn = false;
};
