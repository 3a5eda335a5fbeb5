/*
 * Runs two searches in one scene, told apart by the stage. Load picks the objects, moves the stage
 * and starts whichever search is open, UpdateHOLabel switches to a count label for the second, and
 * EndHOMode gives the matching reward and returns to the mine.
 */
#include "game/scenes/ch6/qhAdvCh3_MineHO.h"

#include "game/scenes/SceneScript.h"

using namespace script;

namespace {

constexpr int kFirstSearch = 0;
constexpr int kFirstFinished = 1;
constexpr int kDynamiteSearch = 2;
constexpr int kDynamiteFinished = 3;

} // namespace

void qhAdvCh3_MineHO::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    RandomizeOverlayPhases(*this);
    const bool firstOpen = GlobalSet("ch6_MineHO1_unloked");
    // The second search needs the first finished as well as its own flag. Moving the stage from 1
    // to 2 here makes the next test start it in the same load.
    if (GlobalSet("ch6_MineHO2_unloked") && GetStage() == kFirstFinished) {
        RegisterObject(*this, "dynamite stick_1");
        PickRandomObjects(1, 0);
        ShowRemark("$ID_CH6_MineHO_SHint", 1, false);
        SetStage(kDynamiteSearch);
    }
    if (GetStage() == kDynamiteSearch) {
        StartHOMode("label_ho2_*");
    } else if (GetStage() != kFirstSearch && GetStage() != kFirstFinished && GetStage() != kDynamiteFinished) {
        RegisterObject(*this, "faucet");
        // Keeps the sticks out of the random pick, so they are left for the second search.
        ExcludeGroup("dynamite stick");
        PickRandomObjects(20, 0);
        SetStage(kFirstSearch);
    }
    if (firstOpen && GetStage() == kFirstSearch)
        StartHOMode("label_ho1_*");
}

void qhAdvCh3_MineHO::UpdateHOLabel(int group)
{
    if (GetStage() == kDynamiteSearch)
        ShowCountLabel(group, "ID_CH6_MineHO_dynamite stick");
    else
        qhAdventure::UpdateHOLabel(group);
}

void qhAdvCh3_MineHO::EndHOMode()
{
    qhAdventure::EndHOMode();
    if (GetStage() == kFirstSearch)
        GiveSearchReward(*this, "ch6valve", true, "ch6_MineHO1_finished", kFirstFinished);
    else if (GetStage() == kDynamiteSearch)
        GiveSearchReward(*this, "ch6dinamit", true, "ch6_MineHO2_finished", kDynamiteFinished);
    SetPendingScene("Mine");
}
