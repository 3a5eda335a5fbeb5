/*
 * Runs the second corridor, whose stage follows the work on the ventilation shaft. Load raises the
 * stage from the global flags, Activate takes it from 2 to 3 and releases the locker code, and
 * clicks on the man pick a dialogue by stage. Entering also sets "ch3_koridor2_on", which changes
 * an exit in the first corridor and the storage search checked in the locker room.
 */
#include "game/scenes/ch3/qhAdvCh3_Koridor2.h"

#include "game/scenes/SceneScript.h"

using namespace script;

void qhAdvCh3_Koridor2::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    SetGlobal("ch3_koridor2_on", 1);
    m_grateOff = GlobalSet("ch3_reshetka_off");
    m_crowbarIn = GlobalSet("ch3_lom_on");
    m_screwHint = GlobalSet("ch3_vint_hint_on");
    Show(*this, "bg_in_active", false);
    Show(*this, "bg_out_active", !m_crowbarIn);
    Show(*this, "bg_reshetka", !m_grateOff);
    Show(*this, "bg_reshetka_on_floor", m_grateOff);
    Show(*this, "bg_lom_inside", m_crowbarIn);
    Show(*this, "bg_vent_anim", !m_crowbarIn);
    if (!m_crowbarIn)
        PlayLoopSound(*this, "ch3_vent", -1.0f);
    // These checks run in order, so one load can climb several steps: a stored 0 with the hint and
    // the grate flags set goes to 1, then to 2.
    if (GetStage() == 0 && m_screwHint)
        SetStage(1);
    if (GetStage() <= 1 && m_grateOff)
        SetStage(2);
    if (GetStage() <= 2 && m_crowbarIn)
        StartTutorial("dialog_ch3_6");
    // Reached with a stage such as -1 when the grate is still on, since a removed grate has
    // already raised it to 2 above.
    if (GetStage() < 0 || GetStage() > 4) {
        SetStage(0);
        StartTutorial("dialog_ch3_3");
    }
}

void qhAdvCh3_Koridor2::Activate()
{
    qhAdventure::Activate();
    // Moving to 3 straight away keeps a second activation from repeating this. The global set here
    // lets the locker wheels turn.
    if (GetStage() == 2) {
        NeedItem("Photocamera");
        SetStage(3);
        SetGlobal("ch3_unlock_code", 1);
        ClueActivated(8);
    }
}

// A negative counter means the dialogue has not been played; writing 1 afterwards stops it from
// starting again.
void qhAdvCh3_Koridor2::DialogueOnce(const char* name)
{
    if (GetMessageCounter(name) < 0) {
        StartTutorial(name);
        SetMessageCounter(name, 1);
    }
}

bool qhAdvCh3_Koridor2::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (!held && Named(zone, "zone_Man")) {
        if (GetStage() < 1) {
            DialogueOnce("dialog_ch3_4");
            return true;
        }
        // Stage 2 matches none of the three cases, so a click on the man then goes to the base
        // class. In the others the click is consumed even if its dialogue was already played.
        if (GetStage() == 1 && !InBar("Screw-driver") && m_screwHint) {
            DialogueOnce("dialog_ch3_5");
            return true;
        }
        if (GetStage() >= 3) {
            DialogueOnce("dialog_ch3_6");
            return true;
        }
    }
    if (!held && Named(zone, "zone_Gate")) {
        ShowMessage("$ID_CH3_GATE");
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}
