/*
 * Runs a single search, built on the first visit, started once its flag is set and rewarded at its
 * end.
 */
#include "game/scenes/ch6/qhAdvCh3_TubeRightHO.h"

#include "game/scenes/SceneScript.h"

using namespace script;

void qhAdvCh3_TubeRightHO::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    RandomizeOverlayPhases(*this);
    const bool open = GlobalSet("ch6_TubeRightHO1_unloked");
    // Stage 0 is a search already built and 1 a finished one; any other value picks the objects
    // once.
    if (GetStage() != 0 && GetStage() != 1) {
        RegisterObject(*this, "flask");
        PickRandomObjects(20, 0);
        SetStage(0);
    }
    if (open && GetStage() == 0)
        StartHOMode("label_*");
}

void qhAdvCh3_TubeRightHO::EndHOMode()
{
    qhAdventure::EndHOMode();
    if (GetStage() == 0)
        GiveSearchReward(*this, "ch6bottle_empty", true, "ch6_TubeRightHO1_finished", 1);
    SetPendingScene("Intersection");
}
