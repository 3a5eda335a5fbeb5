/*
 * Matches weapons to slots through the kSlots table, whose global flags are the lasting record;
 * Load copies them into m_placed and shows the weapons already set. A click looks for an open slot
 * with its zone and either hints at the missing weapon or places it. The last placement also sets
 * the stand's completion flag and its clue.
 */
#include "game/scenes/ch5/qhAdvCh5_BoardZoom.h"

#include "engine/scene/TransformNode.h"
#include "game/scenes/SceneScript.h"

using namespace script;

namespace {

constexpr int kStandClue = 3;
constexpr int kEmptyCursor = 1;

} // namespace

bool qhAdvCh5_BoardZoom::AllPlaced()
{
    for (const Slot& slot : kSlots)
        if (!GlobalSet(slot.flag))
            return false;
    return true;
}

void qhAdvCh5_BoardZoom::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    for (int i = 0; i < kSlotCount; ++i) {
        m_placed[i] = GlobalSet(kSlots[i].flag);
        Show(*this, kSlots[i].node, m_placed[i]);
        if (TransformNode* zone = FindNode(kSlots[i].zone))
            zone->SetTag(m_placed[i] ? 0 : kEmptyCursor);
    }
}

bool qhAdvCh5_BoardZoom::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    for (int i = 0; i < kSlotCount; ++i) {
        if (m_placed[i] || !Named(zone, kSlots[i].zone))
            continue;
        if (!held) {
            ShowMessage(kSlots[i].hint);
            NeedItem(kSlots[i].item);
            return true;
        }
        if (Named(held, kSlots[i].item)) {
            PlaceWeapon(i, zone);
            return true;
        }
    }
    // A wrong item on an open slot ends the loop without a match and gets here, as does a click on
    // a filled slot.
    if (held)
        return qhAdventure::OnZoneClick(zone, held);
    ShowRemark("$ID_CH5_Stand_completed", 2, true);
    return true;
}

void qhAdvCh5_BoardZoom::PlaceWeapon(int slot, TransformNode* zone)
{
    Unhighlight(*this, zone, true);
    m_placed[slot] = true;
    SetGlobal(kSlots[slot].flag, 1);
    ReleaseHeldItem(false);
    Sound("ch2_tryaxe");
    ShowAnimated(*this, kSlots[slot].node, "fadein", 0.2f);
    zone->SetTag(0);
    // The new slot is already marked, so the fifth weapon finds all flags true; after the fourth,
    // the open slot keeps the result false.
    bool all = true;
    for (bool placed : m_placed)
        all = all && placed;
    if (all) {
        SetGlobal("ch5_stand_complete", 1);
        ClueDoneUnseen(kStandClue);
    }
}
