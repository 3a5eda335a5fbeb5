/*
 * Carries the front door from locked to open. m_keyUsed, restored from the scene variable
 * m_key_on, decides what a click on zone_door does: the key sets it, and a later click with empty
 * hands opens the door and leaves for Entrance after a delay. Picking up or holding an item also
 * signals the tutorial.
 */
#include "game/scenes/ch1/qhAdvCh1_StairsDoor.h"

#include "engine/app/Application.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/SignalManager.h"
#include "engine/scene/TransformNode.h"
#include "engine/ui/PanelControl.h"
#include "engine/ui/PanelManager.h"
#include "game/flow/qhGameData.h"
#include "game/flow/qhGameManager.h"
#include "game/scenes/SceneScript.h"
#include "game/scenes/ch1/Ch1Ambience.h"
#include "platform/Rand.h"

using namespace script;

namespace {

constexpr int kTutorialClick = 1;

void SendTutorialClick()
{
    if (SignalManager::Exists())
        if (Signal* signal = GetSignal(SignalTutorialEvent))
            signal->EmitObject(ToCallbackArg(kTutorialClick));
}

} // namespace

void qhAdvCh1_StairsDoor::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    m_keyUsed = SceneSet("m_key_on");
    // A difficulty of -1 counts as not chosen yet: the game pauses and the Difficulty panel comes
    // up, while the rest of Load still runs.
    if (qhGameManager::Instance()->GetDifficulty() == -1) {
        SetGlobalPause(true);
        PanelManager::Instance()->AddPanel("Difficulty", nullptr);
    }
    // The safe's code, two different digits, drawn anew on every load.
    const int first = platform::Rand() % 9 + 1;
    // A digit is a remainder from 0 to 8 plus 1: a draw of 17 gives 17 % 9 + 1 = 9. If both come
    // out as 9, only the second is drawn again until it differs.
    int second = platform::Rand() % 9 + 1;
    while (second == first)
        second = platform::Rand() % 9 + 1;
    // SeifFront takes its code from these globals when it loads, so each load of this scene
    // replaces the code it will use.
    SetGlobal("ch1_Seif_number1", first);
    SetGlobal("ch1_Seif_number2", second);
    if (!m_keyUsed)
        Highlight(*this, "zone_lock", HighlightLevel::Plain, {.forced = true});
    Show(*this, "bg_open", false);
    AddCh1Ambience(*this);
}

void qhAdvCh1_StairsDoor::RefreshHighlights()
{
    qhAdventure::RefreshHighlights();
    // Read before bFirstTime is written below; the other way round the test would never hold.
    // Difficulty 2 skips the tutorial but still uses up the first visit.
    const bool firstVisit = SceneValue("bFirstTime") < 0;
    SetScene("bFirstTime", 1);
    if (firstVisit && qhGameManager::Instance()->GetDifficulty() != 2)
        ShowTutorial("Tutorial1");
}

bool qhAdvCh1_StairsDoor::PickUpItem(TransformNode* item)
{
    SendTutorialClick();
    return qhAdventure::PickUpItem(item);
}

bool qhAdvCh1_StairsDoor::HoldItem(TransformNode* node, bool)
{
    SendTutorialClick();
    return qhAdventure::HoldItem(node, false);
}

bool qhAdvCh1_StairsDoor::ReleaseHeldItem(bool backToBar)
{
    // Refused without calling the base, so the item stays held; a release with false, as after the
    // key is used, goes through.
    if (backToBar)
        return false;
    return qhAdventure::ReleaseHeldItem(false);
}

bool qhAdvCh1_StairsDoor::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (!held && Named(zone, "zone_bell")) {
        ShowRemark("$ID_CH1_DOOR_BELL", 2, true);
        return true;
    }
    if (!held && Named(zone, "zone_door")) {
        if (m_keyUsed) {
            // The 1.2 s block runs past the 1.0 s call to GoToEntrance, so a second click can't
            // queue another one.
            BlockInputFor(1.2f);
            Show(*this, "bg_open", true);
            Animate(*this, "bg_open", "fadein", 0.5f);
            Animate(*this, "bg_close", "fadeout", 0.5f);
            qhGameManager::Instance()->AddDelayedCall(
                1.0f, 0, Callback::Member<&qhAdvCh1_StairsDoor::GoToEntrance>(this));
            Sound("ch1_key2");
        } else {
            ShowRemark("$ID_CH1_DOOR_DOOR", 2, true);
        }
        Unhighlight(*this, "zone_lock", true);
        Unhighlight(*this, "zone_Handle", false);
        return true;
    }
    // Using the key does not open the door yet: it is recorded in the member for this visit and in
    // m_key_on for later loads, and the next empty-handed click opens it.
    if (Named(held, "ch1_Housekey") && Named(zone, "zone_door") && !m_keyUsed) {
        Unhighlight(*this, "zone_lock", false);
        m_keyUsed = true;
        SetScene("m_key_on", 1);
        ReleaseHeldItem(false);
        Highlight(*this, "zone_Handle", HighlightLevel::Plain);
        Sound("ch1_key2");
        zone->SetTag(3);
        DropTutorials();
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}

void qhAdvCh1_StairsDoor::GoToEntrance(CallbackArg)
{
    qhGameManager::Instance()->StartAdventure("Entrance", GetChapter(), true);
}
