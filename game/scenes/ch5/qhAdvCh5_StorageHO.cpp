/*
 * Runs two hidden object searches in one room, kept apart by the stage: 0 and 2 are searches under
 * way, 1 and 3 finished ones. Load picks the objects, starts the search mode and locks the horse
 * until its knight is placed and the idol until the stone is moved. OnHOObjectActivated reveals
 * the zones for these steps, OnZoneClick solves and saves them, and EndHOMode gives the rewards
 * and leads back to the corridor.
 */
#include "game/scenes/ch5/qhAdvCh5_StorageHO.h"

#include "engine/scene/TransformNode.h"
#include "game/scenes/SceneScript.h"

using namespace script;

namespace {

// Stages of the two searches.
constexpr int kFirstSearch = 0;
constexpr int kFirstDone = 1;
constexpr int kSecondSearch = 2;
constexpr int kSecondDone = 3;

constexpr float kStoneX = 362.0f;
constexpr float kStoneY = 58.0f;

} // namespace

void qhAdvCh5_StorageHO::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    const bool firstUnlocked = GlobalSet("ch1_StorageHO1_unloked");
    const bool secondUnlocked = GlobalSet("ch1_StorageHO2_unloked");
    m_knightPlaced = SceneSet("m_knight_on");
    m_stoneOpened = SceneSet("m_stone_opened");
    if (!m_knightPlaced)
        Show(*this, "cavalierhorse", false);
    if (m_stoneOpened)
        if (TransformNode* stone = FindNode("bg_stone"))
            stone->SetPosition({kStoneX, kStoneY});
    for (const char* zone : {"zone_horse", "zone_knight", "zone_stone"})
        Show(*this, zone, false);

    // Prepares the second search once, after the office has unlocked it: stage 1 becomes 2, and
    // the next test starts the search in the same load. A later load at stage 2 keeps the earlier
    // pick.
    if (GetStage() == kFirstDone && secondUnlocked) {
        RegisterObject(*this, "light bulbs_1");
        PickRandomObjects(1, 0);
        SetStage(kSecondSearch);
    }
    if (GetStage() == kSecondSearch) {
        StartHOMode("label_ho2_*");
        ShowRemark("$ID_CH5_StorageHO_SHint", 1, false);
    } else if (GetStage() != kFirstSearch && GetStage() != kFirstDone && GetStage() != kSecondDone) {
        // A stage outside 0 to 3, such as -1, means nothing is prepared yet. The bulbs are left
        // out because the second search looks for them.
        for (const char* object : {"cavalierhorse", "spear", "idol"})
            RegisterObject(*this, object);
        ExcludeGroup("light bulbs");
        PickRandomObjects(20, 0);
        SetStage(kFirstSearch);
    }
    // Tested after the setup above, so a fresh, unlocked first search starts at once. The locks
    // are applied on each such load for the steps still unsolved.
    if (firstUnlocked && GetStage() == kFirstSearch) {
        StartHOMode("label_ho1_*");
        if (!m_knightPlaced)
            LockGroup(FindNode("cavalierhorse"), true, "bg_cavalier", "bg_horse");
        if (!m_stoneOpened)
            LockGroup(FindNode("idol"), true, "zone_stone", nullptr);
    }
}

void qhAdvCh5_StorageHO::OnHOObjectActivated(TransformNode* object)
{
    if (!m_knightPlaced && Named(object, "cavalierhorse")) {
        Show(*this, "zone_knight", true);
        Show(*this, "zone_horse", true);
        // OnZoneClick requires this flag, so the knight can't be taken before the horse object has
        // been activated; m_stoneZoneShown does the same for the stone.
        m_horseZonesShown = true;
    }
    if (!m_stoneOpened && Named(object, "idol")) {
        Show(*this, "zone_stone", true);
        m_stoneZoneShown = true;
    }
}

void qhAdvCh5_StorageHO::UpdateHOLabel(int group)
{
    // The second search is for light bulbs alone, so its label shows a count instead of the base
    // class's text.
    if (GetStage() == kSecondSearch)
        ShowCountLabel(group, "ID_CH3_Storage_lampo4ka");
    else
        qhAdventure::UpdateHOLabel(group);
}

bool qhAdvCh5_StorageHO::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    const bool knightWaits = !m_knightPlaced && m_horseZonesShown;
    if (!held) {
        if (Named(zone, "zone_knight") && knightWaits) {
            HoldItem(FindNode("bg_cavalier"), false);
            return true;
        }
        if (Named(zone, "zone_stone") && !m_stoneOpened && m_stoneZoneShown) {
            m_stoneOpened = true;
            SetScene("m_stone_opened", 1);
            // Slides to the point where Load places the stone directly on later visits.
            if (TransformNode* stone = FindNode("bg_stone"))
                stone->MoveToTime({kStoneX, kStoneY}, 1.0f);
            SetGroupLocked(FindNode("idol"), false);
            zone->SetVisible(false);
            Sound("ch5_plita");
            return true;
        }
        if (Named(zone, "zone_horse") && knightWaits) {
            ShowMessage("$ID_CH5_Storage_horse_click");
            return true;
        }
    } else if (Named(zone, "zone_horse") && Named(held, "bg_cavalier")) {
        m_knightPlaced = true;
        SetScene("m_knight_on", 1);
        // The joined horse and knight are the object to find: it was locked and hidden until now,
        // and it takes the place of the bare bg_horse.
        SetGroupLocked(FindNode("cavalierhorse"), false);
        ReleaseHeldItem(false);
        Show(*this, "cavalierhorse", true);
        Show(*this, "bg_horse", false);
        Sound("ch3_mg_take");
        Show(*this, "zone_horse", false);
        Show(*this, "zone_knight", false);
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}

void qhAdvCh5_StorageHO::EndHOMode()
{
    qhAdventure::EndHOMode();
    // The first search hands its finished flag and next stage to GiveSearchReward; the second
    // gives four lamps, one for each socket in the office, and sets both itself. The corridor
    // reads the finished flags to hide the storage door.
    if (GetStage() == kFirstSearch) {
        GiveSearchReward(*this, "ch5spear", true, "ch1_StorageHO1_finished", kFirstDone);
    } else if (GetStage() == kSecondSearch) {
        for (const char* lamp : {"ch5lamp1", "ch5lamp2", "ch5lamp3", "ch5lamp4"})
            GiveItem(lamp, false);
        SetGlobal("ch1_StorageHO2_finished", 1);
        SetStage(kSecondDone);
    }
    SetPendingScene("Corridor");
}
