/*
 * Runs the basement room whose wet wall closes the way to the pipes. Load rebuilds the picture
 * from global flags and the saved m_wall_smashed, and OnZoneClick handles the wall until the axe
 * hits it. From then on the same zone goes to the base class like the others. m_wallSmashed
 * mirrors the scene variable, so the two must change together.
 */
#include "game/scenes/ch2/qhAdvCh2_Small1.h"

#include "engine/ui/PanelManager.h"
#include "game/scenes/SceneScript.h"

using namespace script;

namespace {

const char* const kRunningWater = "4_water-doun_[00-11].png";

} // namespace

void qhAdvCh2_Small1::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    ClueActivated(7);
    m_basementLightOn = GlobalSet("ch2_Basement_Light_on");
    m_wallSmashed = SceneSet("m_wall_smashed");
    Show(*this, "bg_background_01", m_wallSmashed);
    Show(*this, "zone_goto_HousePipes", m_wallSmashed);
    if (m_basementLightOn)
        PanelManager::Instance()->AddPanel("Main_ch2_Small1_light", nullptr);
    if (m_wallSmashed)
        MoveOverlayNode(*this, kRunningWater, 5000.0f, 5000.0f);

    const bool listFinished = GlobalSet("ch2_BaseWorkshop_HO1_Finished");
    // Two searches share this zone. Until the first is finished, the zone is closed unless HO1 is
    // unlocked; afterwards it is closed when HO2 is finished or still locked. With HO1 finished
    // and HO2 unlocked but not finished, closed is false and the zone stays.
    const bool closed = listFinished ? GlobalSet("ch2_BaseWorkshop_HO2_Finished") || !GlobalSet("ch2_BaseWorkshop_HO2_unloked")
                                     : !GlobalSet("ch2_BaseWorkshop_HO1_unloked");
    if (closed)
        Show(*this, "zone_goto_BaseWorkshop", false);
    else if (GlobalSet("ch2_BaseWorkshop_HO1_highlight"))
        StrongHighlight(*this, "zone_goto_BaseWorkshop");
    MiddleHighlight(*this, "zone_goto_HousePipes", true);
    if (!m_wallSmashed)
        PlayLoopSound(*this, "ch2_water", -1.0f);
    if (!m_basementLightOn)
        DarkOverlay(*this, true);
}

bool qhAdvCh2_Small1::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (!Named(zone, "zone_goto_HousePipes") || m_wallSmashed)
        return qhAdventure::OnZoneClick(zone, held);
    if (!held) {
        ShowRemark("$ID_CH2_Small_Wall", 2, true);
        Unhighlight(*this, zone);
        NeedItem("topor");
        return true;
    }
    if (Named(held, "topor")) {
        Unhighlight(*this, zone);
        ClueDone(7);
        ClueDone(8);
        BlockInputFor(0.5f);
        // Load makes the same move when the wall is already smashed, so the water looks the same
        // after coming back.
        MoveOverlayNode(*this, kRunningWater, 5000.0f, 5000.0f);
        ShowAnimated(*this, "bg_background_01", "fadein", 0.5f);
        m_wallSmashed = true;
        SetScene("m_wall_smashed", 1);
        zone->SetVisible(true);
        ReleaseHeldItem(false);
        StopLoopSound(*this, "ch2_water");
        Sound("ch2_wall");
        return true;
    }
    if (Named(held, "lom")) {
        ShowMessage("$ID_CH2_Small_lom");
        ReleaseHeldItem(true);
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}
