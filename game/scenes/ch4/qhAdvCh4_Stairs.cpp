/*
 * Lets the player use the handle that lowers the attic stair and opens the way to the attic
 * search. Until then OnZoneClick handles empty-handed clicks on its zones itself; afterwards, or
 * with an item in hand, the base class takes them.
 */
#include "game/scenes/ch4/qhAdvCh4_Stairs.h"

#include "game/scenes/SceneScript.h"

using namespace script;

void qhAdvCh4_Stairs::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    m_stairOpened = GlobalSet("ch4_stair_opened");
    Show(*this, "zone_handle", !m_stairOpened);
    Show(*this, "bg_handle", !m_stairOpened);
    Show(*this, "bg_stair_down", m_stairOpened);
    PlainHighlight(*this, "zone_handle", false);
    // Set before the test below reads it, so the exit depends only on the stair being down and the
    // search unfinished.
    SetGlobal("ch1_AtticHO1_unloked", 1);
    if (!GlobalSet("ch1_AtticHO1_finished") && GlobalSet("ch1_AtticHO1_unloked") && m_stairOpened)
        StrongHighlight(*this, "zone_goto_AtticHO");
    else
        Show(*this, "zone_goto_AtticHO", false);
}

bool qhAdvCh4_Stairs::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (held || m_stairOpened)
        return qhAdventure::OnZoneClick(zone, held);
    if (Named(zone, "zone_goto_AtticHO")) {
        ShowRemark("$ID_CH4_CORRIDOR_ATTIC", 2, true);
        return true;
    }
    if (Named(zone, "zone_handle")) {
        Unhighlight(*this, zone);
        m_stairOpened = true;
        // The flag is global, as the corridor scene reads it too.
        SetGlobal("ch4_stair_opened", 1);
        Show(*this, "zone_handle", false);
        ShowAnimated(*this, "bg_stair_down", "fadein", 0.5f);
        Show(*this, "zone_goto_AtticHO", true);
        StrongHighlight(*this, "zone_goto_AtticHO");
        Sound("ch4_stairs");
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}
