/*
 * Runs two searches one after the other, with the stage deciding on each load which one to
 * prepare, resume or leave alone. Load picks the objects once per search and then moves the stage,
 * so a return visit does not pick again. EndHOMode pays the reward that belongs to the current
 * stage and leads back to the entrance.
 */
#include "game/scenes/ch7/qhAdvCh7_TableHO.h"

#include "game/scenes/SceneScript.h"

using namespace script;

namespace {

constexpr int kFirstSetUp = 0;
constexpr int kFirstDone = 1;
constexpr int kSecondSetUp = 2;
constexpr int kBothDone = 3;
constexpr int kObjectCount = 20;

} // namespace

void qhAdvCh7_TableHO::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    const bool firstOpen = GlobalSet("ch7_TableHO1_unloked");
    if (GlobalSet("ch7_TableHO2_unloked") && GetStage() == kFirstDone) {
        RegisterObject(*this, "scissors");
        PickRandomObjects(kObjectCount, 0);
        SetStage(kSecondSetUp);
    }
    if (GetStage() == kSecondSetUp) {
        StartHOMode("label_ho2_*");
    } else if (GetStage() != kFirstSetUp && GetStage() != kFirstDone && GetStage() != kBothDone) {
        // A stage outside 0 to 3 means that neither search has been prepared yet.
        RegisterObject(*this, "key");
        // The scissors wait for the second search.
        ExcludeGroup("scissors");
        PickRandomObjects(kObjectCount, 0);
        SetStage(kFirstSetUp);
    }
    // The first search may be prepared on a visit before it is unlocked; it then starts on a later
    // one.
    if (firstOpen && GetStage() == kFirstSetUp)
        StartHOMode("label_ho1_*");
    if (!GlobalSet("ch7_fire2_off"))
        PlayLoopSound(*this, "ch7_fire", 0.3f);
}

void qhAdvCh7_TableHO::EndHOMode()
{
    qhAdventure::EndHOMode();
    if (GetStage() == kFirstSetUp)
        GiveSearchReward(*this, "ch7_key", true, "ch7_TableHO1_finished", kFirstDone);
    if (GetStage() == kSecondSetUp)
        GiveSearchReward(*this, "ch7_scissors", true, "ch7_TableHO2_finished", kBothDone);
    SetPendingScene("Entrance");
}
