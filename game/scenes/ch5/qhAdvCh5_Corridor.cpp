/*
 * Restores the corridor from global flags shared with other scenes and drives the cleaner by
 * stages: a talk sets 0, a complete stand sets 1, and the next activation hands over the key and
 * sets 2. The stand is filled in a zoom over this scene, so Resume rereads its flag and checks for
 * completion again. The office door first asks for the key, then opens when clicked with it.
 */
#include "game/scenes/ch5/qhAdvCh5_Corridor.h"

#include "engine/scene/TransformNode.h"
#include "game/adventure/qhInventory.h"
#include "game/flow/qhGameData.h"
#include "game/scenes/SceneScript.h"
#include "game/scenes/ch5/qhAdvCh5_BoardZoom.h"

using namespace script;

namespace {

constexpr int kOpenDoorCursor = 12;
constexpr const char* kKey = "ch5key";
constexpr const char* kRepeatDialogue = "dialog_ch5_2";

} // namespace

void qhAdvCh5_Corridor::HandOverKey()
{
    qhInventory* bar = qhInventory::Exists() ? qhInventory::Instance() : nullptr;
    // The locked door may have shown the key's place in the bar: an entry
    // that holds no key yet, which the key fills.
    const InventoryEntry* key = bar ? bar->FindEntry(kKey) : nullptr;
    // A key already held or used makes this do nothing, so the corridor and the bathroom can each
    // reach the handover without giving a second one.
    if (bar && !(key && key->IsComplete()) && !GlobalSet("ch5_door_opened"))
        GiveItem(kKey, false);
}

void qhAdvCh5_Corridor::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    m_maskPainted = GlobalSet("ch5_Mask_Painted");
    m_standComplete = GlobalSet("ch5_stand_complete");
    m_doorOpened = GlobalSet("ch5_door_opened");
    Show(*this, "bg_closeright", !m_doorOpened);
    if (TransformNode* door = FindNode("zone_goto_Office")) {
        if (m_doorOpened)
            door->SetTag(kOpenDoorCursor);
        door->SetVisible(m_doorOpened);
    }
    Show(*this, "bg_masck_crash", !m_maskPainted);
    Show(*this, "zone_gomg_MuseumCorridor", !m_maskPainted);
    RefreshWeapons();
    Show(*this, "bg_cleaner_big", GetStage() < 2);
    if (!m_maskPainted)
        HighlightAlways(*this, "zone_gomg_MuseumCorridor");
    // Set before the tests below, so the first search counts as done only by its finished flag,
    // while the second also counts as done when still locked. With the first finished and the
    // second locked, the storage door is hidden.
    SetGlobal("ch1_StorageHO1_unloked", 1);
    const bool firstDone = GlobalSet("ch1_StorageHO1_finished") || !GlobalSet("ch1_StorageHO1_unloked");
    const bool secondDone = GlobalSet("ch1_StorageHO2_finished") || !GlobalSet("ch1_StorageHO2_unloked");
    if (firstDone && secondDone)
        Show(*this, "zone_goto_Storage", false);
    else if (GlobalSet("ch1_StorageHO1_highlight"))
        StrongHighlight(*this, "zone_goto_Storage");
    PlainHighlight(*this, "zone_goto_Office", false);
    // Runs after the cleaner has been shown, because it may fade her out again.
    CheckStandComplete();
}

void qhAdvCh5_Corridor::CheckStandComplete()
{
    // Stage 1 keeps the talk from starting again on a later Load or Resume.
    if (GetStage() < 1 && m_standComplete) {
        SetStage(1);
        StartTutorial("dialog_ch5_3");
        Animate(*this, "bg_cleaner_big", "fadeout", 0.3f);
    }
}

void qhAdvCh5_Corridor::RefreshWeapons()
{
    Show(*this, "zone_gomini_Boardzoom", !m_standComplete);
    // The first pass fades in weapons that are placed but still hidden; the second sets each
    // node's visibility to its flag. In the other order the first pass would find no hidden weapon
    // left to fade in.
    for (const qhAdvCh5_BoardZoom::Slot& slot : qhAdvCh5_BoardZoom::kSlots) {
        TransformNode* node = FindNode(slot.node);
        if (node && GlobalSet(slot.flag) && !node->IsVisible(false))
            node->PlayAnimation("fadein", 0.5f);
    }
    for (const qhAdvCh5_BoardZoom::Slot& slot : qhAdvCh5_BoardZoom::kSlots)
        Show(*this, slot.node, GlobalSet(slot.flag));
}

void qhAdvCh5_Corridor::Activate()
{
    qhAdventure::Activate();
    if (GetStage() == 1) {
        SetStage(2);
        HandOverKey();
        ClueDone(1);
        ClueDone(2);
    } else {
        Animate(*this, "bg_cleaner_big", "fadeins", 0.3f);
    }
}

void qhAdvCh5_Corridor::Resume()
{
    qhAdventure::Resume();
    // The zoom may have completed the stand, so the member is updated before CheckStandComplete
    // reads it.
    m_standComplete = GlobalSet("ch5_stand_complete");
    CheckStandComplete();
    RefreshWeapons();
}

bool qhAdvCh5_Corridor::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (!held) {
        if (Named(zone, "zone_goto_Office") && !m_doorOpened) {
            Unhighlight(*this, zone, true);
            ShowRemark("$ID_CH5_Entrance_Door", 2, true);
            NeedItem(kKey);
            Sound("ch3_doorclose");
            return true;
        }
        if (Named(zone, "zone_cleaner") && GetStage() >= 1)
            return true;
        if (Named(zone, "zone_cleaner")) {
            // The dialogue starts only while its counter is negative. The counter is then set to
            // 1, so further clicks are consumed without a new talk.
            if (GetMessageCounter(kRepeatDialogue) < 0) {
                StartTutorial(kRepeatDialogue);
                SetStage(0);
                Animate(*this, "bg_cleaner_big", "fadeout", 0.3f);
            }
            SetMessageCounter(kRepeatDialogue, 1);
            return true;
        }
    } else if (Named(zone, "zone_goto_Office") && Named(held, kKey) && !m_doorOpened) {
        Unhighlight(*this, zone, true);
        m_doorOpened = true;
        SetGlobal("ch5_door_opened", 1);
        ReleaseHeldItem(false);
        Sound("ch4_key");
        Sound("ch4_door");
        Animate(*this, "bg_closeright", "fadeout", 0.5f);
        // Gives the zone the state that Load gives it when the door is already open.
        zone->SetVisible(true);
        zone->SetTag(kOpenDoorCursor);
        ClueDone(0);
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}
