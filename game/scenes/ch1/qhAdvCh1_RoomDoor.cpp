/*
 * Prepares two exits on load, one of them depending on ch1_key_found, and clears the highlight of
 * an exit clicked with empty hands before the base class gets the click.
 */
#include "game/scenes/ch1/qhAdvCh1_RoomDoor.h"

#include "engine/ui/PanelControl.h"
#include "game/flow/qhGameData.h"
#include "game/scenes/SceneScript.h"
#include "game/scenes/ch1/Ch1Ambience.h"

using namespace script;

void qhAdvCh1_RoomDoor::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    Show(*this, "zone_goto_Cupboard", !GlobalSet("ch1_key_found"));
    Highlight(*this, "zone_goto_HouseDoor", HighlightLevel::Plain, {.unlessUsed = true});
    Highlight(*this, "zone_goto_Cupboard", HighlightLevel::Middle, {.unlessUsed = true});
    AddCh1Ambience(*this);
}

bool qhAdvCh1_RoomDoor::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    // Matches on part of the name, so zone_goto_HouseDoor and zone_goto_Cupboard both qualify; a
    // click with a held item leaves the highlights alone.
    if (!held && NameHas(zone, "_goto_"))
        Unhighlight(*this, zone, true);
    return qhAdventure::OnZoneClick(zone, held);
}
