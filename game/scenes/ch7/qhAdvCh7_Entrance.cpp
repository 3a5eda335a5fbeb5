/*
 * Rebuilds the room from saved flags on load and handles two actions of its own: opening the
 * cupboard and taking a bottle piece. Load turns the flags into members and then into visible
 * pictures and zones, after the base class has loaded the scene. An action therefore changes both
 * the picture and its flag, as the next Load sees only the flag. Other clicks and pickups go
 * straight on to qhAdventure.
 */
#include "game/scenes/ch7/qhAdvCh7_Entrance.h"

#include "game/scenes/SceneScript.h"

using namespace script;

namespace {

constexpr int kEntranceClue = 0;

// The table search's zone: offered while a search is open and not done.
void GateTableSearch(qhAdventure& scene)
{
    // After the first search is finished only the second one's flags count. With the first
    // finished and the second still locked the result is false, so the zone goes away between the
    // two searches.
    const bool open = GlobalSet("ch7_TableHO1_finished")
                          ? GlobalSet("ch7_TableHO2_unloked") && !GlobalSet("ch7_TableHO2_finished")
                          : GlobalSet("ch7_TableHO1_unloked");
    if (open)
        StrongHighlight(scene, "zone_goto_TableHO");
    else
        Show(scene, "zone_goto_TableHO", false);
}

} // namespace

void qhAdvCh7_Entrance::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    ClueActivated(kEntranceClue);
    m_boxOpened = GlobalSet("ch7_Box_opened");
    m_fire1Off = GlobalSet("ch7_fire1_off");
    m_fire2Off = GlobalSet("ch7_fire2_off");
    m_cupboardOpen = SceneSet("m_shkaf_open");
    m_lampsOn = GlobalSet("ch7_lamps_on");
    m_wireOn = GlobalSet("ch7_wire_on");
    if (!m_wireOn)
        SetNodeTag(*this, "item_ch7_wire_index5_5", -1);
    if (GlobalSet("ch7_bottle2_finded"))
        Show(*this, "item_ch7_bottle_index2_5", false);

    Show(*this, "bg_box open", m_boxOpened);
    Show(*this, "bg_fire1", !m_fire1Off);
    Show(*this, "bg_fire2", !m_fire2Off);
    Show(*this, "bg_shkaf open", m_cupboardOpen);
    Show(*this, "zone_shkaf", !m_cupboardOpen);
    GateTableSearch(*this);
    for (const char* piece : {"item_ch7_bottle_index1_5", "item_ch7_bottle_index2_5", "item_ch7_bottle_index3_5",
                              "item_ch7_wire_index5_5"})
        Unhighlight(*this, piece, false);
    // The piece is behind the door, so it stays hidden until OnZoneClick opens the cupboard.
    if (!m_cupboardOpen)
        Show(*this, "item_ch7_bottle_index1_5", false);
    if (!m_fire2Off)
        PlayLoopSound(*this, "ch7_fire", 0.5f);
    PlainHighlight(*this, "zone_shkaf", false);
    Show(*this, "bg_fire_extinguisher", !GlobalSet("ch7_fire_extinguisher_finded"));
}

bool qhAdvCh7_Entrance::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (!held && Named(zone, "zone_shkaf") && !m_cupboardOpen) {
        Unhighlight(*this, zone);
        m_cupboardOpen = true;
        // Without this flag the cupboard would be closed again on the next visit.
        SetScene("m_shkaf_open", 1);
        ShowAnimated(*this, "bg_shkaf open", "fadeins", 0.5f);
        Show(*this, "item_ch7_bottle_index1_5", true);
        zone->SetVisible(false);
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}

bool qhAdvCh7_Entrance::PickUpItem(TransformNode* item)
{
    if (Named(item, "item_ch7_bottle_index2_5"))
        SetGlobal("ch7_bottle2_finded", 1);
    return qhAdventure::PickUpItem(item);
}
