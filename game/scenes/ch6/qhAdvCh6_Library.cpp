/*
 * Opens the book's popup and activates its clue on an empty-handed click, each time anew, as the
 * scene keeps no state of its own; other clicks go to the base class.
 */
#include "game/scenes/ch6/qhAdvCh6_Library.h"

#include "game/scenes/SceneScript.h"

using namespace script;

void qhAdvCh6_Library::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    RandomizeOverlayPhases(*this);
}

bool qhAdvCh6_Library::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (!held && Named(zone, "zone_book")) {
        OpenPopup("Info_ABook");
        ClueActivated(6);
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}
