#include "game/scenes/ch1/qhAdvCh1_Bathroom.h"

#include "game/flow/qhGameData.h"
#include "game/scenes/SceneScript.h"
#include "game/scenes/ch1/Ch1Ambience.h"

void qhAdvCh1_Bathroom::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    scene::Show(*this, "bg_water", GetGlobalVar("ch1_water_off") <= 0);
    if (GetGlobalVar("ch1_bath_complete") <= 0)
        scene::MiddleHighlight(*this, "zone_goto_Bath", false, true);
    ch1::BathAmbience(*this);
}
