/*
 * Highlights three spots of the portrait on each load and answers an empty-handed click on each
 * with its own text. Nothing is saved, so the highlights return with the next load.
 */
#include "game/scenes/ch2/qhAdvCh2_Portrait_zoom1.h"

#include "game/scenes/SceneScript.h"

using namespace script;

void qhAdvCh2_Portrait_zoom1::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    for (const char* zone : {"zone_face", "zone_glass", "zone_apple"})
        PlainHighlight(*this, zone, true);
}

bool qhAdvCh2_Portrait_zoom1::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (held)
        return qhAdventure::OnZoneClick(zone, held);
    // A match falls through to the shared end, which drops the highlight and uses up the click.
    // Other zones leave early through the base class and keep theirs.
    if (Named(zone, "zone_apple"))
        ShowMessage("$ID_CH2_Portrait_Apple");
    else if (Named(zone, "zone_face"))
        ShowRemark("$ID_CH2_Portrait_Face", 2, true);
    else if (Named(zone, "zone_glass"))
        ShowRemark("$ID_CH2_Portrait_Glass", 2, true);
    else
        return qhAdventure::OnZoneClick(zone, held);
    Unhighlight(*this, zone);
    return true;
}
