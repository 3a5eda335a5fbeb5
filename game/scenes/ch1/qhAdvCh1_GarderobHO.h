#pragma once
// The wardrobe search, whose reward is the screwdriver. Two small puzzles
// keep groups locked: the apple is halved with the knife, and the box holds
// one listed object chosen on the first visit.

#include "game/adventure/qhAdventure.h"

class qhAdvCh1_GarderobHO : public qhAdventure {
public:
    // The objects the wardrobe's box holds; one of them is listed.
    static constexpr const char* kBoxObjects[6] = {"boomerang", "hand mirror", "toes",
                                                   "feather",   "flashlight",  "scarf"};

    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;
    void EndHOMode() override;
    void OnHOObjectActivated(TransformNode* object) override;

private:
    bool IsBoxObject(const TransformNode* object) const;
    void SetBoxGroupsLocked(bool locked);

    bool m_boxOpened = false;
    bool m_boxUnlocked = false;
    bool m_appleHalved = false;
    bool m_appleUnlocked = false;
};
