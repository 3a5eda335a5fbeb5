/*
 * Draws the cupboard as seen from the hall, using the global flags that the cupboard scene sets.
 * It changes none of them and leaves clicks to the base class.
 */
#include "game/scenes/ch2/qhAdvCh2_Hall.h"

#include "game/scenes/SceneScript.h"

using namespace script;

void qhAdvCh2_Hall::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    m_jacketTaken = GlobalSet("ch2_jaket_off");
    m_cupboardDoorOpened = GlobalSet("ch2_cpb_door_opened");
    const bool cupboardDone = GlobalSet("ch2_cupboard_off");
    Show(*this, "zone_goto_Cupboard", !cupboardDone);
    Show(*this, "bg_Jacet", !m_jacketTaken);
    Show(*this, "bg_open_door", m_cupboardDoorOpened);
    // The hint from the painted wall marks the cupboard only while its way is still shown.
    if (GlobalSet("ch2_highlight_window") && !cupboardDone)
        if (TransformNode* zone = FindNode("zone_goto_Cupboard"))
            Highlight(*this, zone, HighlightLevel::Middle);
}
