#pragma once
// The elevator hall: three fires. The bottle puts out the first and frees
// the extinguisher, which smothers the second and, used again, the last,
// opening the way to the box. Once the lamps are lit, coming here ends the
// chapter.

#include "engine/core/Callback.h"
#include "game/adventure/qhAdventure.h"

class qhAdvCh7_Elevator : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool PickUpItem(TransformNode* item) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;
    // The delayed chapter end: the movie and the resume point of the next
    // chapter of the story. Bound to the scene, so it goes with it.
    void OnChapterEnd(CallbackArg);

private:
    bool UseOnFire(TransformNode* zone, TransformNode* held);
    bool ClickFire();

    bool m_boxOpened = false;
    bool m_fire1Off = false;
    bool m_fire2Smothered = false;
    bool m_fire2Off = false; // the last fire is out
    bool m_lampsOn = false;
    bool m_wireOn = false;
};
