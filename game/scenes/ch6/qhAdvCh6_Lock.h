#pragma once
// The lock of the cell door: six screws come out with the knife, and the
// open door leads into the temple prison puzzle (on every later visit too).

#include "game/adventure/qhAdventure.h"

class qhAdvCh6_Lock : public qhAdventure {
public:
    static constexpr int kScrews = 6;

    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    void ReviewCommand(CommandRecord& record) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

private:
    bool m_doorOpened = false;
    bool m_screwRemoved[kScrews] = {};
};
