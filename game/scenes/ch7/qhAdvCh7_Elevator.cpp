/*
 * Stages a fire that is put out in three steps and then gives way to the box. Load rebuilds the
 * picture from saved flags and, when the lamps minigame is finished, also schedules the end of the
 * chapter. Clicks on zone_fire go to UseOnFire with an item in hand and to ClickFire without one.
 * The bottle must come first, because it frees the extinguisher, which is then used twice. Each
 * step sets its member flag and saves it before the fade, so a reload matches what was done.
 */
#include "game/scenes/ch7/qhAdvCh7_Elevator.h"

#include "engine/scene/TransformNode.h"
#include "game/flow/qhGameManager.h"
#include "game/scenes/SceneScript.h"

using namespace script;

namespace {

constexpr int kFirstFireClue = 0;
constexpr int kElevatorClue = 2;
constexpr int kBoxClue = 3;
constexpr float kChapterEndBlock = 1.5f;
constexpr float kChapterEndDelay = 1.0f;
constexpr float kFireFade = 1.0f;
constexpr const char* kFireLoop = "ch7_fire";
constexpr const char* kExtinguisher = "item_ch7_fire_extinguisher";
constexpr const char* kLampPieces[] = {"item_ch7_lamp_index5_5", "item_ch7_lamp_index4_5"};

} // namespace

void qhAdvCh7_Elevator::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    ClueActivated(kElevatorClue);
    // Input is blocked for 1.5 s, both in the scene and game-wide, and the chapter ends after 1.0
    // s, so the player cannot act in between. The rest of Load still runs, as the scene stays in
    // view until then.
    if (GlobalSet("ch7_Lamps_finished")) {
        BlockInputFor(kChapterEndBlock);
        qhGameManager::Instance()->BlockInput(kChapterEndBlock);
        qhGameManager::Instance()->AddDelayedCall(kChapterEndDelay, 0,
                                                  Callback::Member<&qhAdvCh7_Elevator::OnChapterEnd>(this));
    }
    m_boxOpened = GlobalSet("ch7_Box_opened");
    m_fire1Off = GlobalSet("ch7_fire1_off");
    // Two different flags with similar names: the scene variable "m_fire2_off" records the first
    // use of the extinguisher and removes bg_fire2, while the global "ch7_fire2_off" records the
    // second use and removes bg_fire3.
    m_fire2Smothered = SceneSet("m_fire2_off");
    m_fire2Off = GlobalSet("ch7_fire2_off");
    m_lampsOn = GlobalSet("ch7_lamps_on");
    m_wireOn = GlobalSet("ch7_wire_on");
    if (GlobalSet("ch7_bottle2_finded"))
        Show(*this, "item_ch7_bottle_index2_5", false);

    Show(*this, "bg_close box", !m_boxOpened);
    Show(*this, "bg_fire1", !m_fire1Off);
    Show(*this, "bg_fire2", !m_fire2Smothered);
    Show(*this, "bg_fire3", !m_fire2Off);
    Show(*this, "zone_extinguisher", !m_fire1Off);
    Show(*this, "zone_corridor", m_fire2Smothered);

    if (!m_lampsOn)
        for (const char* piece : kLampPieces)
            Unhighlight(*this, piece, false);
    Unhighlight(*this, "item_ch7_bottle_index2_5", false);
    if (!m_lampsOn)
        for (const char* piece : kLampPieces)
            SetNodeTag(*this, piece, -1);
    // While the first fire burns the extinguisher's tag is -1, and zone_extinguisher answers
    // clicks with a remark. UseOnFire sets the tag to 1.
    if (!m_fire1Off) {
        SetNodeTag(*this, kExtinguisher, -1);
        Unhighlight(*this, kExtinguisher, false);
    }

    // The fire zone and the way to the box exclude each other: one is shown until the last fire is
    // out, the other from then on.
    Show(*this, "zone_fire", !m_fire2Off);
    Show(*this, "zone_goto_Box", m_fire2Off);
    if (m_fire2Off)
        PlainHighlight(*this, "zone_goto_Box", false);
    if (!m_fire2Off)
        PlayLoopSound(*this, kFireLoop, 0.7f);
}

void qhAdvCh7_Elevator::OnChapterEnd(CallbackArg)
{
    qhGameManager* manager = qhGameManager::Instance();
    // Lifts the game-wide block half a second before it would run out, ahead of the movie.
    manager->UnblockInput();
    manager->StartMovie("Main_talisman", 7, true, true);
    // Without player data there is no resume point to set, and the movie plays all the same.
    if (qhUnique* player = GetPlayerData())
        player->SetResumeScene("Cell", 6);
}

bool qhAdvCh7_Elevator::PickUpItem(TransformNode* item)
{
    // This global is what lets Load hide the bottle on later visits.
    if (Named(item, "item_ch7_bottle_index2_5"))
        SetGlobal("ch7_bottle2_finded", 1);
    if (Named(item, kExtinguisher))
        SetGlobal("ch7_fire_extinguisher_finded", 1);
    return qhAdventure::PickUpItem(item);
}

// Returns true only when the item changed a fire; otherwise OnZoneClick passes the click to the
// base class. In sequence, the bottle sets m_fire1Off, the first use of the extinguisher sets
// m_fire2Smothered, and the second sets m_fire2Off.
bool qhAdvCh7_Elevator::UseOnFire(TransformNode* zone, TransformNode* held)
{
    if (Named(held, "ch7_bottle") && !m_fire1Off) {
        m_fire1Off = true;
        SetGlobal("ch7_fire1_off", 1);
        Animate(*this, "bg_fire1", "fadeout", kFireFade);
        BlockInputFor(kFireFade);
        ReleaseHeldItem(false);
        SetNodeTag(*this, kExtinguisher, 1);
        Sound("ch7_fire_water");
        return true;
    }
    if (!Named(held, "ch7_fire_extinguisher"))
        return false;
    // The extinguisher is not released here, because the last fire needs it again. The block
    // covers the fade, so the second use has to wait for it.
    if (!m_fire2Smothered) {
        m_fire2Smothered = true;
        SetScene("m_fire2_off", 1);
        Animate(*this, "bg_fire2", "fadeout", kFireFade);
        BlockInputFor(kFireFade);
        Sound("ch7_fire_extinguisher");
        return true;
    }
    if (m_fire2Off)
        return false;
    m_fire2Off = true;
    SetGlobal("ch7_fire2_off", 1);
    Animate(*this, "bg_fire3", "fadeout", kFireFade);
    BlockInputFor(kFireFade);
    // Now the item has done its work and is let go. The zone, the loop sound and the clues change
    // along with it, giving the same state that Load builds from m_fire2Off.
    ReleaseHeldItem(false);
    zone->SetVisible(false);
    Sound("ch7_fire_extinguisher");
    StopLoopSound(*this, kFireLoop);
    Show(*this, "zone_goto_Box", true);
    PlainHighlight(*this, "zone_goto_Box", false);
    ClueDone(kFirstFireClue);
    ClueDone(kElevatorClue);
    ClueActivated(kBoxClue);
    return true;
}

// Names the item needed for the current step. With only the last fire left it returns false, and
// the base class gets the click.
bool qhAdvCh7_Elevator::ClickFire()
{
    if (!m_fire1Off) {
        NeedItem("ch7_bottle_index2_5");
        ShowRemark("$ID_CH7_Elevator_Fire1", 2, true);
        return true;
    }
    if (!m_fire2Smothered) {
        NeedItem("ch7_fire_extinguisher");
        ShowRemark("$ID_CH7_Elevator_Fire2", 2, true);
        return true;
    }
    return false;
}

bool qhAdvCh7_Elevator::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (Named(zone, "zone_fire")) {
        if (held ? UseOnFire(zone, held) : ClickFire())
            return true;
    } else if (!held) {
        if (Named(zone, "zone_corridor")) {
            ShowRemark(m_fire2Off ? "$ID_CH7_Elevator_Corridor" : "$ID_CH7_Elevator_Fire2", 2, true);
            return true;
        }
        if (Named(zone, "zone_extinguisher") && !m_fire1Off) {
            ShowRemark("$ID_CH7_Elevator_Extinguisher", 3, true);
            return true;
        }
        if (Named(zone, "zone_lift")) {
            ShowRemark(m_fire2Off ? "$ID_CH7_Elevator_Lift" : "$ID_CH7_Elevator_LiftFire", 2, true);
            return true;
        }
        // Only the highlight is dropped here; the click itself continues to the base class.
        if (Named(zone, "zone_goto_Box") && m_fire2Off)
            Unhighlight(*this, zone);
    }
    return qhAdventure::OnZoneClick(zone, held);
}
