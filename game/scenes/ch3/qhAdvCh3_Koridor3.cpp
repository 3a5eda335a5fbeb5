/*
 * Draws the chapter's locker code and runs the worker's repair of the control panel. The stage
 * goes from 0 to 1 when the worker is present at load, to 2 when Activate hands over the tools
 * key, and to 3 when he gets the toolbox. The repair plays on a separate black-screen model, and
 * its end callback frees that model, unblocks the panels and starts the next dialogue.
 */
#include "game/scenes/ch3/qhAdvCh3_Koridor3.h"

#include "engine/core/Log.h"
#include "engine/resources/Localisation.h"
#include "engine/scene/Model.h"
#include "game/adventure/qhDiary.h"
#include "game/flow/qhGameManager.h"
#include "game/scenes/SceneScript.h"
#include "platform/Rand.h"

using namespace script;

void qhAdvCh3_Koridor3::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    int code = GlobalValue("ch3_code");
    if (code < 0) {
        // The code is drawn once and then kept in the global. The remainder gives 0 to 8999, so
        // the code runs from 1000 to 9999 and has four digits without padding: a draw of 12345
        // leaves 3345 and gives 4345.
        code = platform::Rand() % 9000 + 1000;
        SetGlobal("ch3_code", code);
    }
    // Set on each load, not just when the code is drawn, so a code read back from the global also
    // reaches the text.
    Localisation::Instance()->SetLocalisedText("ID_CH3_CODE", FormatWide(L"%04i", code));
    m_workerHere = GlobalSet("ch3_worker_on");
    m_workerFailed = GlobalSet("ch3_worker_fail");
    Show(*this, "bg_in_active", false);
    Show(*this, "zone_Man", m_workerHere);
    Show(*this, "zone_goto_Koridor2", false);
    Show(*this, "bg_pult", false);
    PlayLoopSound(*this, "ch3_vent", -1.0f);
    if (GetStage() == 3) {
        Show(*this, "zone_goto_Koridor2", true);
        Show(*this, "bg_pult", true);
        if (TransformNode* exit = FindNode("zone_goto_Koridor2"))
            Highlight(*this, exit, HighlightLevel::Strong, {.unlessUsed = true, .forced = true});
    }
    // Must come before the range check below: with the worker here a fresh stage becomes 1 and is
    // kept, while without him it falls to 0 and the man is hidden.
    if (GetStage() < 2 && m_workerHere) {
        SetStage(1);
        StartTutorial("dialog_ch3_1");
    }
    if (GetStage() == 2 && m_workerFailed)
        SetStage(3);
    if (GetStage() < 1 || GetStage() > 3) {
        SetStage(0);
        Show(*this, "bg_man", false);
    }
}

void qhAdvCh3_Koridor3::Activate()
{
    qhAdventure::Activate();
    if (GetStage() == 1) {
        // The stage changes first, so a later activation cannot hand out a second key.
        SetStage(2);
        NeedItem("Toolbox");
        GiveItem("ToolsKey", false);
        ClueActivated(4);
    } else if (GetStage() == 3) {
        if (TransformNode* exit = FindNode("zone_goto_Koridor2"))
            Highlight(*this, exit, HighlightLevel::Strong, {.unlessUsed = true, .forced = true});
    }
}

// The end of the repair animation, on the black screen made for it.
void qhAdvCh3_Koridor3::OnWorkerDone(CallbackArg)
{
    // A static callback has no scene pointer, so the corridor is taken from the top adventure, and
    // nothing is done if that is another scene.
    auto* corridor = dynamic_cast<qhAdvCh3_Koridor3*>(GetTopAdventure());
    if (!corridor)
        return;
    if (corridor->m_blackScreen) {
        corridor->m_blackScreen->Release();
        corridor->m_blackScreen = nullptr;
    }
    qhGameManager::Instance()->SetPanelsBlocked(false);
    corridor->StartTutorial("dialog_ch3_2");
    ClueActivated(5);
}

bool qhAdvCh3_Koridor3::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (!held) {
        if (Named(zone, "zone_Pult") && GetStage() < 1) {
            ShowRemark("$ID_CH3_KORIDOR3_PULT", 2, true);
            return true;
        }
        if (Named(zone, "zone_goto_Koridor2") && GetStage() < 3) {
            ShowRemark("$ID_CH3_KORIDOR3_VENT", 2, true);
            return true;
        }
        // The highlight and the clue are settled here, then the base class handles the click as an
        // ordinary exit.
        if (Named(zone, "zone_goto_Koridor2") && GetStage() == 3) {
            Unhighlight(*this, zone);
            ClueDone(5);
            return qhAdventure::OnZoneClick(zone, held);
        }
        if (Named(zone, "zone_Man") && GetStage() == 2) {
            ShowRemark("$ID_CH3_KORIDOR3_WORKER", 2, true);
            return true;
        }
        if (Named(zone, "zone_Gate")) {
            ShowMessage("$ID_CH3_GATE");
            return true;
        }
    } else if (Named(zone, "zone_Man") && Named(held, "Toolbox") && GetStage() == 2) {
        // With the stage at 3, offering the toolbox again no longer matches this branch.
        SetStage(3);
        ClueDone(4);
        // The panels stay blocked until OnWorkerDone unblocks them at the end of the animation.
        qhGameManager::Instance()->SetPanelsBlocked(true);
        if (!m_blackScreen) {
            m_blackScreen = Model::Create(nullptr);
            m_blackScreen->SetModelByName("Black_screen");
            m_blackScreen->PlayAnimationNameCb("worker_work", 3.0f, &qhAdvCh3_Koridor3::OnWorkerDone);
            m_blackScreen->ShiftSort(9000, true);
        }
        ShowAnimated(*this, "bg_pult", "fadein", 2.5f);
        // Slightly longer than the 3.0 given to the repair animation, so clicks stay blocked until
        // its callback has had time to run.
        BlockInputFor(3.1f);
        Show(*this, "zone_goto_Koridor2", true);
        ReleaseHeldItem(false);
        Sound("ch3_worker");
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}
