#include "game/scenes/ch1/qhAdvCh1_Office.h"

#include "game/flow/qhGameData.h"
#include "game/scenes/SceneScript.h"

void qhAdvCh1_Office::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    const bool paperSolved = GetGlobalVar("ch1_PaperCracked_complete") > 0;
    scene::Show(*this, "bg_valve1", GetGlobalVar("ch1_handle_on") > 0);
    if (!paperSolved)
        scene::MiddleHighlight(*this, "zone_gomg_PaperCracked", false, true);
    scene::Highlight(*this, "zone_goto_Seif1", false, false);
    scene::PlayAmbience(*this, {{"rain_wind", 0.5f}},
                        {{"bgr_rustle", 30.0f, 0.7f}, {"bgr_kids", 60.0f, 0.3f}, {"bgr_ScratchFloor", 30.0f, -1.0f}},
                        0.4f);
}

bool qhAdvCh1_Office::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (!held && scene::NameIs(zone, "zone_clock")) {
        ShowMessage("$ID_CH1_OFFICE_CLOCK");
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}
