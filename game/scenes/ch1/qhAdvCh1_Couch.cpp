/*
 * Lets the player read the magazines, hear remarks on the trash and the couch, and pick up an item
 * that marks the scene complete.
 */
#include "game/scenes/ch1/qhAdvCh1_Couch.h"

#include "engine/ui/PanelControl.h"
#include "game/adventure/qhDiary.h"
#include "game/flow/qhGameData.h"
#include "game/scenes/SceneScript.h"
#include "game/scenes/ch1/Ch1Ambience.h"

using namespace script;

void qhAdvCh1_Couch::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    Highlight(*this, "zone_magazines", HighlightLevel::Plain, {.unlessUsed = true});
    AddCh1Ambience(*this);
    // The safe handle shows its highlight on every difficulty.
    ForceHighlight(*this, "item_ch1_Seif");
}

// The item is not checked: whichever one is picked up closes diary entry 4 and sets the global
// before the base class takes it.
bool qhAdvCh1_Couch::PickUpItem(TransformNode* item)
{
    qhDiary::Instance()->Deactivate(4, false);
    SetGlobal("ch1_couch_complete", 1);
    return qhAdventure::PickUpItem(item);
}

bool qhAdvCh1_Couch::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    // With an item in hand none of these replies apply, and the base class decides what the click
    // does.
    if (!held) {
        if (Named(zone, "zone_trash")) {
            ShowMessage("$ID_CH1_COUCH_TRASH");
            return true;
        }
        if (Named(zone, "zone_couch")) {
            ShowRemark("$ID_CH1_COUCH", 2, true);
            return true;
        }
        if (Named(zone, "zone_magazines")) {
            Unhighlight(*this, "zone_magazines", true);
            OpenPopup("Info_Press");
            return true;
        }
    }
    return qhAdventure::OnZoneClick(zone, held);
}
