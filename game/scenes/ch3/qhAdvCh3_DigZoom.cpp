/*
 * Handles the dig-site close-up, where the held wire turns on the light and the held camera ends
 * the chapter. The light is stored in "ch3_Dig_light_on", which the dig scene reads as well. A
 * photograph taken in the light does not end the chapter at once: it schedules EndChapter, which
 * empties the inventory, starts the movie and sets where the player resumes.
 */
#include "game/scenes/ch3/qhAdvCh3_DigZoom.h"

#include "engine/core/Callback.h"
#include "game/adventure/qhInventory.h"
#include "game/flow/qhGameData.h"
#include "game/flow/qhGameManager.h"
#include "game/scenes/SceneScript.h"

using namespace script;

void qhAdvCh3_DigZoom::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    m_lightOn = GlobalSet("ch3_Dig_light_on");
    Show(*this, "bg_light_on", m_lightOn);
    PlainHighlight(*this, "zone_provod", false);
    Show(*this, "zone_all", false);
    if (GetStage() < 0 || GetStage() > 2)
        SetStage(0);
}

// Runs from the delayed call that the photograph sets up. The inventory and the player data are
// each checked first, so the movie starts even if either is absent.
void qhAdvCh3_DigZoom::EndChapter(CallbackArg)
{
    if (qhInventory::Exists())
        qhInventory::Instance()->Clear();
    qhGameManager::Instance()->StartMovie("Main_Daughter Vamp", 3, true, true);
    if (qhUnique* player = GetPlayerData())
        player->SetResumeScene("Entrance", 7);
}

bool qhAdvCh3_DigZoom::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (Named(zone, "zone_all") && held) {
        // With the light already on, a wire fails this test and both camera tests, so the click
        // goes to the base class and the wire is not used up.
        if (NameHas(held, "Wire") && !m_lightOn) {
            m_lightOn = true;
            SetGlobal("ch3_Dig_light_on", 1);
            ClueDone(9);
            ShowAnimated(*this, "bg_light_on", "fadein", 1.0f);
            ReleaseHeldItem(false);
            Sound("ch3_fix");
            return true;
        }
        // In the dark the camera stays in hand, so the player can come back to it after fixing the
        // light.
        if (NameHas(held, "Photocamera") && !m_lightOn) {
            ShowRemark("$ID_CH3_DIG_DARK", 2, true);
            Unhighlight(*this, zone);
            return true;
        }
        if (NameHas(held, "Photocamera")) {
            ReleaseHeldItem(false);
            Sound("ch3_photo");
            ResetCursor();
            // The block of 1.5 s outlasts the 1.0 s delay, so no click gets in before EndChapter
            // runs.
            BlockInputFor(1.5f);
            qhGameManager::Instance()->AddDelayedCall(1.0f, 0, Callback::Member<&qhAdvCh3_DigZoom::EndChapter>(this));
            Unhighlight(*this, zone);
            return true;
        }
    }
    if (!held && !m_lightOn) {
        if (Named(zone, "zone_lamps")) {
            ShowMessage("$ID_CH3_DIG_LAMP");
            return true;
        }
        if (Named(zone, "zone_hole")) {
            ShowRemark("$ID_CH3_DIG_HOLE", 2, true);
            Unhighlight(*this, zone);
            return true;
        }
        if (Named(zone, "zone_battery")) {
            ClueActivated(9);
            NeedItem("Wire");
            ShowMessage("$ID_CH3_DIG_BATTERY");
            return true;
        }
    }
    return qhAdventure::OnZoneClick(zone, held);
}
