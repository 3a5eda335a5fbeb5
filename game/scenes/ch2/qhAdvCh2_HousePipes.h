#pragma once
// The pipe room: the valve fitted here stops the hot water in the corridor.

#include "game/adventure/qhAdventure.h"

class qhAdvCh2_HousePipes : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

private:
    bool m_valveFitted = false;
};
