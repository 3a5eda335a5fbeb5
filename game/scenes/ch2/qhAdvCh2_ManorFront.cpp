/*
 * Picks one of two ways by the door flag when the scene loads, and with the door open also sets
 * the flag for ManorHO1.
 */
#include "game/scenes/ch2/qhAdvCh2_ManorFront.h"

#include "game/scenes/SceneScript.h"

using namespace script;

void qhAdvCh2_ManorFront::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    m_doorOpened = GlobalSet("ch2_Door_opened");
    if (m_doorOpened)
        SetGlobal("ch2_ManorHO1_unloked", 1);
    Show(*this, "zone_goto_Door", !m_doorOpened);
    Show(*this, "zone_goto_Side", m_doorOpened);
}
