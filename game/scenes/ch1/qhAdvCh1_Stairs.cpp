/*
 * Loads as a plain adventure scene, adds the chapter's ambience and then shows its message; clicks
 * stay with the base class.
 */
#include "game/scenes/ch1/qhAdvCh1_Stairs.h"

#include "game/scenes/SceneScript.h"
#include "game/scenes/ch1/Ch1Ambience.h"

using namespace script;

void qhAdvCh1_Stairs::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    AddCh1Ambience(*this);
    // Shown on every visit.
    ShowMessage("$ID_CH1_First");
}
