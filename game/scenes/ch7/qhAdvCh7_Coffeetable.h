#pragma once
// The coffee table: once the box is open, four pillows and five magazines
// are moved aside to uncover lamp and wire pieces; a lamp zoom opens over
// it. Pillow 3 lies on pillow 1 and pillow 4 on pillow 2 and its piece.

#include "game/adventure/qhAdventure.h"

class qhAdvCh7_Coffeetable : public qhAdventure {
public:
    static constexpr int kPillowCount = 4;
    static constexpr int kMagazineCount = 5;
    // Where magazine 1 to 5 comes to rest once moved, in scene coordinates.
    static constexpr int kCoffeeTableMagazinePoints[kMagazineCount][2] = {
        {581, 446}, {507, 417}, {423, 463}, {372, 396}, {278, 429}};

    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

private:
    bool MovePillow(int pillow);
    bool MoveMagazine(int magazine);

    bool m_wire1Cut = false;
    bool m_wire2Cut = false;
    bool m_lampsOn = false;
    bool m_wireOn = false;
    bool m_pillowMoved[kPillowCount] = {};
    bool m_magazineMoved[kMagazineCount] = {};
};
