/*
 * Runs two object searches in one room, picked by the stage. Load sets up the search for the
 * current stage and restores what was already dug or cut from scene flags. In the stage 0 search
 * two objects start locked: activating one reveals its click zones, the matching tool is then
 * taken and used in OnZoneClick, and that unlocks the object. EndHOMode gives the reward for the
 * stage and names Lockers as the next scene.
 */
#include "game/scenes/ch3/qhAdvCh3_Storage.h"

#include "game/adventure/qhDiary.h"
#include "game/scenes/SceneScript.h"

using namespace script;

void qhAdvCh3_Storage::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    m_holeDug = SceneSet("m_lopata_off");
    m_netCut = SceneSet("m_ticks_off");
    Show(*this, "bg_Ticks", !m_netCut);
    Show(*this, "bg_lopata", !m_holeDug);
    Show(*this, "bg_Hole_open", m_holeDug);
    for (const char* zone : {"zone_hole_selekt", "zone_lopata", "zone_rabitsa", "zone_ticks"})
        Show(*this, zone, false);
    if (!m_holeDug)
        Show(*this, "elefant", false);
    // Stage 1 only prepares the screwdriver search; it moves to stage 2 so that the next test
    // starts the search within the same load.
    if (GetStage() == 1) {
        RegisterObject(*this, "screwdriver_00");
        PickRandomObjects(1, 0);
        ShowRemark("$ID_CH3_StorageHO_SHint", 1, false);
        SetStage(2);
    }
    if (GetStage() == 2) {
        StartHOMode("label_ho2_*");
    } else if (GetStage() != 0 && GetStage() != 1 && GetStage() != 3) {
        // A stage outside 0 to 3 gets its object list here and becomes 0, so a load that finds
        // stage 0 skips the draw. Both lockable objects are registered and the screwdrivers
        // excluded before the draw.
        RegisterObject(*this, "elefant");
        RegisterObject(*this, "rabitza");
        ExcludeGroup("screwdriver");
        PickRandomObjects(20, 0);
        SetStage(0);
    }
    if (GetStage() == 0) {
        StartHOMode("label_ho1_*");
        if (!m_holeDug)
            LockGroup(FindNode("elefant"), true, "zone_hole_selekt", "bg_lopata");
        if (!m_netCut)
            LockGroup(FindNode("rabitza"), true, "bg_Ticks", "zone_rabitsa");
    }
}

void qhAdvCh3_Storage::UpdateHOLabel(int group)
{
    if (GetStage() == 2)
        ShowCountLabel(group, "ID_CH3_Storage_screwdriver");
    else
        qhAdventure::UpdateHOLabel(group);
}

void qhAdvCh3_Storage::OnHOObjectActivated(TransformNode* object)
{
    if (!m_holeDug && Named(object, "elefant")) {
        // Load hides these zones each time, so they appear only after the locked object was
        // activated; the flag lets OnZoneClick accept them.
        m_shovelZonesShown = true;
        Show(*this, "zone_hole_selekt", true);
        Show(*this, "zone_lopata", true);
    }
    if (!m_netCut && Named(object, "rabitza")) {
        m_netZonesShown = true;
        Show(*this, "zone_rabitsa", true);
        Show(*this, "zone_ticks", true);
    }
}

bool qhAdvCh3_Storage::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    const bool shovel = !m_holeDug && m_shovelZonesShown;
    const bool net = !m_netCut && m_netZonesShown;
    if (!held) {
        if (shovel && Named(zone, "zone_lopata")) {
            // The held item is the scene's own node, which is why its use on the hole is checked
            // against the name bg_lopata.
            HoldItem(FindNode("bg_lopata"), false);
            return true;
        }
        if (net && Named(zone, "zone_ticks")) {
            HoldItem(FindNode("bg_Ticks"), false);
            return true;
        }
        if (shovel && Named(zone, "zone_hole_selekt")) {
            ShowMessage("$ID_CH3_Storage_earth");
            return true;
        }
        if (net && Named(zone, "zone_rabitsa")) {
            ShowMessage("$ID_CH3_Storage_reshetka");
            return true;
        }
    } else if (shovel && Named(zone, "zone_hole_selekt") && Named(held, "bg_lopata")) {
        ReleaseHeldItem(false);
        ShowAnimated(*this, "bg_Hole_open", "fadein", 0.5f);
        SetScene("m_lopata_off", 1);
        m_holeDug = true;
        SetGroupLocked(FindNode("elefant"), false);
        ShowAnimated(*this, "elefant", "fadein", 0.5f);
        Sound("ch3_earth");
        Show(*this, "zone_hole_selekt", false);
        Show(*this, "zone_lopata", false);
        return true;
    } else if (net && Named(zone, "zone_rabitsa") && Named(held, "bg_Ticks")) {
        ReleaseHeldItem(false);
        TransformNode* rabitza = FindNode("rabitza");
        // The lock must go before the object is clicked. Here the code makes the click itself,
        // while the elephant above is only unlocked and faded in.
        SetGroupLocked(rabitza, false);
        ClickHOObject(rabitza, {.sound = false});
        SetScene("m_ticks_off", 1);
        m_netCut = true;
        Sound("ch3_lattice");
        Show(*this, "zone_rabitsa", false);
        Show(*this, "zone_ticks", false);
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}

void qhAdvCh3_Storage::EndHOMode()
{
    qhAdventure::EndHOMode();
    // Load starts a search only in stages 0 and 2, so the other branch belongs to the
    // screwdrivers.
    if (GetStage() == 0) {
        GiveSearchReward(*this, "Toolbox", true, "ch3_Storage_HO1_Finished", 1);
    } else {
        GiveSearchReward(*this, "Screw-driver", true, "ch3_Storage_HO2_Finished", 3);
        qhDiary::Instance()->Deactivate(6, false);
    }
    SetPendingScene("Lockers");
}
