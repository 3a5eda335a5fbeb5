/*
 * Controls two exits: the office door, locked until ch4key is used on it, and the stairs, whose
 * look follows global flags. Load restores the door from its scene flag; OnZoneClick steps in only
 * while the door is closed and otherwise leaves the click to the base class.
 */
#include "game/scenes/ch4/qhAdvCh4_Corridor.h"

#include "game/scenes/SceneScript.h"

using namespace script;

namespace {

constexpr int kDoorClue = 0;
constexpr int kOpenDoorCursor = 12;

void SetOpenDoorCursor(qhAdventure& scene)
{
    if (TransformNode* zone = scene.FindNode("zone_goto_Office"))
        zone->SetTag(kOpenDoorCursor);
}

} // namespace

void qhAdvCh4_Corridor::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    ClueActivated(kDoorClue);
    m_doorOpened = SceneSet("m_door_opened");
    const bool stairOpened = GlobalSet("ch4_stair_opened");
    SetGlobal("ch1_AtticHO1_unloked", 1);
    // A finished attic search hides the stairs exit even if the stair is open; before that, the
    // exit is highlighted only when the stair is open.
    if (GlobalSet("ch1_AtticHO1_finished"))
        Show(*this, "zone_goto_Stairs", false);
    else if (stairOpened)
        StrongHighlight(*this, "zone_goto_Stairs");
    Show(*this, "bg_stair_open", stairOpened);
    Show(*this, "bg_dooropen", m_doorOpened);
    // The cursor tag is set when the door opens and again at each load, from the saved flag.
    if (m_doorOpened)
        SetOpenDoorCursor(*this);
    PlainHighlight(*this, "zone_goto_Office", false);
}

bool qhAdvCh4_Corridor::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (m_doorOpened || !Named(zone, "zone_goto_Office"))
        return qhAdventure::OnZoneClick(zone, held);
    if (!held) {
        Unhighlight(*this, zone);
        ShowRemark("$ID_CH4_ENTRANCE_DOOR", 2, true);
        NeedItem("ch4key");
        return true;
    }
    if (!Named(held, "ch4key"))
        return qhAdventure::OnZoneClick(zone, held);
    Unhighlight(*this, zone);
    ClueDone(kDoorClue);
    m_doorOpened = true;
    SetScene("m_door_opened", 1);
    ReleaseHeldItem(false);
    Sound("ch4_key");
    Sound("ch4_door");
    ShowAnimated(*this, "bg_dooropen", "fadein", 0.5f);
    Show(*this, "zone_goto_Office", true);
    SetOpenDoorCursor(*this);
    return true;
}
