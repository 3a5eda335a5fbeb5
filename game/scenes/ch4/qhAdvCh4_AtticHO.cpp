/*
 * Runs the attic object search, in which two objects start locked. Activating a locked object
 * shows its zones and sets its unlocked flag; OnZoneClick then lets the player open the box with
 * an empty hand or use the corkscrew on the bottle, and frees the object. The opened flags are
 * kept in the scene, so solved parts stay solved when Load runs again.
 */
#include "game/scenes/ch4/qhAdvCh4_AtticHO.h"

#include "game/scenes/SceneScript.h"

using namespace script;

void qhAdvCh4_AtticHO::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    const bool searchOpen = GlobalSet("ch1_AtticHO1_unloked");
    m_boxOpened = SceneSet("m_box_opened");
    m_bottleOpened = SceneSet("m_bottle_opened");
    // These two are not saved: they match the zones hidden below, and are set when the object is
    // activated again.
    m_boxUnlocked = false;
    m_bottleUnlocked = false;
    Show(*this, "bg_doorclose", !m_boxOpened);
    Show(*this, "bg_dooropen", m_boxOpened);
    for (const char* zone : {"zone_box", "zone_corcscrew", "zone_bottle"})
        Show(*this, zone, false);

    // Objects are drawn only while the stage is neither 0 nor 1; setting 0 lets the test below
    // start the search in the same load.
    if (GetStage() != 0 && GetStage() != 1) {
        for (const char* object : {"Magnet", "buttleclose", "Towel"})
            RegisterObject(*this, object);
        PickRandomObjects(20, 0);
        SetStage(0);
    }
    // The search also needs the global flag that the corridor and stairs scenes set on load.
    if (searchOpen && GetStage() == 0) {
        StartHOMode("label_*");
        if (!m_bottleOpened)
            LockGroup(FindNode("buttleclose"), true, "bg_Corkscrew", "buttleclose");
        if (!m_boxOpened)
            LockGroup(FindNode("Towel"), true, "zone_box", nullptr);
    }
}

void qhAdvCh4_AtticHO::OnHOObjectActivated(TransformNode* object)
{
    if (!m_bottleOpened && Named(object, "buttleclose")) {
        Show(*this, "zone_corcscrew", true);
        Show(*this, "zone_bottle", true);
        m_bottleUnlocked = true;
    }
    if (!m_boxOpened && Named(object, "Towel")) {
        Show(*this, "zone_box", true);
        m_boxUnlocked = true;
    }
}

bool qhAdvCh4_AtticHO::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    const bool bottleWaits = !m_bottleOpened && m_bottleUnlocked;
    if (!held) {
        if (Named(zone, "zone_corcscrew") && bottleWaits) {
            HoldItem(FindNode("bg_Corkscrew"), false);
            return true;
        }
        if (Named(zone, "zone_box") && !m_boxOpened && m_boxUnlocked) {
            m_boxOpened = true;
            SetScene("m_box_opened", 1);
            Animate(*this, "bg_doorclose", "fadeout", 0.5f);
            ShowAnimated(*this, "bg_dooropen", "fadein", 0.5f);
            // Unlocking only frees the towel and the player still has to click it, unlike the
            // bottle below, which the code clicks itself.
            SetGroupLocked(FindNode("Towel"), false);
            Show(*this, "zone_box", false);
            Sound("ch4_box");
            return true;
        }
        if (Named(zone, "zone_bottle") && bottleWaits) {
            ShowMessage("$ID_CH4_HO_CORK");
            return true;
        }
    } else if (Named(zone, "zone_bottle") && Named(held, "bg_Corkscrew")) {
        m_bottleOpened = true;
        SetScene("m_bottle_opened", 1);
        TransformNode* bottle = FindNode("buttleclose");
        SetGroupLocked(bottle, false);
        if (bottle)
            ClickHOObject(bottle, {.sound = false});
        ReleaseHeldItem(false);
        Show(*this, "zone_corcscrew", false);
        Show(*this, "zone_bottle", false);
        Sound("ch4_bottle");
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}

void qhAdvCh4_AtticHO::EndHOMode()
{
    qhAdventure::EndHOMode();
    if (GetStage() == 0)
        GiveSearchReward(*this, "ch4magnet", true, "ch1_AtticHO1_finished", 1);
    SetPendingScene("Stairs");
}
