#pragma once
// The table search: two searches over the same picture. The first, opened
// by a visit to the box, gives the key; the second, opened from the lamp
// zoom, gives the scissors. The stage says which one is set up: 0 the
// first, 1 the first done, 2 the second, 3 both done.

#include "game/adventure/qhAdventure.h"

class qhAdvCh7_TableHO : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    void EndHOMode() override;
};
