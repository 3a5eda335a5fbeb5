/*
 * Plays the taping of the cable around two flags read at load, ch2_wire_on and
 * ch2_Basement_Light_on. Together they choose the panels, the sound and the zones, and OnZoneClick
 * uses them to pick between a remark, handing the tape back and TapeCable. TapeCable stores its
 * result in a global that Corridor1 reads too.
 */
#include "game/scenes/ch2/qhAdvCh2_Basement1.h"

#include "engine/ui/PanelManager.h"
#include "game/scenes/SceneScript.h"

using namespace script;

void qhAdvCh2_Basement1::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    m_cableTaped = GlobalSet("ch2_wire_on");
    m_basementLightOn = GlobalSet("ch2_Basement_Light_on");
    PanelManager* panels = PanelManager::Instance();
    if (m_basementLightOn)
        panels->AddPanel("Main_ch2_Basement_light", nullptr);
    // While the cable is untaped one wire panel is added, picked by the light; TapeCable later
    // finds the dark one by this name.
    if (!m_cableTaped)
        panels->AddPanel(m_basementLightOn ? "Main_wire" : "Main_wire_dark", nullptr);
    Show(*this, "bg_wire1", false);
    Show(*this, "bg_wire2", m_cableTaped);
    Show(*this, "zone_goto_Corridor2", m_cableTaped);
    Show(*this, "bg_background_dark", !m_basementLightOn);
    Show(*this, "zone_provod", !m_cableTaped);
    // The loop needs both the light on and an untaped cable, so a load in the dark or after taping
    // doesn't start it.
    if (m_basementLightOn && !m_cableTaped)
        PlayLoopSound(*this, "ch2_provod", -1.0f);
    if (!m_basementLightOn)
        DarkOverlay(*this, true);
}

void qhAdvCh2_Basement1::TapeCable(TransformNode* zone)
{
    ClueDone(4);
    ClueDone(5);
    ClueActivated(6);
    // Only the dark panel is looked for, because OnZoneClick gets here only with the light off,
    // when Load added that one.
    if (PaneObject* wire = PanelManager::Instance()->FindPanel("Main_wire_dark"))
        wire->Release();
    Animate(*this, "bg_wire1", "fadeout", 0.5f);
    ShowAnimated(*this, "bg_wire2", "fadein", 0.5f);
    // The member turns off the untaped branches for this visit; the global carries the result to
    // later loads.
    m_cableTaped = true;
    SetGlobal("ch2_wire_on", 1);
    Show(*this, "zone_goto_Corridor2", true);
    ReleaseHeldItem(false);
    zone->SetVisible(false);
    Sound("ch2_isolate");
}

bool qhAdvCh2_Basement1::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (!held) {
        if (NameHas(zone, "zone_provod") && !m_cableTaped) {
            NeedItem("skotch");
            // Corridor1 reads this flag on load and then highlights zone_goto_EBox, which leads
            // the player to the light.
            SetGlobal("ch2_Side_EBox_highlight", 1);
            ClueActivated(4);
            ClueActivated(5);
            if (m_basementLightOn)
                ShowRemark("$ID_CH2_Basement_LCable", 3, true);
            else
                ShowRemark("$ID_CH2_Basement_DCable", 2, true);
            return true;
        }
        if (NameHas(zone, "zone_water") && !m_cableTaped && m_basementLightOn) {
            ShowRemark("$ID_CH2_Basement_Whater", 2, true);
            return true;
        }
        if (NameHas(zone, "zone_goto_Corridor2") && !m_basementLightOn) {
            ShowRemark(m_cableTaped ? "$ID_CH2_Basement_Door2" : "$ID_CH2_Basement_Door", 2, true);
            return true;
        }
    } else if (Named(zone, "zone_provod") && Named(held, "skotch") && !m_cableTaped) {
        // With the light on the attempt is turned down: the tape goes back to the bar for another
        // try and the box gets its highlight flag. In the dark TapeCable releases the tape with
        // false instead.
        if (m_basementLightOn) {
            ShowRemark("$ID_CH2_Basement_LCable", 3, true);
            SetGlobal("ch2_Side_EBox_highlight", 1);
            ReleaseHeldItem(true);
        } else {
            TapeCable(zone);
        }
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}
