#pragma once
// Where the corridors meet: the loose brick of the zoom view, the way into
// the right-hand tube search and the knight's note once the legend paper
// is found. Its clicks are the base's.

#include "game/adventure/qhAdventure.h"

class qhAdvCh6_Intersection : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;

private:
    bool m_brickOpen = false;
    bool m_legendTaken = false;
};
