/*
 * Lets the full bottle be poured into the glass once the global ch6ArmorFallen is set. Load reads
 * that flag and the saved state of the glass and picks the pictures from them; OnZoneClick then
 * decides by the same two fields. An empty-handed click on the glass activates the clue that the
 * pouring completes.
 */
#include "game/scenes/ch6/qhAdvCh6_GuardCloseup.h"

#include "game/scenes/SceneScript.h"

using namespace script;

namespace {

constexpr int kGlassClue = 7;

} // namespace

void qhAdvCh6_GuardCloseup::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    RandomizeOverlayPhases(*this);
    m_armorFallen = GlobalSet("ch6ArmorFallen");
    m_glassFull = SceneSet("m_glas_full");
    Show(*this, "bg_vamp", !m_armorFallen);
    Show(*this, "bg_glass_ful", m_glassFull);
    Show(*this, "bg_glass_empty", !m_glassFull);
}

bool qhAdvCh6_GuardCloseup::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    // The m_glassFull test lets the pouring happen once; with the glass full, the click goes on to
    // the base class.
    if (Named(zone, "zone_glass") && Named(held, "ch6bottle_full") && !m_glassFull) {
        if (!m_armorFallen) {
            // He is still at his glass: the bottle goes back.
            ShowRemark("$ID_CH6_VampG_Whater", 3, true);
            return qhAdventure::OnZoneClick(zone, held);
        }
        m_glassFull = true;
        SetScene("m_glas_full", 1);
        Animate(*this, "bg_glass_empty", "fadeout", 0.5f);
        ShowAnimated(*this, "bg_glass_ful", "fadeins", 0.5f);
        SetGlobal("ch6SntWhaterOn", 1);
        ReleaseHeldItem(false);
        Sound("ch3_water");
        ClueDone(kGlassClue);
        return true;
    }
    // Both remarks belong to the time before the armor falls; after it, empty-handed clicks go
    // straight to the base class.
    if (!held && !m_armorFallen) {
        if (Named(zone, "zone_guard")) {
            ShowRemark("$ID_CH6_VampG_Vamp", 2, true);
            return true;
        }
        if (Named(zone, "zone_glass")) {
            ClueActivated(kGlassClue);
            ShowRemark("$ID_CH6_VampG_Bottle", 2, true);
            return true;
        }
    }
    return qhAdventure::OnZoneClick(zone, held);
}
