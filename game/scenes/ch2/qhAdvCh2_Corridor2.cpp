/*
 * Runs a corridor where steam and a looping water sound play until a global flag turns the water
 * off, and where an axe comes loose after repeated clicks. Load copies the saved flags and the
 * pull count into members and sets the nodes to match. OnZoneClick goes by those members, while
 * PullAxe writes each change back so that the next Load finds it.
 */
#include "game/scenes/ch2/qhAdvCh2_Corridor2.h"

#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/ParticleManager.h"
#include "game/scenes/SceneScript.h"

using namespace script;

void qhAdvCh2_Corridor2::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    ClueActivated(8);
    m_axeTaken = SceneSet("m_topor_off");
    m_waterOff = GlobalSet("ch2_Corridor2_water_off");
    m_axeTries = SceneValue("m_topor_counter");
    SetGlobal("ch2_EBox_off", 1);
    PlainHighlight(*this, "zone_topor", true);
    if (!m_waterOff) {
        PlayLoopSound(*this, "ch2_hotwater", -1.0f);
        // The steam is optional: without an emitter the room loads all the same.
        if (ParticleEmitter* steam =
                ParticleManager::Instance()->CreateEmitter(GetPanel(), "water_smokie_coridor", 420.0f, 450.0f))
            steam->Prewarm(4.0f);
    } else {
        MoveOverlayNode(*this, "2_waterpipe_[00-07].tga", 5000.0f, 5000.0f);
    }
    Show(*this, "bg_crash", m_axeTaken);
    Show(*this, "zone_topor", !m_axeTaken);
    Show(*this, "bg_topor_2", !m_axeTaken);
    Show(*this, "bg_topor_1", false);
    Show(*this, "bg_luza", !m_waterOff);
    // The way on to the hall stays closed for as long as the hot water runs.
    Show(*this, "zone_goto_Hall", m_waterOff);
}

void qhAdvCh2_Corridor2::PullAxe(TransformNode* zone)
{
    Unhighlight(*this, zone);
    // From a stored count of -1 the pulls give 0, 1 and 2: the first two stay under the limit and
    // the third frees the axe. The count is saved before the test, so pulls from an earlier visit
    // still count.
    ++m_axeTries;
    SetScene("m_topor_counter", m_axeTries);
    if (m_axeTries < 2) {
        Animate(*this, "bg_topor_2", "show", 0.2f);
        Animate(*this, "bg_topor_1", "hide", 0.2f);
        // Blocks for longer than the 0.2 animations run, so the next pull cannot cut into them.
        BlockInputFor(0.3f);
        Sound("ch2_tryaxe");
        return;
    }
    Show(*this, "bg_topor_2", false);
    Animate(*this, "bg_topor_1", "hide", 0.1f);
    ShowAnimated(*this, "bg_crash", "fadein", 0.2f);
    zone->SetVisible(false);
    GiveItemFromNode("topor", zone, 3.0f);
    m_axeTaken = true;
    SetScene("m_topor_off", 1);
    Sound("ch2_getaxe");
}

bool qhAdvCh2_Corridor2::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (!held) {
        if (Named(zone, "zone_water") && !m_waterOff) {
            ShowRemark("$ID_CH2_Hallway_water", 3, true);
            return true;
        }
        if (Named(zone, "zone_tube") && !m_waterOff) {
            ShowRemark("$ID_CH2_Hallway_tube", 2, true);
            return true;
        }
        if (Named(zone, "zone_topor") && !m_axeTaken) {
            PullAxe(zone);
            return true;
        }
    }
    return qhAdventure::OnZoneClick(zone, held);
}
