/*
 * Runs an object search in which two of the objects are held back by small puzzles. Load restores
 * the two solved flags and locks the group of each unsolved object. When a locked object is
 * activated, OnHOObjectActivated shows its zones and sets the flag that OnZoneClick requires
 * before it reacts to them. Solving a puzzle saves its flag, unlocks the group and shows the
 * object; EndHOMode then gives the reward and leads to the hall.
 */
#include "game/scenes/ch5/qhAdvCh5_TableHO.h"

#include "game/scenes/SceneScript.h"

using namespace script;

void qhAdvCh5_TableHO::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    const bool unlocked = GlobalSet("ch5_TableHO1_unloked");
    m_tableOpened = SceneSet("m_table_opened");
    m_computerOn = SceneSet("m_comp_on");
    Show(*this, "bg_TableOPEN_Foreground", m_tableOpened);
    Show(*this, "bg_TableOPEN", m_tableOpened);
    Show(*this, "bg_key", !m_tableOpened);
    Show(*this, "bg_ComputerON", m_computerOn);
    Show(*this, "bg_ScreenON", m_computerOn);
    for (const char* zone : {"zone_comp", "zone_key", "zone_box"})
        Show(*this, zone, false);

    // Stages 0 and 1 mean the objects are already picked or the search is finished. Any other
    // value builds it once; moving to 0 keeps a later Load from picking again.
    if (GetStage() != 0 && GetStage() != 1) {
        for (const char* object : {"paintbrush", "hourglass", "cup"})
            RegisterObject(*this, object);
        PickRandomObjects(20, 0);
        SetStage(0);
    }
    if (unlocked && GetStage() == 0) {
        StartHOMode("label_*");
        // Locks are set anew on each load from the saved flags, so a puzzle solved earlier leaves
        // its object free and visible.
        if (!m_tableOpened) {
            LockGroup(FindNode("cup"), true, "zone_box", "bg_key");
            Show(*this, "cup", false);
        }
        if (!m_computerOn) {
            LockGroup(FindNode("hourglass"), true, "zone_comp", nullptr);
            Show(*this, "hourglass", false);
        }
    }
}

void qhAdvCh5_TableHO::OnHOObjectActivated(TransformNode* object)
{
    if (!m_tableOpened && Named(object, "cup")) {
        Show(*this, "zone_key", true);
        Show(*this, "zone_box", true);
        m_keyZonesShown = true;
    }
    if (!m_computerOn && Named(object, "hourglass")) {
        Show(*this, "zone_comp", true);
        m_computerZoneShown = true;
    }
}

bool qhAdvCh5_TableHO::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    // Before the cup is activated m_keyZonesShown is false, so clicks on the key and box zones
    // fall through to the base class.
    const bool drawerWaits = !m_tableOpened && m_keyZonesShown;
    if (!held) {
        if (Named(zone, "zone_key") && drawerWaits) {
            HoldItem(FindNode("bg_key"), false);
            return true;
        }
        if (Named(zone, "zone_comp") && !m_computerOn && m_computerZoneShown) {
            m_computerOn = true;
            ShowAnimated(*this, "bg_ComputerON", "fadeins", 0.2f);
            ShowAnimated(*this, "bg_ScreenON", "fadeins", 1.0f);
            ShowAnimated(*this, "hourglass", "fadeins", 1.0f);
            SetScene("m_comp_on", 1);
            SetGroupLocked(FindNode("hourglass"), false);
            zone->SetVisible(false);
            Sound("ch5_comp_on");
            return true;
        }
        if (Named(zone, "zone_box") && drawerWaits) {
            ShowMessage("$ID_CH5_TableHO_boxlocked");
            return true;
        }
    } else if (Named(zone, "zone_box") && Named(held, "bg_key") && drawerWaits) {
        m_tableOpened = true;
        SetScene("m_table_opened", 1);
        ShowAnimated(*this, "bg_TableOPEN_Foreground", "fadeins", 0.5f);
        ShowAnimated(*this, "bg_TableOPEN", "fadeins", 0.5f);
        SetGroupLocked(FindNode("cup"), false);
        ShowAnimated(*this, "cup", "fadeins", 0.5f);
        ReleaseHeldItem(false);
        Show(*this, "zone_key", false);
        Show(*this, "zone_box", false);
        Sound("ch1_key2");
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}

void qhAdvCh5_TableHO::EndHOMode()
{
    qhAdventure::EndHOMode();
    // Only a search ended at stage 0 pays out; 1 is passed as the finished stage, which Load
    // neither rebuilds nor starts.
    if (GetStage() == 0) {
        GiveSearchReward(*this, "ch5brush", true, "ch5_TableHO1_finished", 1);
        SetGlobal("ch5_brush_finded", 1);
    }
    SetPendingScene("Hall");
}
