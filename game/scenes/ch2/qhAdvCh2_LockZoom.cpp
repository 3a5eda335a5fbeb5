/*
 * Highlights the keyhole on each load and takes the highlight off at the first empty-handed click,
 * while the remark is given every time. Clicks with an item go to the base class.
 */
#include "game/scenes/ch2/qhAdvCh2_LockZoom.h"

#include "game/scenes/SceneScript.h"

using namespace script;

void qhAdvCh2_LockZoom::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    PlainHighlight(*this, "zone_lock", false);
}

bool qhAdvCh2_LockZoom::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (held || !Named(zone, "zone_lock"))
        return qhAdventure::OnZoneClick(zone, held);
    ShowRemark("$ID_CH2_Keyhole", 3, true);
    Unhighlight(*this, zone);
    return true;
}
