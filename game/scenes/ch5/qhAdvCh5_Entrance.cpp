/*
 * Shows the museum's state from shared global flags and greets the player once. At stage -1, Load
 * schedules the dialogue a second later and blocks input meanwhile; the callback then sets stage
 * 0, so later loads skip it. The small cleaner is shown only at stage 0 with the stand unfinished.
 */
#include "game/scenes/ch5/qhAdvCh5_Entrance.h"

#include "game/flow/qhGameManager.h"
#include "game/scenes/SceneScript.h"
#include "game/scenes/ch5/qhAdvCh5_BoardZoom.h"

using namespace script;

void qhAdvCh5_Entrance::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    SetGlobal("ch1_StorageHO1_highlight", 1);
    const bool maskPainted = GlobalSet("ch5_Mask_Painted");
    const bool doorOpened = GlobalSet("ch5_door_opened");
    const bool standComplete = GlobalSet("ch5_stand_complete");
    Show(*this, "bg_closeright", !doorOpened);
    Show(*this, "bg_masck_crash", !maskPainted);
    for (const qhAdvCh5_BoardZoom::Slot& slot : qhAdvCh5_BoardZoom::kSlots)
        Show(*this, slot.node, GlobalSet(slot.flag));
    Show(*this, "bg_cleaner_big", GetStage() == -1);
    Show(*this, "bg_cleaner_small", GetStage() == 0 && !standComplete);
    if (GetStage() == -1) {
        qhGameManager::Instance()->AddDelayedCall(1.0f, 0,
                                                  Callback::Member<&qhAdvCh5_Entrance::OnFirstVisitDialogue>(this));
        // Input is blocked in both the scene and the manager for 0.1 seconds longer than the
        // delay, so it stays off until the dialogue is due.
        BlockInputFor(1.1f);
        qhGameManager::Instance()->BlockInput(1.1f);
    }
}

void qhAdvCh5_Entrance::OnFirstVisitDialogue(CallbackArg)
{
    StartTutorial("dialog_ch5_1");
    SetStage(0);
    for (int clue : {2, 3, 4, 5})
        ClueActivated(clue);
    Animate(*this, "bg_cleaner_big", "fadeout", 0.3f);
}

void qhAdvCh5_Entrance::Activate()
{
    qhAdventure::Activate();
    Animate(*this, "bg_cleaner_small", "fadeins", 0.3f);
}
