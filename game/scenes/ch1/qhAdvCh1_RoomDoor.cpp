#include "game/scenes/ch1/qhAdvCh1_RoomDoor.h"

#include "engine/ui/PanelControl.h"
#include "game/flow/qhGameData.h"
#include "game/scenes/SceneScript.h"
#include "game/scenes/ch1/Ch1Ambience.h"

using namespace script;

void qhAdvCh1_RoomDoor::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    Show(*this, "zone_goto_Cupboard", GetGlobalVar("ch1_key_found") <= 0);
    AddHighlight(FindNode("zone_goto_HouseDoor"), false, true, false);
    AddMiddleHighlight(FindNode("zone_goto_Cupboard"), true, true, false);
    AddCh1Ambience(*this);
}

bool qhAdvCh1_RoomDoor::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (!held && NameHas(zone, "_goto_"))
        RemoveHighlight(zone, true);
    return qhAdventure::OnZoneClick(zone, held);
}
