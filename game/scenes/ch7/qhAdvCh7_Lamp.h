#pragma once
// The lamp zoom over the coffee table: two wires, cut with the scissors of
// the second table search, each giving a wire piece. A visit once the box
// is open opens that search.

#include "game/adventure/qhAdventure.h"

class qhAdvCh7_Lamp : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

private:
    bool CutWire(int wire, TransformNode* zone);

    bool m_wireCut[2] = {};
    bool m_lampsOn = false;
    bool m_wireOn = false;
};
