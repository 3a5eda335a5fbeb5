/*
 * Runs a room whose window must be opened by one click before its zone serves as a way out. The
 * window state and the hint are global flags: this scene sets the first, the painted wall sets the
 * second. Load and Resume both refresh the hint and then call HighlightWayBack, which needs it up
 * to date.
 */
#include "game/scenes/ch2/qhAdvCh2_Portrait.h"

#include "game/scenes/SceneScript.h"

using namespace script;

namespace {

const char* const kOpenLight = "1_light_open_level1";
const char* const kClosedLight = "2_light_close_level1";
// Far enough to put an overlay node out of sight; moving it back to 0, 0 shows it again.
constexpr float kAway = 10000.0f;

} // namespace

void qhAdvCh2_Portrait::HighlightWayBack()
{
    // Gloves alone in the bar still leave the highlight on. It is only added here; the click
    // handler takes it off.
    if (m_windowHint && !(InBar("Gloves") && InBar("miska_full")))
        MiddleHighlight(*this, "zone_goto_Back");
}

void qhAdvCh2_Portrait::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    SetGlobal("ch2_ManorHO2_unloked", 1);
    MiddleHighlight(*this, "zone_gomini_Inside_zoom1");
    MiddleHighlight(*this, "zone_gomini_Inside_zoom2");
    PlainHighlight(*this, "zone_gomini_LockZoom", false);
    m_windowOpen = GlobalSet("ch2_wnd_open");
    m_windowHint = GlobalSet("ch2_highlight_window");
    // Moves away the light that does not fit: the closed one when the window is open, the open one
    // when it is shut.
    MoveOverlayNode(*this, m_windowOpen ? kClosedLight : kOpenLight, kAway, kAway);
    Show(*this, "zone_goto_Back", m_windowOpen);
    Show(*this, "bg_winclose", !m_windowOpen);
    Show(*this, "bg_foreground_01", !m_windowOpen);
    HighlightWayBack();
}

void qhAdvCh2_Portrait::Resume()
{
    qhAdventure::Resume();
    // Read again because the painted wall may have set the hint since Load.
    m_windowHint = GlobalSet("ch2_highlight_window");
    HighlightWayBack();
}

bool qhAdvCh2_Portrait::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (held)
        return qhAdventure::OnZoneClick(zone, held);
    // The first click only opens the window. The next one finds m_windowOpen set, passes this
    // branch and reaches the base class as a way out.
    if (Named(zone, "zone_goto_Back") && !m_windowOpen) {
        m_windowOpen = true;
        SetGlobal("ch2_wnd_open", 1);
        zone->SetVisible(true);
        Animate(*this, "bg_winclose", "fadeout", 0.5f);
        Animate(*this, "bg_foreground_01", "fadeout", 0.5f);
        // Swaps the two lights that Load placed for a shut window.
        MoveOverlayNode(*this, kClosedLight, kAway, kAway);
        MoveOverlayNode(*this, kOpenLight, 0.0f, 0.0f);
        if (m_windowHint)
            Unhighlight(*this, zone);
        Sound("ch1_entrance");
        return true;
    }
    if (Named(zone, "zone_banka")) {
        ShowRemark("$ID_CH2_Room_Vedro", 3, true);
        return true;
    }
    // These zones lead elsewhere, so the highlight is dropped and the base class still gets the
    // click.
    if (Named(zone, "zone_goto_Back") || Named(zone, "zone_gomini_LockZoom") || Named(zone, "zone_gomini_Inside_zoom1") ||
        Named(zone, "zone_gomini_Inside_zoom2"))
        Unhighlight(*this, zone);
    return qhAdventure::OnZoneClick(zone, held);
}
