/*
 * Runs two searches in one room, told apart by the stage: 0 is the list search and 2 the shape
 * search. Load moves the stage on when the matching global flag is set, then starts the mode. In
 * the list search the letter "M" stays locked until OnHOObjectActivated opens the marker zones and
 * OnZoneClick writes the letter. EndHOMode picks the reward by stage and leads back to the small
 * room.
 */
#include "game/scenes/ch2/qhAdvCh3_BaseWorkshop.h"

#include "game/scenes/SceneScript.h"

using namespace script;

void qhAdvCh3_BaseWorkshop::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    m_markerUsed = SceneSet("m_flomaster_off");
    Show(*this, "bg_flomaster", !m_markerUsed);
    Show(*this, "zone_flomaster", false);
    Show(*this, "zone_M", false);
    if (!m_markerUsed)
        Show(*this, "M", false);
    const bool listOpen = GlobalSet("ch2_BaseWorkshop_HO1_unloked");
    const bool shapeOpen = GlobalSet("ch2_BaseWorkshop_HO2_unloked");
    m_basementLightOn = GlobalSet("ch2_Basement_Light_on");
    if (!m_basementLightOn)
        DarkOverlay(*this, true);

    // The stage moves from 1 to 2 ahead of the next test, so the shape search starts in this same
    // Load. While HO2 is locked, stage 1 starts no search.
    if (shapeOpen && GetStage() == 1)
        SetStage(2);
    if (GetStage() == 2)
        StartShapeMode();
    if (GetStage() == 0) {
        StartHOMode("label_*");
        if (!m_markerUsed)
            SetGroupLocked(FindNode("M"), true);
    }
    // This must stay below the stage 0 block. It sets stage 0 and starts the mode itself, so with
    // the two swapped a first visit would start the mode twice.
    if (listOpen && GetStage() == -1) {
        RegisterObject(*this, "izolenta");
        RegisterObject(*this, "M");
        if (TransformNode* valve = FindNode("valve"))
            ActivateShape(valve);
        PickRandomObjects(20, 6);
        SetStage(0);
        StartHOMode("label_*");
        if (!m_markerUsed)
            LockGroup(FindNode("M"), true, "zone_M", "bg_flomaster");
    }
}

void qhAdvCh3_BaseWorkshop::OnHOObjectActivated(TransformNode* object)
{
    if (Named(object, "M") && !m_markerUsed) {
        m_paperListed = true;
        Show(*this, "zone_flomaster", true);
        Show(*this, "zone_M", true);
    }
}

bool qhAdvCh3_BaseWorkshop::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    // The marker matters between the moment "M" is listed and the moment it is written; before and
    // after that, clicks go straight to the base class.
    if (m_markerUsed || !m_paperListed)
        return qhAdventure::OnZoneClick(zone, held);
    if (!held && Named(zone, "zone_flomaster")) {
        HoldItem(FindNode("bg_flomaster"), false);
        return true;
    }
    if (!held && Named(zone, "zone_M")) {
        ShowMessage("$ID_CH2_BaseWorkshop_paper_click");
        return true;
    }
    if (Named(held, "bg_flomaster") && Named(zone, "zone_M")) {
        ReleaseHeldItem(false);
        ShowAnimated(*this, "M", "fadein", 0.5f);
        // The scene variable makes later loads keep the letter visible and unlocked and the marker
        // gone.
        SetScene("m_flomaster_off", 1);
        m_markerUsed = true;
        SetGroupLocked(FindNode("M"), false);
        Sound("ch2_letter");
        Show(*this, "zone_flomaster", false);
        Show(*this, "zone_M", false);
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}

void qhAdvCh3_BaseWorkshop::EndHOMode()
{
    qhAdventure::EndHOMode();
    if (GetStage() == 0)
        GiveSearchReward(*this, "skotch", true, "ch2_BaseWorkshop_HO1_Finished", 1);
    else
        GiveSearchReward(*this, "valve", false, "ch2_BaseWorkshop_HO2_Finished", 3);
    SetPendingScene("Small1");
}
