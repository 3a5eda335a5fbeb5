/*
 * Sets up the hall from the lock-box globals each time it loads. While the puzzle is unfinished
 * the boards stay up and the corridor zone is hidden; the first Load after it is finished drops
 * the boards and saves "m_door_opened", and later ones simply hide them. The zones for the
 * wardrobe and the lock box are shown or hidden by their own globals.
 */
#include "game/scenes/ch1/qhAdvCh1_Entrance.h"

#include "engine/audio/SoundManager.h"
#include "engine/scene/TransformNode.h"
#include "engine/ui/PanelControl.h"
#include "game/adventure/qhDiary.h"
#include "game/flow/qhGameData.h"
#include "game/flow/qhGameManager.h"
#include "game/scenes/SceneScript.h"
#include "game/scenes/ch1/Ch1Ambience.h"

using namespace script;

namespace {

constexpr int kBoardsClue = 0;
constexpr float kBoardFallTime = 3.0f;

void MoveNode(qhAdventure& scene, const char* name, const math::vector2& target, float time)
{
    // A node that is not in the scene is skipped.
    if (TransformNode* node = scene.FindNode(name))
        node->MoveToTime(target, time);
}

} // namespace

void qhAdvCh1_Entrance::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    SetGlobal("ch1_GarderobHO1_unloked", 1);
    qhDiary::Instance()->Activate(kBoardsClue);
    // Stage -1 stands for a hall where the tutorial has not been shown. Moving to stage 0 keeps it
    // from showing again; on difficulty 2 it is skipped and the stage is left alone.
    if (GetStage() == -1 && qhGameManager::Instance()->GetDifficulty() != 2) {
        SetStage(0);
        ShowTutorial("Tutorial3");
    }

    const bool lockBoxFinished = GlobalSet("ch1_LockBox_finished");
    m_doorOpened = SceneSet("m_door_opened");
    if (lockBoxFinished && !m_doorOpened) {
        // The boards fall once, on the first visit after the puzzle.
        m_doorOpened = true;
        // Saved before the fall has ended, so leaving early does not replay it on the next visit.
        SetScene("m_door_opened", 1);
        MoveNode(*this, "bg_boardA", {325.0f, 220.0f}, kBoardFallTime);
        MoveNode(*this, "bg_boardB", {640.0f, 326.0f}, kBoardFallTime);
        // Input is blocked for as long as the boards move, so both use the same constant.
        BlockInputFor(kBoardFallTime);
        Sound("ch1_entrance");
        qhDiary::Instance()->Deactivate(kBoardsClue, true);
    } else {
        Show(*this, "bg_boardA", !m_doorOpened);
        Show(*this, "bg_boardB", !m_doorOpened);
    }
    // Read after the branch above, which may have just set the flag, so the corridor opens on the
    // same visit as the fall.
    Show(*this, "zone_goto_Corridor", m_doorOpened);

    const bool lockBoxOpened = GlobalSet("ch1_LockBox_opened");
    // The lock box stays reachable when it is opened but its puzzle is not finished; only both
    // together remove the zone.
    Show(*this, "zone_goto_LockBox", !(lockBoxOpened && lockBoxFinished));
    Show(*this, "bg_boxclose", !lockBoxOpened);

    if (!GlobalSet("ch1_GarderobHO1_finished") && GlobalSet("ch1_GarderobHO1_unloked"))
        Highlight(*this, "zone_goto_GarderobHO", HighlightLevel::Strong, {.forced = true});
    else
        Show(*this, "zone_goto_GarderobHO", false);
    if (!lockBoxFinished)
        Highlight(*this, "zone_goto_LockBox", HighlightLevel::Plain);
    Highlight(*this, "zone_goto_Corridor", HighlightLevel::Plain, {.unlessUsed = true});
    AddCh1Ambience(*this);
}

bool qhAdvCh1_Entrance::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    // Remarks are for an empty hand; with an item held the click goes straight to the base class.
    if (!held) {
        if (Named(zone, "zone_floor")) {
            ShowMessage("$ID_CH1_ENTRANCE_FLOOR");
            return true;
        }
        if (Named(zone, "zone_cobweb")) {
            ShowRemark("$ID_CH1_ENTRANCE_COBWEB", 2, true);
            return true;
        }
        if (Named(zone, "zone_goto_Corridor") && !m_doorOpened) {
            Unhighlight(*this, zone, true);
            ShowRemark("$ID_CH1_ENTRANCE_DOOR", 2, true);
            return true;
        }
    }
    return qhAdventure::OnZoneClick(zone, held);
}
