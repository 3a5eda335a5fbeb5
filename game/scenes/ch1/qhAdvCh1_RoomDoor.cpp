#include "game/scenes/ch1/qhAdvCh1_RoomDoor.h"

#include "game/flow/qhGameData.h"
#include "game/scenes/SceneScript.h"
#include "game/scenes/ch1/Ch1Ambience.h"

void qhAdvCh1_RoomDoor::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    scene::Show(*this, "zone_goto_Cupboard", GetGlobalVar("ch1_key_found") <= 0);
    scene::Highlight(*this, "zone_goto_HouseDoor", true, false);
    scene::MiddleHighlight(*this, "zone_goto_Cupboard", true, false);
    ch1::UpstairsAmbience(*this);
}

bool qhAdvCh1_RoomDoor::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (!held && scene::NameHas(zone, "_goto_"))
        RemoveHighlight(zone, true);
    return qhAdventure::OnZoneClick(zone, held);
}
