/*
 * Answers an empty-handed click on the mirror with a message; clicks on other zones, or with an
 * item held, go on to the base class, as does the loading before the ambience.
 */
#include "game/scenes/ch1/qhAdvCh1_Corridor.h"

#include "engine/ui/PanelControl.h"
#include "game/scenes/SceneScript.h"
#include "game/scenes/ch1/Ch1Ambience.h"

using namespace script;

void qhAdvCh1_Corridor::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    AddCh1Ambience(*this);
}

bool qhAdvCh1_Corridor::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (!held && Named(zone, "zone_mirror")) {
        ShowMessage("$ID_CH1_CORRIDOR_MIRROR");
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}
