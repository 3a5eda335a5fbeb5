/*
 * Runs the dig site, where a worker waits for cold water. Load restores the worker and the light
 * from global flags, and a click with the cold glass moves the stage to 1 and starts the dialogue.
 * Activate then moves the stage to 2 and starts "Koridor3". The served flag is kept twice, in a
 * member for this visit and in "ch3_worker_on" for later loads and for the corridor scenes.
 */
#include "game/scenes/ch3/qhAdvCh3_Dig.h"

#include "engine/core/StringUtils.h"
#include "game/flow/qhGameManager.h"
#include "game/scenes/SceneScript.h"

using namespace script;

void qhAdvCh3_Dig::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    ClueActivated(3);
    m_workerServed = GlobalSet("ch3_worker_on");
    Show(*this, "bg_Light", GlobalSet("ch3_Dig_light_on"));
    if (!m_workerServed) {
        Show(*this, "bg_man", true);
        Show(*this, "zone_man", true);
        MiddleHighlight(*this, "zone_man");
    } else {
        Show(*this, "bg_man", false);
        Show(*this, "zone_man", false);
    }
    if (TransformNode* exit = FindNode("zone_goto_DigZoom"))
        Highlight(*this, exit, HighlightLevel::Plain);
    // Stage 1 means the glass was given but Activate has not yet moved the stage on, so a reload
    // here starts the dialogue again.
    if (GetStage() == 1)
        StartTutorial("dialog_ch3_0");
    if (GetStage() < 0 || GetStage() > 2)
        SetStage(0);
    if (SafeStrCmp(previousName, "Lift") == 0)
        if (TransformNode* lift = FindNode("bg_lift")) {
            lift->PlayAnimation("lift_down_end", -1.0f);
            lift->SetTime(1.5f);
        }
}

void qhAdvCh3_Dig::Activate()
{
    qhAdventure::Activate();
    SetStage(2);
    qhGameManager::Instance()->StartAdventure("Koridor3", GetChapter(), true);
}

void qhAdvCh3_Dig::ReviewCommand(CommandRecord& record)
{
    if (record.name == "Lift") {
        record.fadeTime = 1.0f;
        record.delay = 0.5f;
        if (TransformNode* lift = FindNode("bg_lift"))
            lift->PlayAnimation("lift_up_beg", -1.0f);
        Sound("ch3_lift");
    } else if (record.name == "Koridor3") {
        record.fadeTime = 1.3f;
    }
}

bool qhAdvCh3_Dig::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (!Named(zone, "zone_man") || m_workerServed)
        return qhAdventure::OnZoneClick(zone, held);
    if (!held) {
        NeedItem("Plastic_glass_cold");
        ShowRemark("$ID_CH3_DIG_WORKER", 2, true);
        Unhighlight(*this, zone);
        return true;
    }
    // The hot glass must be tested before the "Plastic_glass_" check below, which its name also
    // satisfies; otherwise hot water would serve the worker.
    if (Named(held, "Plastic_glass_hot")) {
        ShowMessage("$ID_CH3_DIG_WORKER_HOT");
        ReleaseHeldItem(false);
        // The empty glass has no trailing underscore in its name, so offering it to the worker
        // falls through to the base class.
        GiveItem("Plastic_glass", false);
        Sound("ch3_water");
        Unhighlight(*this, zone);
        return true;
    }
    if (NameHas(held, "Plastic_glass_")) {
        ClueDone(3);
        SetStage(1);
        ReleaseHeldItem(false);
        m_workerServed = true;
        SetGlobal("ch3_worker_on", 1);
        Animate(*this, "bg_man", "fadeout", 1.0f);
        StartTutorial("dialog_ch3_0");
        Sound("ch3_water");
        Unhighlight(*this, zone);
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}
