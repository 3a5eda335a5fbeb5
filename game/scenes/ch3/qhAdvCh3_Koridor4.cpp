/*
 * Runs two searches in one room, chosen by stage. Stage 0 is the object search, in which one
 * object is locked behind a grate, and stage 2 is the shape search, entered from stage 1 once the
 * crowbar flag is set. Activating the locked object reveals the zones for the screwdriver and the
 * grate, and opening the grate unlocks it. EndHOMode gives the reward that belongs to the current
 * stage.
 */
#include "game/scenes/ch3/qhAdvCh3_Koridor4.h"

#include "engine/scene/TransformNode.h"
#include "game/scenes/SceneScript.h"

using namespace script;

void qhAdvCh3_Koridor4::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    m_grateOff = SceneSet("m_lattice_off");
    Show(*this, "bg_Lattice_in", !m_grateOff);
    Show(*this, "bg_screwdriver", !m_grateOff);
    Show(*this, "bg_Lattice_out", m_grateOff);
    Show(*this, "zone_lattice", false);
    Show(*this, "zone_screwdriver", false);
    m_zonesShown = false;
    if (GlobalSet("ch3_lom_on") && GetStage() == 1)
        SetStage(2);
    if (GetStage() == 2) {
        // Stages 1 and 3 start no search; they match the last numbers EndHOMode passes with its
        // two rewards.
        StartShapeMode();
    } else if (GetStage() != 0 && GetStage() != 1 && GetStage() != 3) {
        RegisterObject(*this, "Kanistra");
        RegisterObject(*this, "granata");
        if (TransformNode* cutters = FindNode("kusachki"))
            ActivateShape(cutters);
        PickRandomObjects(20, 6);
        // Setting 0 here lets the separate check below start the object search in this same load,
        // so the setup above runs once and a reload in stage 0 skips it.
        SetStage(0);
    }
    if (GetStage() == 0) {
        StartHOMode("label_*");
        if (!m_grateOff)
            LockGroup(FindNode("granata"), true, "zone_lattice", "bg_screwdriver");
    }
}

// The grate zones stay hidden until the player tries the locked object; m_zonesShown then lets
// OnZoneClick handle them.
void qhAdvCh3_Koridor4::OnHOObjectActivated(TransformNode* object)
{
    if (!m_grateOff && Named(object, "granata")) {
        Show(*this, "zone_screwdriver", true);
        Show(*this, "zone_lattice", true);
        m_zonesShown = true;
    }
}

bool qhAdvCh3_Koridor4::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (m_grateOff || !m_zonesShown)
        return qhAdventure::OnZoneClick(zone, held);
    if (!held && Named(zone, "zone_screwdriver")) {
        // The scenery node itself is held, which is why the grate test below looks for
        // "bg_screwdriver" and not for an inventory item.
        HoldItem(FindNode("bg_screwdriver"), false);
        return true;
    }
    if (!held && Named(zone, "zone_lattice")) {
        ShowMessage("$ID_CH3_Koridor4ho_reshetka");
        return true;
    }
    if (Named(held, "bg_screwdriver") && Named(zone, "zone_lattice")) {
        ReleaseHeldItem(false);
        Animate(*this, "bg_Lattice_in", "fadeout", 0.5f);
        ShowAnimated(*this, "bg_Lattice_out", "fadein", 0.5f);
        // Stored with the scene, so a reload shows the open grate and does not lock the object
        // again.
        SetScene("m_lattice_off", 1);
        SetGroupLocked(FindNode("granata"), false);
        Sound("ch1_screwdriver");
        m_grateOff = true;
        Show(*this, "zone_lattice", false);
        Show(*this, "zone_screwdriver", false);
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}

void qhAdvCh3_Koridor4::EndHOMode()
{
    qhAdventure::EndHOMode();
    if (GetStage() == 0)
        GiveSearchReward(*this, "tank", true, "ch3_Koridor4_HO_Finished", 1);
    else
        GiveSearchReward(*this, "Kusachki", true, "ch3_Koridor4_Shapes_Finished", 3);
    SetPendingScene("Koridor1");
}
