/*
 * Links the axe, the pliers and their clues: an empty-handed click on the axe asks for the pliers
 * and sets the global flag that highlights the minigame in the left room, and a click with the
 * pliers cuts the axe loose. The removal is saved as a scene variable, by which Load hides the axe
 * and its zone. The puzzle's zone disappears once its own flag is set.
 */
#include "game/scenes/ch5/qhAdvCh5_Exposition.h"

#include "game/scenes/SceneScript.h"

using namespace script;

namespace {

constexpr int kAxeClue = 6;
constexpr int kWigwamClue = 7;
constexpr int kPliersClue = 8;
constexpr float kAxeFlightScale = 2.5f;

} // namespace

void qhAdvCh5_Exposition::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    m_axeRemoved = SceneSet("m_axe_off");
    const bool puzzleSolved = GlobalSet("ch5_Vigvam_complete");
    // The entrance sets this flag when it loads, so the clues and the axe's highlight wait for a
    // visit there.
    if (GlobalSet("ch1_StorageHO1_highlight")) {
        ClueActivated(kAxeClue);
        ClueActivated(kWigwamClue);
        if (!m_axeRemoved)
            HighlightAlways(*this, "zone_axe");
    }
    Show(*this, "bg_axe", !m_axeRemoved);
    Show(*this, "zone_axe", !m_axeRemoved);
    if (puzzleSolved)
        Show(*this, "zone_gomg_PuzzleCircle", false);
    else
        ForcedMiddleHighlight(*this, "zone_gomg_PuzzleCircle");
}

bool qhAdvCh5_Exposition::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (!held) {
        if (Named(zone, "zone_axe") && !m_axeRemoved) {
            ShowRemark("$ID_CH5_Exposition_Axe", 2, true);
            NeedItem("ch5pilers");
            SetGlobal("ch5_entrance_mg_highlight", 1);
            ClueActivated(kPliersClue);
            return true;
        }
        if (Named(zone, "zone_vigvam")) {
            Unhighlight(*this, zone, true);
            ShowRemark("$ID_CH5_Exposition_Vigvam", 2, true);
            return true;
        }
    } else if (Named(zone, "zone_axe") && Named(held, "ch5pilers") && !m_axeRemoved) {
        // The pliers may be used without an earlier empty-handed click on the axe, so their clue
        // is activated here too.
        ClueActivated(kPliersClue);
        Unhighlight(*this, zone, false);
        m_axeRemoved = true;
        SetScene("m_axe_off", 1);
        ReleaseHeldItem(false);
        Sound("ch2_lom_lock");
        Animate(*this, "bg_axe", "fadeout", 0.5f);
        zone->SetVisible(false);
        GiveItemFromNode("ch5axe", zone, kAxeFlightScale);
        ClueDone(kAxeClue);
        Sound("ch3_cut");
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}
