/*
 * Sets up the office view from two global flags on load and answers an empty-handed click on the
 * clock itself. The other clicks go on to qhAdventure::OnZoneClick.
 */
#include "game/scenes/ch1/qhAdvCh1_Office.h"

#include "engine/ui/PanelControl.h"
#include "game/flow/qhGameData.h"
#include "game/scenes/SceneScript.h"
#include "game/scenes/ch1/Ch1Ambience.h"

using namespace script;

void qhAdvCh1_Office::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    const bool paperSolved = GlobalSet("ch1_PaperCracked_complete");
    Show(*this, "bg_valve1", GlobalSet("ch1_handle_on"));
    // The paper zone asks for its highlight only while the puzzle flag is unset, so a load after
    // solving it adds none.
    if (!paperSolved)
        Highlight(*this, "zone_gomg_PaperCracked", HighlightLevel::Middle, {.forced = true});
    Highlight(*this, "zone_goto_Seif1", HighlightLevel::Plain);
    AddCh1Ambience(*this);
}

bool qhAdvCh1_Office::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (!held && Named(zone, "zone_clock")) {
        ShowMessage("$ID_CH1_OFFICE_CLOCK");
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}
