/*
 * Switches the way onward on one global flag, ch1_office_opened. Load picks which door zone is
 * visible, and OnZoneClick drops an exit's highlight before the base class handles the click.
 */
#include "game/scenes/ch1/qhAdvCh1_Room1.h"

#include "engine/ui/PanelControl.h"
#include "engine/scene/TransformNode.h"
#include "game/flow/qhGameData.h"
#include "game/scenes/SceneScript.h"
#include "game/scenes/ch1/Ch1Ambience.h"

using namespace script;

void qhAdvCh1_Room1::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    const bool officeOpened = GlobalSet("ch1_office_opened");
    // The two zones exclude each other: with the flag unset only zone_goto_RoomDoor shows, with it
    // set only zone_goto_Office.
    Show(*this, "zone_goto_RoomDoor", !officeOpened);
    Show(*this, "zone_goto_Office", officeOpened);
    if (officeOpened)
        Highlight(*this, "zone_goto_Office", HighlightLevel::Middle, {.unlessUsed = true, .forced = true});
    Show(*this, "bg_door_open", officeOpened);
    if (!GlobalSet("ch1_couch_complete"))
        Highlight(*this, "zone_goto_Couch", HighlightLevel::Plain);
    AddCh1Ambience(*this);
}

bool qhAdvCh1_Room1::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    // The couch keeps its highlight until the safe handle is taken.
    if (!held && NameHas(zone, "_goto_") && !NameHas(zone, "zone_goto_Couch"))
        Unhighlight(*this, zone, true);
    // The base still gets the click, so dropping a highlight does not use it up.
    return qhAdventure::OnZoneClick(zone, held);
}
