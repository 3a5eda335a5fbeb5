#pragma once
// The museum bathroom, where the cleaner can be found as well; she too
// hands over the office key once the stand is complete.

#include "game/adventure/qhAdventure.h"

class qhAdvCh5_Bathroom : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    void Activate() override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;
};
