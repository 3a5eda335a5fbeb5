/*
 * Draws the yard from global flags and decides which ways on are offered. Load sets up the window,
 * the tank and the search zone, Resume redraws the tank alone, and OnZoneClick checks its own
 * zones before the base class.
 */
#include "game/scenes/ch2/qhAdvCh2_Back.h"

#include "game/scenes/SceneScript.h"

using namespace script;

void qhAdvCh2_Back::ShowTank()
{
    const bool bowlSet = GlobalSet("ch2_tank_banka_set");
    const bool corkOut = GlobalSet("ch2_tank_probka_out");
    // Oil needs both flags: with the bowl set and bg_probka still in place, those two show but
    // bg_oil does not.
    Show(*this, "bg_oil", bowlSet && corkOut);
    Show(*this, "bg_probka", !corkOut);
    Show(*this, "bg_miska", bowlSet);
}

void qhAdvCh2_Back::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    m_windowOpen = GlobalSet("ch2_wnd_open");
    ShowTank();
    Show(*this, "bg_close_win", !m_windowOpen);
    Show(*this, "zone_goto_Portrait", m_windowOpen);
    if (GlobalSet("ch2_painting_explored"))
        MiddleHighlight(*this, "zone_gomini_TankZoom");
    // The second search also needs the first one finished. With HO1 finished and HO2 not yet
    // unlocked, both tests are false and the zone is hidden.
    const bool first = !GlobalSet("ch2_ManorHO1_finished") && GlobalSet("ch2_ManorHO1_unloked");
    const bool second = GlobalSet("ch2_ManorHO1_finished") && !GlobalSet("ch2_ManorHO2_finished") &&
                        GlobalSet("ch2_ManorHO2_unloked");
    if (first || second)
        StrongHighlight(*this, "zone_goto_ManorHO");
    else
        Show(*this, "zone_goto_ManorHO", false);
}

void qhAdvCh2_Back::Resume()
{
    qhAdventure::Resume();
    // The tank flags are read again here, while m_windowOpen keeps its value from Load.
    ShowTank();
}

bool qhAdvCh2_Back::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (!held && Named(zone, "zone_gomini_TankZoom"))
        Unhighlight(*this, zone);
    else if (!held && Named(zone, "zone_goto_Portrait") && !m_windowOpen) {
        ShowRemark("$ID_CH2_Back_Window", 2, true);
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}
