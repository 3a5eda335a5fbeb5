/*
 * Sets up the junction on entry from global flags, two of which, m_brick_open and m_legend_off,
 * are written by the zoom view.
 */
#include "game/scenes/ch6/qhAdvCh6_Intersection.h"

#include "game/scenes/SceneScript.h"

using namespace script;

void qhAdvCh6_Intersection::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    RandomizeOverlayPhases(*this);
    m_brickOpen = GlobalSet("m_brick_open");
    m_legendTaken = GlobalSet("m_legend_off");
    Show(*this, "bg_open", m_brickOpen);
    // Until the paper is taken the way to the zoom view is highlighted. After that a negative
    // stage means the note has not been shown, and storing 0 keeps later visits from opening it
    // again.
    if (!m_legendTaken) {
        if (TransformNode* zoom = FindNode("zone_goto_IntersectionZoom"))
            Highlight(*this, zoom, HighlightLevel::Plain, {.forced = true});
    } else if (GetStage() < 0) {
        // Once, on the first visit after the paper was taken.
        OpenPopup("Info_Knight");
        SetStage(0);
    }
    SetGlobal("ch6_TubeRightHO1_unloked", 1);
    // The unlock flag was set just above, so in effect the finished flag decides between
    // highlighting and hiding the zone.
    if (GlobalSet("ch6_TubeRightHO1_unloked") && !GlobalSet("ch6_TubeRightHO1_finished"))
        StrongHighlight(*this, "zone_goto_TubeRightHO");
    else
        Show(*this, "zone_goto_TubeRightHO", false);
}
