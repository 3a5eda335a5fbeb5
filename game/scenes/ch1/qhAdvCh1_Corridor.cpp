#include "game/scenes/ch1/qhAdvCh1_Corridor.h"

#include "game/scenes/SceneScript.h"
#include "platform/Rand.h"

void qhAdvCh1_Corridor::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    PlayLoopSound("rain_wind", 0.3f);
    AddRandomSound("bgr_rustle", 30.0f, false, 0.7f);
    // The children are heard on about half of the visits, soon after entering.
    if (platform::Rand() % 2 == 0)
        AddRandomSoundRange("bgr_kids", 0.0f, 3.0f, true, 0.5f);
    AddRandomSound("bgr_ScratchFloor", 30.0f, false, -1.0f);
    AddStormSounds(this, 0.3f);
}

bool qhAdvCh1_Corridor::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (!held && scene::NameIs(zone, "zone_mirror")) {
        ShowMessage("$ID_CH1_CORRIDOR_MIRROR");
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}
