/*
 * Runs the locker room, its storage door and the handing over of the camera. The code itself is
 * entered in the zoom, which reports back through the global "ch3_code_solved". Resume reads that
 * flag, opens the locker door with an animation, and GiveCamera adds the camera when the animation
 * ends.
 */
#include "game/scenes/ch3/qhAdvCh3_Lockers.h"

#include "engine/scene/TransformNode.h"
#include "game/flow/qhGameData.h"
#include "game/scenes/SceneScript.h"

using namespace script;

void qhAdvCh3_Lockers::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    m_codeHint = GlobalSet("ch3_unlock_code");
    m_codeSolved = GlobalSet("ch3_code_solved");
    Show(*this, "bg_open_door", m_codeSolved);
    if (!m_codeSolved && m_codeHint)
        if (TransformNode* zoom = FindNode("zone_gomini_LockersZoom"))
            Highlight(*this, zoom, HighlightLevel::Plain, {.unlessUsed = true});
    // Visiting the second corridor switches the check from the first storage search to the second,
    // so a door hidden after the first search is available again until the second is finished.
    const bool searchDone =
        GlobalSet(GlobalSet("ch3_koridor2_on") ? "ch3_Storage_HO2_Finished" : "ch3_Storage_HO1_Finished");
    if (TransformNode* door = FindNode("zone_goto_Storage")) {
        if (searchDone)
            door->SetVisible(false);
        else
            Highlight(*this, door, HighlightLevel::Strong, {.unlessUsed = true, .forced = true});
    }
    SetStage(0);
}

void qhAdvCh3_Lockers::Resume()
{
    // Selects this scene's own values first, because the camera flag read below is stored per
    // scene.
    SelectScene(GetName(), GetChapter());
    m_codeSolved = GlobalSet("ch3_code_solved");
    m_cameraFound = SceneSet("ch3_camera_finded");
    Show(*this, "zone_gomini_LockersZoom", !m_codeSolved);
    // The camera flag keeps the door animation and the gift from repeating each time the room
    // resumes.
    if (m_codeSolved && !m_cameraFound) {
        Show(*this, "bg_open_door", true);
        if (TransformNode* door = FindNode("bg_open_door"))
            door->PlayAnimationNameCb("fadein", 1.0f, &qhAdvCh3_Lockers::GiveCamera);
        BlockInputFor(1.1f);
        Sound("ch3_door");
    }
}

// The end of the locker door's opening, in the locker room's scene.
void qhAdvCh3_Lockers::GiveCamera(CallbackArg)
{
    GiveItem("Photocamera", false);
    // Written together with the gift, so the flag is not set before the camera has been handed
    // over.
    SetScene("ch3_camera_finded", 1);
}

bool qhAdvCh3_Lockers::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (!held && NameHas(zone, "zone_lockers")) {
        ShowRemark("$ID_CH3_LOKERS", 2, true);
        return true;
    }
    // Clears the hint and deliberately does not return: the base class still has to handle the
    // zoom zone.
    if (!held && NameHas(zone, "zone_gomini_LockersZoom") && m_codeHint)
        Unhighlight(*this, zone);
    return qhAdventure::OnZoneClick(zone, held);
}
