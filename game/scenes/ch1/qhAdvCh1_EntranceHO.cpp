/*
 * Runs a one-group object search and keeps its progress in "ch1_EntranceHO1_finished": 0 from
 * Load, 1 from EndHOMode. The lock box reads that global when loaded, to choose between this
 * search and its minigame, so it must be 1 before the pending scene "LockBox" loads.
 */
#include "game/scenes/ch1/qhAdvCh1_EntranceHO.h"

#include "engine/core/Log.h"
#include "engine/scene/Model.h"
#include "engine/ui/PanelControl.h"
#include "engine/ui/PanelManager.h"
#include "game/flow/qhGameData.h"
#include "game/scenes/SceneScript.h"

using namespace script;

void qhAdvCh1_EntranceHO::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    // Begun and not finished, until the search ends.
    SetGlobal("ch1_EntranceHO1_finished", 0);
    // The group is registered and picked only once; a later visit at stage 0 resumes the search
    // without a new pick.
    if (GetStage() == -1) {
        RegisterObject(*this, "resist_1");
        PickRandomObjects(1, 0);
        SetStage(0);
    }
    if (GetStage() == 0) {
        StartHOMode("label_ho1_*");
        ShowRemark("$ID_CH1_EntranceHO_SHint", 1, false);
    }
}

void qhAdvCh1_EntranceHO::UpdateHOLabel(int group)
{
    if (GetStage() != 0) {
        qhAdventure::UpdateHOLabel(group);
        return;
    }
    ShowCountLabel(group, "ID_CH1_EntranceHO_resist");
}

void qhAdvCh1_EntranceHO::EndHOMode()
{
    qhAdventure::EndHOMode();
    SetGlobal("ch1_EntranceHO1_finished", 1);
    SetPendingScene("LockBox");
}
