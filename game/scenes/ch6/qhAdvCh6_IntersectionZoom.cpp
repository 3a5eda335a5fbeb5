/*
 * Handles a brick and the paper behind it, in that order. One click removes the brick; a click on
 * the paper then sends the player back to Intersection. Both steps are kept in globals, which Load
 * reads to hide what is already gone.
 */
#include "game/scenes/ch6/qhAdvCh6_IntersectionZoom.h"

#include "engine/scene/TransformNode.h"
#include "game/flow/qhGameManager.h"
#include "game/scenes/SceneScript.h"

#include <algorithm>

using namespace script;

void qhAdvCh6_IntersectionZoom::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    RandomizeOverlayPhases(*this);
    m_brickOpen = GlobalSet("ch6IntZoom_brick_open");
    // A value not yet stored can read as negative; raising it to 0 makes the first click store 1.
    m_brickClicks = std::max(SceneValue("m_brick_clicks"), 0);
    m_legendTaken = GlobalSet("ch6IntZoom_legend_off");
    Show(*this, "bg_close", !m_brickOpen);
    Show(*this, "zone_brick", !m_brickOpen);
    Show(*this, "bg_papir", !m_legendTaken);
    Show(*this, "zone_legend", !m_legendTaken);
}

bool qhAdvCh6_IntersectionZoom::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (!held && Named(zone, "zone_brick") && !m_brickOpen) {
        SetScene("m_brick_clicks", ++m_brickClicks);
        m_brickOpen = true;
        SetGlobal("ch6IntZoom_brick_open", 1);
        // The flag above is read by this scene's Load, this one by Intersection's, so both have to
        // be set.
        SetGlobal("m_brick_open", 1);
        Animate(*this, "bg_close", "fadeout", 0.5f);
        zone->SetVisible(false);
        Sound("ch6_secret_stone");
        return true;
    }
    // zone_legend is shown even while the brick is in place, so m_brickOpen has to be tested here.
    if (!held && Named(zone, "zone_legend") && m_brickOpen && !m_legendTaken) {
        m_legendTaken = true;
        SetGlobal("ch6IntZoom_legend_off", 1);
        Animate(*this, "bg_papir", "fadeout", 0.5f);
        zone->SetVisible(false);
        // Has to be set before the scene change: Intersection's Load reads it to open Info_Knight.
        SetGlobal("m_legend_off", 1);
        qhGameManager::Instance()->StartAdventure("Intersection", GetChapter(), true);
        ClueActivated(10);
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}
