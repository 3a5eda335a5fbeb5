/*
 * Runs the dial lock of the safe through m_safe and the fitting of its handle. Load fills the
 * dials from the global code and handle flag, OnZoneClick passes clicks to them or fits the
 * handle, and Update polls them until they report success, then moves to Seif1.
 */
#include "game/scenes/ch1/qhAdvCh1_SeifFront.h"

#include "engine/ui/PanelControl.h"
#include "engine/audio/SoundManager.h"
#include "engine/scene/TransformNode.h"
#include "game/adventure/qhDiary.h"
#include "game/adventure/qhInventory.h"
#include "game/flow/qhGameData.h"
#include "game/flow/qhGameManager.h"
#include "game/scenes/SceneScript.h"
#include "game/scenes/ch1/Ch1Ambience.h"

using namespace script;

namespace {

constexpr const char* kHandleParts[] = {"bg_BottomMultiply", "bg_BottomRuchka", "bg_BottomShadow"};

} // namespace

void qhAdvCh1_SeifFront::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    qhDiary::Instance()->Activate(4);
    // A negative stage means this block has not run yet; SetStage(0) closes it even when the paper
    // was already solved and no message was shown.
    if (GetStage() < 0) {
        if (!GlobalSet("ch1_PaperCracked_complete"))
            ShowMessage("$ID_CH1_Safe_First");
        SetStage(0);
    }
    m_safe.Load(*this, GlobalValue("ch1_Seif_number1"), GlobalValue("ch1_Seif_number2"),
                GlobalSet("ch1_handle_on"));
    for (const char* part : kHandleParts)
        Show(*this, part, m_safe.handleAttached);
    AddCh1Ambience(*this);
}

bool qhAdvCh1_SeifFront::Update(float dt)
{
    if (m_safe.Update(*this, dt)) {
        // Set before the scene change, since Seif1 reads this flag in its Load to decide whether
        // the safe opens.
        SetGlobal("ch1_seif_open", 1);
        qhGameManager::Instance()->StartAdventure("Seif1", GetChapter(), true);
        Sound("ch1_open_seif");
        return false;
    }
    return qhAdventure::Update(dt);
}

bool qhAdvCh1_SeifFront::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    const bool lower = Named(zone, "zone_down");
    if (!held) {
        if (lower && !m_safe.handleAttached) {
            qhInventory::Instance()->ShowNeededItem("ch1_Seif");
            ShowRemark("$ID_CH1_SAFE_HANDLE", 3, true);
            return true;
        }
        // Reached with empty hands, for any zone but a lower dial without its handle; the dials
        // get a null name when no zone was hit.
        if (m_safe.OnZoneClick(*this, zone ? zone->GetName() : nullptr, held))
            return true;
    } else if (lower && !m_safe.handleAttached && Named(held, "ch1_Seif")) {
        // Three things must agree: the global restores the handle on later loads,
        // m_safe.handleAttached lets clicks on zone_down through from now on, and the nodes make
        // it visible.
        SetGlobal("ch1_handle_on", 1);
        m_safe.handleAttached = true;
        for (const char* part : kHandleParts) {
            Show(*this, part, true);
            Animate(*this, part, "fadein", 0.2f);
        }
        ReleaseHeldItem(false);
        Sound("ch1_set_handle2");
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}
