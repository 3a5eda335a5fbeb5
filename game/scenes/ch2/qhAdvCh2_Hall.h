#pragma once
// The hall: the jacket and door of the cupboard as the cupboard left them,
// and the way to the cupboard until an item has been taken there.

#include "game/adventure/qhAdventure.h"

class qhAdvCh2_Hall : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;

private:
    bool m_jacketTaken = false;
    bool m_cupboardDoorOpened = false;
};
