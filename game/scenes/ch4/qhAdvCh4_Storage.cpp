/*
 * Runs one floor hole through two saved steps: an empty-handed click removes the cover, then the
 * magnet brings up the key. Load restores both flags from scene variables, so a return to the room
 * resumes at the same step. Clicks that neither step claims go to the base scene.
 */
#include "game/scenes/ch4/qhAdvCh4_Storage.h"

#include "game/scenes/SceneScript.h"

using namespace script;

void qhAdvCh4_Storage::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    m_coverOpened = SceneSet("m_cover_opened");
    m_keyTaken = SceneSet("m_key_off");
    if (!m_keyTaken)
        if (TransformNode* hole = FindNode("zone_hole"))
            Highlight(*this, hole, HighlightLevel::Plain);
    Show(*this, "bg_Cover_off", !m_coverOpened);
}

bool qhAdvCh4_Storage::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (!Named(zone, "zone_hole"))
        return qhAdventure::OnZoneClick(zone, held);
    if (!held && !m_coverOpened) {
        m_coverOpened = true;
        SetScene("m_cover_opened", 1);
        Animate(*this, "bg_Cover_off", "fadeout", 0.5f);
        Sound("ch4_carpet");
        return true;
    }
    if (!held && !m_keyTaken) {
        NeedItem("ch4magnet");
        ShowRemark("$ID_CH4_STORAGE_HOLE", 2, true);
        return true;
    }
    // The magnet counts only with the cover off; on a covered hole the click falls through to the
    // base class.
    if (Named(held, "ch4magnet") && m_coverOpened) {
        Unhighlight(*this, zone, false);
        ReleaseHeldItem(false);
        GiveItemFromNode("ch4key", zone, 0.5f);
        m_keyTaken = true;
        SetScene("m_key_off", 1);
        Sound("ch4_magnet");
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}
