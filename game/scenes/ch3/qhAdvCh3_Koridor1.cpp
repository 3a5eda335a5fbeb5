/*
 * Sets up the first corridor from what has happened elsewhere in the chapter and lets the player
 * cut the cable for a wire. Load copies the flags into members and shows or hides the matching
 * nodes. The cut cable is a scene value, while the grate, the crowbar and the worker are global
 * flags shared with other scenes.
 */
#include "game/scenes/ch3/qhAdvCh3_Koridor1.h"

#include "engine/scene/TransformNode.h"
#include "game/scenes/SceneScript.h"

using namespace script;

void qhAdvCh3_Koridor1::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    m_grateOff = GlobalSet("ch3_reshetka_off");
    m_crowbarIn = GlobalSet("ch3_lom_on");
    m_corridor2Visited = GlobalSet("ch3_koridor2_on");
    m_cableCut = SceneSet("m_kabel_off");
    const bool worker = GlobalSet("ch3_worker_on");
    Show(*this, "bg_reshetka_on_wall", !m_grateOff);
    Show(*this, "bg_reshetka_on_floor", m_grateOff);
    Show(*this, "bg_lom", m_crowbarIn);
    Show(*this, "bg_Wire", !m_cableCut);
    Show(*this, "zone_Wire", !m_cableCut);
    Show(*this, "bg_man", worker);
    if (m_corridor2Visited)
        PlainHighlight(*this, "zone_Wire", false);
    if (!m_crowbarIn)
        PlayLoopSound(*this, "ch3_vent", 0.5f);
    if (!worker)
        MoveOverlayNode(*this, "6_shadow.png", -10000.0f, 0.0f);

    // The room beyond this exit holds two searches, and the crowbar decides which one counts. With
    // the object search finished and no crowbar in, the exit is hidden; once the crowbar is in,
    // the shapes flag is read instead and the exit is back until that search is finished too.
    const bool searchDone = GlobalSet(m_crowbarIn ? "ch3_Koridor4_Shapes_Finished" : "ch3_Koridor4_HO_Finished");
    if (TransformNode* exit = FindNode("zone_goto_Koridor4ho")) {
        if (searchDone)
            exit->SetVisible(false);
        else
            Highlight(*this, exit, HighlightLevel::Strong, {.forced = true});
    }
    // The same node serves as the exit to either corridor, and after this rename it must be looked
    // up as "zone_goto_Koridor2".
    if (m_corridor2Visited)
        if (TransformNode* exit = FindNode("zone_goto_Koridor3"))
            exit->SetName("zone_goto_Koridor2");
    SetStage(0);
}

bool qhAdvCh3_Koridor1::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (!Named(zone, "zone_Wire") || m_cableCut)
        return qhAdventure::OnZoneClick(zone, held);
    if (!held) {
        ShowRemark("$ID_CH3_KORIDOR1_CABLE", 2, true);
        NeedItem("Kusachki");
        return true;
    }
    if (Named(held, "Kusachki")) {
        // The scene value keeps the cable cut on later loads, and the member stops a second cut
        // during this visit.
        SetScene("m_kabel_off", 1);
        m_cableCut = true;
        Animate(*this, "bg_Wire", "fadeout", 0.3f);
        zone->SetVisible(false);
        ReleaseHeldItem(false);
        GiveItemFromNode("Wire", zone, 1.5f);
        Unhighlight(*this, zone);
        Sound("ch3_cut");
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}
