/*
 * Shows the water until the bath is drained, and forces a highlight on the way to the bath until
 * an item has been picked up there, both read from globals on each Load.
 */
#include "game/scenes/ch1/qhAdvCh1_Bathroom.h"

#include "engine/ui/PanelControl.h"
#include "game/flow/qhGameData.h"
#include "game/scenes/SceneScript.h"
#include "game/scenes/ch1/Ch1Ambience.h"

using namespace script;

void qhAdvCh1_Bathroom::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    Show(*this, "bg_water", !GlobalSet("ch1_water_off"));
    if (!GlobalSet("ch1_bath_complete"))
        Highlight(*this, "zone_goto_Bath", HighlightLevel::Middle, {.forced = true});
    AddCh1Ambience(*this);
}
