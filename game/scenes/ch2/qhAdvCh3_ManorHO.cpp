/*
 * Runs two searches in the manor room, chosen by the stage: 0 looks for a mixed list, 2 for glove
 * pieces. Load restores doors, can and flower from scene variables, advances the stage and locks
 * the objects that are still behind a puzzle. OnHOObjectActivated opens the zones of a puzzle when
 * one of its objects is listed, and OnZoneClick solves it, saves the result and unlocks the
 * objects. EndHOMode gives the reward that belongs to the stage.
 */
#include "game/scenes/ch2/qhAdvCh3_ManorHO.h"

#include "engine/core/Log.h"
#include "engine/scene/Model.h"
#include "engine/ui/PanelManager.h"
#include "game/scenes/SceneScript.h"

using namespace script;

namespace {

// These objects share the upper door: they are locked together, and listing one of them opens its
// zone.
const char* const kUpperShelf[] = {"bulb", "spoon", "lemon"};

bool OnUpperShelf(const TransformNode* node)
{
    for (const char* name : kUpperShelf)
        if (Named(node, name))
            return true;
    return false;
}

} // namespace

void qhAdvCh3_ManorHO::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    const bool firstOpen = GlobalSet("ch2_ManorHO1_unloked");
    const bool gloveOpen = GlobalSet("ch2_ManorHO2_unloked");
    m_upperDoorOpen = SceneSet("m_verh_opened");
    m_lowerDoorOpen = SceneSet("m_niz_opened");
    m_canFull = SceneSet("m_leika_full");
    m_flowerWatered = SceneSet("m_flower_on");

    Show(*this, "bg_door_verh_close", !m_upperDoorOpen);
    Show(*this, "bg_door_verh_open", m_upperDoorOpen);
    Show(*this, "bg_door_niz_close", !m_lowerDoorOpen);
    Show(*this, "bg_door_niz_open", m_lowerDoorOpen);
    if (!m_flowerWatered)
        Show(*this, "flower", false);
    Show(*this, "bg_flower_buton", !m_flowerWatered);
    Show(*this, "bg_leika", !m_flowerWatered);
    Show(*this, "bg_kran_active", false);

    // Stage 1 becomes 2 here, before the stage is tested below, so the glove search starts in the
    // same Load that finds its flag set.
    if (gloveOpen && GetStage() == 1) {
        RegisterObject(*this, "glove_1");
        PickRandomObjects(1, 0);
        ShowRemark("$ID_CH2_ManorHO_SHint", 1, false);
        SetStage(2);
    }
    // The zones start hidden on each Load and come back through OnHOObjectActivated, so the doors
    // and the flower cannot be used before their objects are listed.
    for (const char* zone : {"zone_niz", "zone_kusachki", "zone_leika", "zone_flower", "zone_kolonka", "zone_verh"})
        Show(*this, zone, false);

    if (GetStage() == 2) {
        StartHOMode("label_ho2_*");
    } else if (GetStage() != 0 && GetStage() != 1 && GetStage() != 3) {
        RegisterObject(*this, "flower");
        RegisterObject(*this, "boots");
        RegisterObject(*this, "bulb");
        // The glove pieces are kept out of the first pick because the second search is made of
        // them.
        ExcludeGroup("glove");
        PickRandomObjects(20, 0);
        SetStage(0);
    }
    if (firstOpen && GetStage() == 0) {
        StartHOMode("label_ho1_*");
        if (!m_flowerWatered) {
            // The call returns the group of the flower, and a negative value means there is none
            // to attach hints to. The hint targets are the things needed to water it: can, pump
            // and bud.
            const int group = SetGroupLocked(FindNode("flower"), true);
            if (group >= 0)
                for (const char* hint : {"bg_leika", "bg_kran_default", "bg_flower_buton"})
                    AddHintTarget(group, FindNode(hint));
        }
        if (!m_lowerDoorOpen)
            LockGroup(FindNode("boots"), true, "zone_niz", nullptr);
        if (!m_upperDoorOpen)
            for (const char* object : kUpperShelf)
                LockGroup(FindNode(object), true, "zone_verh", nullptr);
    }
}

void qhAdvCh3_ManorHO::UpdateHOLabel(int group)
{
    // In the glove search the label shows a count under one shared text; the other stages use the
    // label of the base class.
    if (GetStage() != 2) {
        qhAdventure::UpdateHOLabel(group);
        return;
    }
    ShowCountLabel(group, "ID_CH2_ManorHO_glove");
}

void qhAdvCh3_ManorHO::OnHOObjectActivated(TransformNode* object)
{
    if (Named(object, "boots") && !m_lowerDoorOpen) {
        Show(*this, "zone_niz", true);
        m_bootsListed = true;
    } else if (Named(object, "flower") && !m_flowerWatered) {
        Show(*this, "zone_leika", true);
        Show(*this, "zone_flower", true);
        Show(*this, "zone_kolonka", true);
        m_flowerListed = true;
    } else if (OnUpperShelf(object) && !m_upperDoorOpen) {
        Show(*this, "zone_verh", true);
        m_upperShelfListed = true;
    }
}

bool qhAdvCh3_ManorHO::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    // With an empty hand the can is picked up and the doors open; the pump and the flower answer
    // with a message, since both need the can.
    if (!held) {
        if (Named(zone, "zone_leika") && !m_flowerWatered && m_flowerListed) {
            HoldItem(FindNode("bg_leika"), false);
            return true;
        }
        if (Named(zone, "zone_verh") && !m_upperDoorOpen && m_upperShelfListed) {
            m_upperDoorOpen = true;
            ShowAnimated(*this, "bg_door_verh_open", "fadein", 0.5f);
            Animate(*this, "bg_door_verh_close", "fadeout", 0.5f);
            SetScene("m_verh_opened", 1);
            // All three objects are freed, not just the one that was listed, because they lie
            // behind the same door.
            for (const char* object : kUpperShelf)
                SetGroupLocked(FindNode(object), false);
            Show(*this, "zone_verh", false);
            Sound("ch2_door2");
            return true;
        }
        if (Named(zone, "zone_niz") && m_bootsListed && !m_lowerDoorOpen) {
            m_lowerDoorOpen = true;
            SetScene("m_niz_opened", 1);
            ShowAnimated(*this, "bg_door_niz_open", "fadein", 0.5f);
            Animate(*this, "bg_door_niz_close", "fadeout", 0.5f);
            SetGroupLocked(FindNode("boots"), false);
            Show(*this, "zone_niz", false);
            Show(*this, "zone_kusachki", false);
            Sound("ch2_door3");
            return true;
        }
        if (Named(zone, "zone_kolonka")) {
            ShowMessage("$ID_CH2_ManorHO_kran");
            return true;
        }
        if (Named(zone, "zone_flower")) {
            ShowMessage("$ID_CH2_ManorHO_flover_click");
            return true;
        }
    } else if (Named(held, "bg_leika")) {
        if (Named(zone, "zone_kolonka")) {
            // The can stays in the hand after filling, so the player can go straight on to the
            // flower. Filling it again is harmless to the state: the same flag is set once more.
            m_canFull = true;
            SetScene("m_leika_full", 1);
            Animate(*this, "bg_kran_active", "hide", 1.0f);
            Show(*this, "bg_kran_default", false);
            Animate(*this, "bg_kran_default", "show", 1.0f);
            Sound("ch3_water");
            return true;
        }
        // This test must come before the plain flower test below, which thereby handles the empty
        // can alone.
        if (Named(zone, "zone_flower") && m_canFull) {
            m_flowerWatered = true;
            // From here on Load shows the flower, hides the bud and the can, and no longer locks
            // the flower.
            SetScene("m_flower_on", 1);
            ReleaseHeldItem(false);
            SetGroupLocked(FindNode("flower"), false);
            ShowAnimated(*this, "flower", "fadein", 0.5f);
            Animate(*this, "bg_flower_buton", "hide", 0.5f);
            for (const char* name : {"zone_leika", "zone_flower", "zone_kolonka"})
                Show(*this, name, false);
            Sound("ch2_flower");
            return true;
        }
        if (Named(zone, "zone_flower")) {
            ShowMessage("$ID_CH2_ManorHO_empty");
            return true;
        }
    }
    return qhAdventure::OnZoneClick(zone, held);
}

void qhAdvCh3_ManorHO::EndHOMode()
{
    qhAdventure::EndHOMode();
    // Stage 0 gives the lamp; the other branch serves the glove search at stage 2.
    if (GetStage() == 0)
        GiveSearchReward(*this, "lamp", true, "ch2_ManorHO1_finished", 1);
    else
        GiveSearchReward(*this, "Gloves", false, "ch2_ManorHO2_finished", 3);
    SetPendingScene("Back");
}
