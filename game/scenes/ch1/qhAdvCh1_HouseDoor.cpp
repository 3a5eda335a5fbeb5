/*
 * Runs a door that needs a key and a handle, put on in either order and saved separately.
 * OnZoneClick places the items or, with an empty hand, names what is missing. Clicking the mounted
 * handle plays its turning animation, and OnHandleTurned at its end either starts "Room1" or,
 * without the key, turns the handle back.
 */
#include "game/scenes/ch1/qhAdvCh1_HouseDoor.h"

#include "engine/audio/SoundManager.h"
#include "engine/scene/Model.h"
#include "engine/ui/PanelControl.h"
#include "game/adventure/qhDiary.h"
#include "game/adventure/qhInventory.h"
#include "game/flow/qhGameData.h"
#include "game/flow/qhGameManager.h"
#include "game/scenes/SceneScript.h"
#include "game/scenes/ch1/Ch1Ambience.h"

using namespace script;

Model* qhAdvCh1_HouseDoor::Handle() const { return FindNode("bg_handle"); }

void qhAdvCh1_HouseDoor::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    qhDiary::Instance()->Activate(2);
    qhDiary::Instance()->Activate(3);
    m_keyIn = SceneSet("m_key_on");
    m_handleOn = SceneSet("m_handle_on");
    if (Model* handle = Handle()) {
        handle->SetVisible(m_handleOn);
        // The handle is held still on loading; only a click on the spindle sets it turning.
        handle->SetSpriteAnimFlags(true, false);
        handle->SetSpriteAnimsRunning(false);
    }
    Show(*this, "bg_key_1", m_keyIn);
    Show(*this, "bg_key_0", false);
    AddCh1Ambience(*this);
}

bool qhAdvCh1_HouseDoor::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    const bool lock = Named(zone, "zone_lock");
    const bool spindle = Named(zone, "zone_handle");
    if (!held) {
        // The key is asked for before the handle, so with both missing the lock zone mentions only
        // the key.
        if (lock && !m_keyIn) {
            qhInventory::Instance()->ShowNeededItem("ch1_OfficeKey");
            ShowRemark("$ID_CH1_HOUSEDOOR_KEYHOLE", 2, true);
            Sound("ch1_door_dis");
            return true;
        }
        if (lock && !m_handleOn) {
            ShowRemark("$ID_CH1_HOUSEDOOR_NEEDHANDLE", 2, true);
            Sound("ch1_door_dis");
            return true;
        }
        // With both in place the lock has nothing more to say; the click is used up, and the door
        // opens through the handle.
        if (lock)
            return true;
        // The key is not checked here: the handle turns without it, and OnHandleTurned decides the
        // outcome.
        if (spindle && m_handleOn) {
            if (Model* handle = Handle()) {
                // A failed attempt leaves the animation reversed, so the forward direction is set
                // again before each turn.
                handle->SetSpriteAnimsReversed(false);
                handle->StartSpriteAnims(0.0f, true);
                std::vector<Callback*> ends = handle->CollectSpriteCallbacks();
                // The list holds pointers to the callbacks, so writing through the first one hooks
                // the end of the turn. An empty list must be skipped, as front() on it is
                // undefined.
                if (!ends.empty())
                    *ends.front() = Callback::Member<&qhAdvCh1_HouseDoor::OnHandleTurned>(this);
            }
            Sound("ch1_handle");
            return true;
        }
        if (spindle) {
            qhInventory::Instance()->ShowNeededItem("ch1_Handle");
            ShowRemark("$ID_CH1_HOUSEDOOR_HANDLE", 2, true);
            Sound("ch1_door_dis");
            return true;
        }
    } else if (lock && !m_keyIn && Named(held, "ch1_OfficeKey")) {
        // The saved flag and the member change together: the first restores the key on the next
        // Load, the second serves the clicks of this visit.
        SetScene("m_key_on", 1);
        m_keyIn = true;
        Show(*this, "bg_key_0", true);
        Animate(*this, "bg_key_0", "hide", 0.5f);
        Animate(*this, "bg_key_1", "show", 0.5f);
        ReleaseHeldItem(false);
        Sound("ch1_key2");
    } else if (spindle && !m_handleOn && Named(held, "ch1_Handle")) {
        SetScene("m_handle_on", 1);
        m_handleOn = true;
        Show(*this, "bg_handle", true);
        ReleaseHeldItem(false);
        Sound("ch1_set_handle");
    }
    // Reached after an item has been placed too, when the hand is already empty, as well as for a
    // wrong item or another zone.
    return qhAdventure::OnZoneClick(zone, held);
}

void qhAdvCh1_HouseDoor::OnHandleTurned(CallbackArg)
{
    // The handle must be on for this to run, so the key is all that remains to be checked.
    if (m_keyIn) {
        SetGlobal("ch1_office_opened", 1);
        qhGameManager::Instance()->StartAdventure("Room1", GetChapter(), true);
        Sound("ch1_door3");
        qhDiary::Instance()->Deactivate(2, true);
        return;
    }
    ShowRemark("$ID_CH1_HOUSEDOOR_NEEDKEY", 2, true);
    if (Model* handle = Handle()) {
        // Plays the same turn backwards, which returns the handle to its resting place.
        handle->SetSpriteAnimsReversed(true);
        handle->StartSpriteAnims(0.0f, true);
        // The handle springs back without calling this again.
        handle->SetAnimationEndCallback(nullptr);
    }
    Sound("ch1_handle_back");
}
