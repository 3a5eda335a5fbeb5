/*
 * Opens the cell door with the key and carries the story on from there. The click starts the
 * door's fade, the end of the fade calls OnDoorOpened, which starts the dialogue, and Activate
 * then moves the player to VampireGuard. Load also offers the table, whose zone serves two
 * searches in turn.
 */
#include "game/scenes/ch6/qhAdvCh6_Prison.h"

#include "engine/scene/Animator.h"
#include "engine/scene/TransformNode.h"
#include "game/flow/qhGameManager.h"
#include "game/scenes/SceneScript.h"

using namespace script;

void qhAdvCh6_Prison::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    RandomizeOverlayPhases(*this);
    m_doorOpen = SceneSet("m_camera_open");
    Show(*this, "bg_door2", m_doorOpen);
    SetGlobal("ch6_TableHO1_unloked", 1);
    if (GlobalSet("ch6_TableHO1_finished")) {
        // The second search is unlocked by the first fire in the laboratory. Until then, and again
        // once it is finished, the table's zone is hidden.
        if (GlobalSet("ch6_TableHO2_unloked") && !GlobalSet("ch6_TableHO2_finished"))
            StrongHighlight(*this, "zone_goto_TableHO");
        else
            Show(*this, "zone_goto_TableHO", false);
    } else if (GlobalSet("ch6_TableHO1_unloked")) {
        StrongHighlight(*this, "zone_goto_TableHO");
    }
}

void qhAdvCh6_Prison::Activate()
{
    // The move is not tied to the door or to a particular dialogue: whatever activates this scene
    // leads to VampireGuard, so a further dialogue added here would end there too.
    qhAdventure::Activate();
    qhGameManager::Instance()->StartAdventure("VampireGuard", GetChapter(), true);
}

void qhAdvCh6_Prison::OnDoorOpened(TransformNode*) { StartTutorial("dialog_ch6_0"); }

bool qhAdvCh6_Prison::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (Named(zone, "zone_camera")) {
        // Kept as it always was: no item of the game carries this name.
        if (Named(held, "ch6_fakel")) {
            ShowRemark("$ID_CH6_Cell2_LockFakel", 2, true);
            return true;
        }
        // The door counts as open and is saved at once, but the dialogue hangs on the fade's end
        // callback. If bg_door2 is not found or gives no animator, OnDoorOpened is not called.
        if (Named(held, "ch6key") && !m_doorOpen) {
            m_doorOpen = true;
            SetScene("m_camera_open", 1);
            SetGlobal("ch6_Blood_Translated", 0);
            // The door dies with the scene, so its end never outlives it.
            if (TransformNode* door = FindNode("bg_door2"))
                if (Animator* fade = door->PlayAnimation("fadeout", 0.5f))
                    fade->SetEndCallback(Callback::Member<&qhAdvCh6_Prison::OnDoorOpened>(this));
            zone->SetVisible(false);
            ReleaseHeldItem(false);
            return true;
        }
        // Only an empty hand gets the remark; any other item falls through to the base class.
        if (!held) {
            ShowRemark("$ID_CH6_Prison_Door", 2, true);
            return true;
        }
    }
    return qhAdventure::OnZoneClick(zone, held);
}
