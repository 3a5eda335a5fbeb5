/*
 * Plays the last step of the story and marks the game complete. Load records the visit, which the
 * entrance hall reads, and hides the dynamite; using "ch6dinamit" on the stalactite shows it,
 * blocks input and schedules OnGameEnd. Other clicks give a remark or go to the base class.
 */
#include "game/scenes/ch6/qhAdvCh3_Temple.h"

#include "game/flow/qhGameManager.h"
#include "game/scenes/SceneScript.h"

using namespace script;

namespace {

// The block outlasts the 1.0 s delay by half a second; OnGameEnd lifts the game's part of it
// early.
constexpr float kEndBlockTime = 1.5f;
constexpr float kEndDelay = 1.0f;

} // namespace

void qhAdvCh3_Temple::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    RandomizeOverlayPhases(*this);
    SetGlobal("ch6_TempleVisited", 1);
    Show(*this, "bg_tnt", false);
}

bool qhAdvCh3_Temple::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (Named(zone, "zone_stalactite")) {
        if (Named(held, "ch6dinamit")) {
            ReleaseHeldItem(false);
            ShowAnimated(*this, "bg_tnt", "fadeins", 0.5f);
            qhGameManager* game = qhGameManager::Instance();
            game->BlockInput(kEndBlockTime);
            BlockInputFor(kEndBlockTime);
            game->AddDelayedCall(kEndDelay, 0, Callback::Member<&qhAdvCh3_Temple::OnGameEnd>(this));
            return true;
        }
        // An empty hand gets the remark and the item request; any other held item falls through to
        // the base class.
        if (!held) {
            ShowRemark("$ID_CH6_Balk_Stalaktite", 3, true);
            NeedItem("ch6dinamit");
            return true;
        }
    }
    if (!held && Named(zone, "zone_vampires")) {
        ShowRemark("$ID_CH6_Balk_Vamp", 2, true);
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}

void qhAdvCh3_Temple::OnGameEnd(CallbackArg)
{
    qhGameManager::Instance()->UnblockInput();
    qhGameManager::Instance()->StartMovie("Main_Temple_destruction", GetChapter(), true, true);
    SetGlobal("GameComplete", 1);
}
