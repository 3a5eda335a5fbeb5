#pragma once
// The second search of the entrance hall, opened from the burst lock box:
// its one listed group counts its objects on the label.

#include "game/adventure/qhAdventure.h"

class qhAdvCh1_EntranceHO : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    void UpdateHOLabel(int group) override;
    void EndHOMode() override;
};
