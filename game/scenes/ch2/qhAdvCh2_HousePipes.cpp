/*
 * Runs the pipe room, where fitting the valve sets a scene flag for this room and a global flag
 * that turns off the water in the corridor. Load shows the valve or its empty place from the scene
 * flag.
 */
#include "game/scenes/ch2/qhAdvCh2_HousePipes.h"

#include "game/scenes/SceneScript.h"

using namespace script;

void qhAdvCh2_HousePipes::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    m_valveFitted = SceneSet("m_ventel_on");
    SetGlobal("ch2_BaseWorkshop_HO2_unloked", 1);
    if (PanelControl* valve = FindNode("bg_valve")) {
        valve->SetVisible(m_valveFitted);
        // A valve fitted on an earlier visit stands still: the sprite animation runs only at the
        // moment of fitting.
        valve->SetSpriteAnimsRunning(false);
    }
    Show(*this, "zone_ventel", !m_valveFitted);
    PlainHighlight(*this, "zone_ventel", false);
}

bool qhAdvCh2_HousePipes::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (!held && Named(zone, "zone_pipe") && !m_valveFitted) {
        NeedItem("valve");
        ShowRemark("$ID_CH2_Pipes_tube", 2, true);
        Unhighlight(*this, zone);
        return true;
    }
    if (Named(held, "valve") && Named(zone, "zone_ventel") && !m_valveFitted) {
        Unhighlight(*this, zone);
        if (PanelControl* valve = FindNode("bg_valve")) {
            valve->SetVisible(true);
            valve->PlayAnimation("fadein", 0.5f);
            valve->SetSpriteAnimFlags(true, false);
            valve->SetSpriteAnimsRunning(true);
        }
        zone->SetVisible(false);
        m_valveFitted = true;
        SetScene("m_ventel_on", 1);
        // The corridor reads this in its Load, so steam, sound and the way to the hall change when
        // it is next entered.
        SetGlobal("ch2_Corridor2_water_off", 1);
        ReleaseHeldItem(false);
        Sound("ch2_valve");
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}
