/*
 * Links the mine and the temple, and moves the story forward through global flags. Load opens the
 * second mine search and highlights the ways on; OnZoneClick clears a highlight, unlocks the mine
 * passage and leaves the switch itself to the base class.
 */
#include "game/scenes/ch6/qhAdvCh3_EntranceHall.h"

#include "game/scenes/SceneScript.h"

using namespace script;

void qhAdvCh3_EntranceHall::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    RandomizeOverlayPhases(*this);
    // Set by the temple's own Load, so the mine exit is highlighted only once the temple has been
    // entered.
    m_templeVisited = GlobalSet("ch6_TempleVisited");
    SetGlobal("ch6_MineHO2_unloked", 1);
    MiddleHighlight(*this, "zone_goto_Temple");
    if (m_templeVisited)
        MiddleHighlight(*this, "zone_goto_Mine");
}

bool qhAdvCh3_EntranceHall::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (!held) {
        if (NameHas(zone, "zone_goto_Mine")) {
            if (m_templeVisited)
                Unhighlight(*this, zone);
            // Opened by the click itself, before the switch.
            SetGlobal("ch6_entrance_to_mine_opened", 1);
        } else if (NameHas(zone, "zone_goto_Temple")) {
            Unhighlight(*this, zone);
        } else if (NameHas(zone, "zone_door")) {
            ShowRemark("$ID_CH6_EntranceHall_Door", 3, true);
            return true;
        }
    }
    return qhAdventure::OnZoneClick(zone, held);
}
