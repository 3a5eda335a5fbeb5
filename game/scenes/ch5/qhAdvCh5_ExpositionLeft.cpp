/*
 * Hides the minigame's zone once it is solved, and highlights it only while it is unsolved and the
 * axe click has set the hint flag.
 */
#include "game/scenes/ch5/qhAdvCh5_ExpositionLeft.h"

#include "game/scenes/SceneScript.h"

using namespace script;

void qhAdvCh5_ExpositionLeft::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    const bool solved = GlobalSet("ch5_MuseumEntrance");
    const bool hinted = GlobalSet("ch5_entrance_mg_highlight");
    Show(*this, "zone_gomg_MuseumEntrance", !solved);
    if (hinted && !solved)
        StrongHighlight(*this, "zone_gomg_MuseumEntrance");
}
