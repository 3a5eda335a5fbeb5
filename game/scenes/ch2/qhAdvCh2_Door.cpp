/*
 * Answers empty-handed clicks on one door zone, and the first of them sets the global that the
 * manor front reads to choose its way.
 */
#include "game/scenes/ch2/qhAdvCh2_Door.h"

#include "game/scenes/SceneScript.h"

using namespace script;

void qhAdvCh2_Door::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    // Starts hidden on each load, even with the global already set.
    Show(*this, "bg_door", false);
    m_doorShown = false;
}

bool qhAdvCh2_Door::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (held || !Named(zone, "zone_door"))
        return qhAdventure::OnZoneClick(zone, held);
    if (!m_doorShown) {
        ShowAnimated(*this, "bg_door", "fadein", 0.5f);
        SetGlobal("ch2_Door_opened", 1);
        m_doorShown = true;
        Sound("ch1_door3");
    }
    ShowRemark("$ID_CH2_Door", 3, true);
    return true;
}
