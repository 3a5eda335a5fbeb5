/*
 * Runs the painted wall: empty-handed clicks name the parts still needed, and the finished "3in1"
 * ends the chapter. That end goes from OnZoneClick to Resume, which sets a delayed call to
 * OnChapterEnd.
 */
#include "game/scenes/ch2/qhAdvCh2_Portrait_zoom2.h"

#include "game/adventure/qhInventory.h"
#include "game/flow/qhGameManager.h"
#include "game/scenes/SceneScript.h"

using namespace script;

namespace {

const char* const kWrongParts[] = {"miska_full", "miska", "Gloves", "mochalka"};

} // namespace

void qhAdvCh2_Portrait_zoom2::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    SetGlobal("ch2_painting_explored", 1);
}

void qhAdvCh2_Portrait_zoom2::Resume()
{
    // The block of 1.5 outlasts the delay of 1.0, so no click gets in before the chapter end runs.
    BlockInputFor(1.5f);
    qhGameManager::Instance()->AddDelayedCall(1.0f, 0, &qhAdvCh2_Portrait_zoom2::OnChapterEnd);
}

void qhAdvCh2_Portrait_zoom2::OnChapterEnd(CallbackArg)
{
    if (qhInventory::Exists())
        qhInventory::Instance()->Clear();
    qhUnique* player = GetPlayerData();
    if (player)
        player->Reset();
    qhGameManager::Instance()->StartMovie("Main_White_Paint", 2, true, true);
    // Set after Reset, so that clearing the player data cannot undo the resume point.
    if (player)
        player->SetResumeScene("Corridor", 4);
}

bool qhAdvCh2_Portrait_zoom2::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    const bool wall = Named(zone, "zone_wall");
    if (!held) {
        if (!wall)
            return qhAdventure::OnZoneClick(zone, held);
        ClueActivated(9);
        ClueActivated(10);
        if (!InBar("3in1"))
            for (const char* part : {"Gloves", "miska_full", "mochalka"})
                NeedItem(part);
        // The window hint is for fetching the full bowl, so it is not set here once the bowl or
        // the finished "3in1" is in the bar.
        if (!InBar("miska_full") && !InBar("3in1"))
            SetGlobal("ch2_highlight_window", 1);
        ShowRemark("$ID_CH2_Wall_Painting", 3, true);
        return true;
    }
    // Reached with an item in hand, and done for whatever zone was clicked, before the wall is
    // tested.
    ClueActivated(9);
    ClueActivated(10);
    SetGlobal("ch2_highlight_window", 1);
    if (wall && Named(held, "3in1")) {
        ReleaseHeldItem(false);
        ResetCursor();
        Resume();
        Sound("ch2_clear");
        return true;
    }
    // A single part gets a message and stays in hand. Items not in the list go to the base class.
    if (wall)
        for (const char* part : kWrongParts)
            if (Named(held, part)) {
                ShowMessage("$ID_CH2_Wall_Wrong");
                return true;
            }
    return qhAdventure::OnZoneClick(zone, held);
}
