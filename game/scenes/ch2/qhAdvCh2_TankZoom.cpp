/*
 * Plays the tank puzzle on two flags kept in global variables: bowl in place and cork out. Load
 * derives the pictures from these flags, while the stream starts hidden. OnZoneClick tests the
 * flags together with the held item and writes each change to its global at once, so a reload
 * shows the same state. The crowbar works on the cork while the bowl stands there, so the order is
 * bowl, crowbar, then taking the full bowl.
 */
#include "game/scenes/ch2/qhAdvCh2_TankZoom.h"

#include "game/scenes/SceneScript.h"

using namespace script;

void qhAdvCh2_TankZoom::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    m_bowlSet = GlobalSet("ch2_tank_banka_set");
    m_corkOut = GlobalSet("ch2_tank_probka_out");
    Show(*this, "bg_oil", m_bowlSet && m_corkOut);
    Show(*this, "bg_probka", !m_corkOut);
    Show(*this, "bg_miska", m_bowlSet);
    Show(*this, "bg_stream", false);
}

bool qhAdvCh2_TankZoom::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (!held) {
        if (Named(zone, "zone_probka") && !m_corkOut) {
            if (m_bowlSet)
                ShowRemark("$ID_CH2_Back_ProbMiska", 2, true);
            else
                ShowRemark("$ID_CH2_Back_Prob", 3, true);
            Unhighlight(*this, zone);
            return true;
        }
        if (Named(zone, "zone_tank") && !m_bowlSet && !m_corkOut) {
            ShowRemark("$ID_CH2_Back_Tank", 2, true);
            return true;
        }
        if (Named(zone, "zone_miska") && m_bowlSet && m_corkOut) {
            // Taking the bowl clears its flag but leaves the cork out, so the next Load finds one
            // of the two conditions for bg_oil false and hides it.
            m_bowlSet = false;
            SetGlobal("ch2_tank_banka_set", 0);
            Show(*this, "bg_miska", false);
            Show(*this, "bg_oil", false);
            GiveItemFromNode("miska_full", zone, 2.5f);
            return true;
        }
    } else if (Named(zone, "zone_miska") && Named(held, "miska") && !m_bowlSet) {
        m_bowlSet = true;
        ShowAnimated(*this, "bg_miska", "fadein", 0.5f);
        ReleaseHeldItem(false);
        SetGlobal("ch2_tank_banka_set", 1);
        Sound("ch1_set_handle");
        return true;
    } else if (Named(zone, "zone_probka") && Named(held, "lom") && !m_corkOut) {
        // Without the bowl the crowbar changes neither flag; the player is pointed to the bowl
        // instead.
        if (!m_bowlSet) {
            NeedItem("miska");
            ShowRemark("$ID_CH2_Back_Miska", 2, true);
            ReleaseHeldItem(true);
            return true;
        }
        Show(*this, "bg_probka", false);
        ShowAnimated(*this, "bg_stream", "hide", 3.0f);
        ShowAnimated(*this, "bg_oil", "fadein", 1.0f);
        // Input is blocked for 3.0, as long as the stream animation, so the bowl cannot be taken
        // while the oil still runs.
        BlockInputFor(3.0f);
        Sound("ch2_rastvor");
        Sound("ch2_probka");
        m_corkOut = true;
        SetGlobal("ch2_tank_probka_out", 1);
        ReleaseHeldItem(true);
        Show(*this, "zone_probka", false);
        Show(*this, "zone_tank", false);
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}
