/*
 * Draws the corridor lit or dark from ch2_Basement_Light_on and marks where to go next. Load
 * settles the light first, then sets up the overlay, sounds and zones from it and other global
 * flags. OnZoneClick stops some clicks in the dark before the base class sees them.
 */
#include "game/scenes/ch2/qhAdvCh2_Corridor1.h"

#include "engine/ui/PanelManager.h"
#include "game/scenes/SceneScript.h"

using namespace script;

void qhAdvCh2_Corridor1::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    SetGlobal("ch2_BaseWorkshop_HO1_unloked", 1);
    // Only -1, the reading of a flag not stored yet, becomes 1. A stored 0 is left alone, so a
    // light switched off stays off on the next visit.
    if (GlobalValue("ch2_Basement_Light_on") == -1)
        SetGlobal("ch2_Basement_Light_on", 1);
    m_basementLightOn = GlobalSet("ch2_Basement_Light_on");
    const bool cableTaped = GlobalSet("ch2_wire_on");
    Show(*this, "bg_background_01", !m_basementLightOn);
    Show(*this, "bg_wireclose", cableTaped);
    m_boxHighlighted = GlobalSet("ch2_Side_EBox_highlight");
    if (m_boxHighlighted)
        MiddleHighlight(*this, "zone_goto_EBox");
    Show(*this, "zone_goto_EBox", !GlobalSet("ch2_EBox_off"));
    Show(*this, "bg_lock", !GlobalSet("ch2_EBox_lock_off"));
    Show(*this, "bg_open", GlobalSet("ch2_EBox_opened"));
    if (m_basementLightOn) {
        PanelManager::Instance()->AddPanel("Main_ch2_Corridor1_light", nullptr);
        if (!cableTaped) {
            PlayLoopSound(*this, "ch2_provod", 0.3f);
            AddRandomSound(*this, "ch2_iskri", 6.0f, false, 0.3f);
        }
    } else {
        DarkOverlay(*this, true);
    }
    // The two tests need opposite values of ch2_BaseWorkshop_HO1_Finished, so at most one holds.
    // After the first search the zone stays unmarked until HO2 is unlocked.
    const bool firstSearch = !GlobalSet("ch2_BaseWorkshop_HO1_Finished") && GlobalSet("ch2_BaseWorkshop_HO1_highlight");
    const bool shapeSearch = GlobalSet("ch2_BaseWorkshop_HO1_Finished") && !GlobalSet("ch2_BaseWorkshop_HO2_Finished") &&
                             GlobalSet("ch2_BaseWorkshop_HO2_unloked");
    if (firstSearch || shapeSearch)
        StrongHighlight(*this, "zone_goto_Small1");
}

bool qhAdvCh2_Corridor1::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    // Applies to empty-handed clicks: in the dark without fonarik, zones other than zone_goto_Side
    // end in the remark, so that exit stays usable.
    if (!held && !Named(zone, "zone_goto_Side") && !m_basementLightOn && !InBar("fonarik")) {
        NeedItem("fonarik");
        ShowRemark("$ID_CH2_Corridor1_Dark", 2, true);
        return false;
    }
    if (!held && Named(zone, "zone_goto_EBox") && m_boxHighlighted)
        Unhighlight(*this, zone);
    return qhAdventure::OnZoneClick(zone, held);
}
