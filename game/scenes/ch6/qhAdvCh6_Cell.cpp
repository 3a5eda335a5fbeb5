/*
 * Activates clues 0 and 1 on entry and highlights the ways to the window and the lock; clicking
 * one clears its highlight, and the base class handles the click itself.
 */
#include "game/scenes/ch6/qhAdvCh6_Cell.h"

#include "game/scenes/SceneScript.h"

using namespace script;

void qhAdvCh6_Cell::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    RandomizeOverlayPhases(*this);
    ClueActivated(0);
    ClueActivated(1);
    PlainHighlight(*this, "zone_goto_CellWindow", false);
    PlainHighlight(*this, "zone_goto_Lock", false);
}

bool qhAdvCh6_Cell::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    // A click with an item in hand leaves the highlight on.
    if (!held && (Named(zone, "zone_goto_CellWindow") || Named(zone, "zone_goto_Lock")))
        Unhighlight(*this, zone);
    return qhAdventure::OnZoneClick(zone, held);
}
