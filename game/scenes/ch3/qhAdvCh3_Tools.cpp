/*
 * Decides on load how the two exits of the room look, from global flags, and handles clicks on
 * them. The closed door answers an empty hand with a remark and opens for ToolsKey; other clicks
 * go on to the base class, which also gets them once the door is open.
 */
#include "game/scenes/ch3/qhAdvCh3_Tools.h"

#include "game/adventure/qhInventory.h"
#include "game/scenes/SceneScript.h"

using namespace script;

void qhAdvCh3_Tools::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    m_doorOpen = GlobalSet("ch3_tools_opened");
    const bool liftDone = GlobalSet("LiftPuzzleComplete");
    const bool worker = GlobalSet("ch3_worker_on");
    Show(*this, "bg_door", m_doorOpen);
    Show(*this, "zone_goto_Lockers", m_doorOpen);
    // The cooler exit is hidden while ch3_worker_on is set; otherwise its highlight depends on
    // whether the lift puzzle is complete.
    Show(*this, "zone_goto_Cooler", !worker);
    if (!worker) {
        if (liftDone)
            MiddleHighlight(*this, "zone_goto_Cooler");
        else
            PlainHighlight(*this, "zone_goto_Cooler", false);
    }
    // The door's highlight waits on a bar item with an empty name, which the
    // bar never holds; the lookup is kept as the scene has always made it.
    if (!m_doorOpen && InBar(""))
        if (TransformNode* door = FindNode("zone_goto_Lockers"))
            Highlight(*this, door, HighlightLevel::Plain);
    SetStage(0);
}

bool qhAdvCh3_Tools::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (Named(zone, "zone_goto_Cooler") && !held) {
        // The highlight goes first, then the base class handles the click as usual.
        Unhighlight(*this, zone);
        return qhAdventure::OnZoneClick(zone, held);
    }
    if (Named(zone, "zone_goto_Lockers") && !m_doorOpen) {
        if (!held) {
            ShowRemark("$ID_CH3_TOOLS_DOOR", 2, true);
            Sound("ch3_doorclose");
            return true;
        }
        if (Named(held, "ToolsKey")) {
            // The flag is global, and the next Load reads it to show the door open without the
            // key.
            SetGlobal("ch3_tools_opened", 1);
            m_doorOpen = true;
            zone->SetVisible(true);
            ShowAnimated(*this, "bg_door", "fadein", 1.0f);
            ReleaseHeldItem(false);
            Sound("ch3_key");
            return true;
        }
    }
    return qhAdventure::OnZoneClick(zone, held);
}
