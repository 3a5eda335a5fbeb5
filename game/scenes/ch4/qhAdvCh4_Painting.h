#pragma once
// The painting of birds over the office: besides its fixed birds it shows
// "ch4_birds" less four extra ones, chosen on the first visit.

#include "game/adventure/qhAdventure.h"

class qhAdvCh4_Painting : public qhAdventure {
public:
    static constexpr int kExtraBirds = 4;

    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;

private:
    int m_birds = 0;
    bool m_birdShown[kExtraBirds] = {};
};
