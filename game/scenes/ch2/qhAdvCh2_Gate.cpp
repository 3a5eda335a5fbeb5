/*
 * Runs the gate scene, where a car opens on a click and the first walk to the manor front goes
 * through a movie. Both events are kept as scene flags, so a later Load shows the car as it was
 * left and lets the way work normally.
 */
#include "game/scenes/ch2/qhAdvCh2_Gate.h"

#include "game/flow/qhGameManager.h"
#include "game/scenes/SceneScript.h"

using namespace script;

void qhAdvCh2_Gate::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    m_carOpened = SceneSet("m_car_opened");
    // Holds the reverse of the flag, which is set by taking the way to the manor front and not by
    // merely loading the scene.
    m_firstVisit = !SceneSet("m_bfirst_time");
    Show(*this, "bg_CarOpened", m_carOpened);
    Show(*this, "bg_CarClosed", !m_carOpened);
    SetGlobal("ch2_CarHO1_unloked", 1);
    if (!GlobalSet("ch2_CarHO1_finished") && GlobalSet("ch2_CarHO1_unloked"))
        StrongHighlight(*this, "zone_goto_CarHO");
    else
        Show(*this, "zone_goto_CarHO", false);
}

bool qhAdvCh2_Gate::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (!held && Named(zone, "zone_goto_ManorFront") && m_firstVisit) {
        ResetCursor();
        SetScene("m_bfirst_time", 1);
        qhGameManager::Instance()->StartMovieThenAdventure("ch2_Flashback", 2, 2, "ManorFront", true, true);
        return true;
    }
    // The click is not used up here: after the remark it goes on to the base class.
    if (!held && Named(zone, "zone_car") && !m_carOpened) {
        m_carOpened = true;
        SetScene("m_car_opened", 1);
        ShowRemark("$ID_CH2_Gate_Car", 2, true);
        ShowAnimated(*this, "bg_CarOpened", "fadein", 0.5f);
    }
    return qhAdventure::OnZoneClick(zone, held);
}
