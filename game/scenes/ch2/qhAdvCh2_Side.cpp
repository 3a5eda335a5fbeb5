/*
 * Runs the side wall, where the way to the basement is opened in steps: the boards come off, the
 * door opens, then the stair and the lamp are fitted. Each step is a scene flag copied to a member
 * by Load, and the side light is a global shared with the electric box. OnZoneClick tests the
 * steps in order, hands the crowbar to UseCrowbar, and that asks CrowbarTarget which board to
 * remove.
 */
#include "game/scenes/ch2/qhAdvCh2_Side.h"

#include "engine/core/Log.h"
#include "engine/core/Mouse.h"
#include "game/scenes/SceneScript.h"

#include <cstring>

using namespace script;

void qhAdvCh2_Side::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    m_boardsOut = SceneSet("m_doski_out");
    m_doorOpen = SceneSet("m_door_opened");
    m_stairFitted = SceneSet("m_stair_on");
    m_lampFitted = SceneSet("m_lamp_on");
    SetGlobal("ch2_ManorHO1_unloked", 1);
    // A value of -1 means the light was never set, so it starts on. A 0 left by the switch in the
    // electric box is kept.
    if (GlobalValue("ch2_Side_Light_on") == -1)
        SetGlobal("ch2_Side_Light_on", 1);
    m_sideLightOn = GlobalSet("ch2_Side_Light_on");

    Show(*this, "bg_Basement_open", m_doorOpen);
    Show(*this, "bg_Lamp_on", Lit());
    // Follows the lamp alone, not the light, so a fitted lamp is seen even while the side light is
    // off.
    Show(*this, "bg_lamp_off", m_lampFitted);
    for (const char* light : {"bg_Lightshadow", "bg_lidht1", "bg_lidht2"})
        Show(*this, light, Lit());
    Show(*this, "zone_goto_Corridor1", m_stairFitted);
    Show(*this, "bg_stair", m_stairFitted);
    for (int i = 0; i < kBoardCount; ++i) {
        // One flag for each board, so a half-cleared doorway comes back with the same boards
        // missing.
        m_boardRemoved[i] = SceneSet(FormatText("m_doski_%i", i));
        Show(*this, FormatText("bg_board_0%i", i), !m_boardRemoved[i]);
        Show(*this, FormatText("zone_board_%i", i), !m_boardRemoved[i]);
    }
}

// Finds the board to remove in two ways: by the number in the name of a visible board zone, or,
// with the mouse over the doorway, by taking the lowest board still in place. Gives -1 if neither
// fits.
int qhAdvCh2_Side::CrowbarTarget(TransformNode* zone)
{
    if (zone->IsVisible(false)) {
        if (const char* at = std::strstr(zone->GetName(), "zone_board_")) {
            const char digit = at[std::strlen("zone_board_")];
            // For "zone_board_2" the character after the prefix is '2', which gives 2. A name that
            // stops at the prefix gives 0 - 48 = -48 and fails the range test. Just one digit is
            // read, so this works for boards 0 to 9.
            const int board = digit - '0';
            if (board >= 0 && board < kBoardCount && !m_boardRemoved[board])
                return board;
        }
    }
    // The cast gives null if the node is missing or is not a Model, and the doorway is then not
    // tried.
    auto* doorway = dynamic_cast<Model*>(static_cast<TransformNode*>(FindNode("zone_goto_Corridor1")));
    if (doorway && doorway->HitTest(Mouse::Instance()->GetPosition()))
        for (int i = 0; i < kBoardCount; ++i)
            if (!m_boardRemoved[i])
                return i;
    return -1;
}

bool qhAdvCh2_Side::UseCrowbar(TransformNode* zone)
{
    const int board = CrowbarTarget(zone);
    if (board < 0) {
        // No board under the crowbar: it goes back, the boards stay.
        ReleaseHeldItem(true);
        return true;
    }
    Animate(*this, FormatText("bg_board_0%i", board), "fadeout", 0.5f);
    // Marked before the loop below, which would otherwise find this board still in place and never
    // finish the job.
    m_boardRemoved[board] = true;
    Show(*this, FormatText("zone_board_%i", board), false);
    SetScene(FormatText("m_doski_%i", board), 1);
    Sound("ch2_doski");
    // While a board is left the crowbar stays in hand for the next one. Only the last board sets
    // the overall flag and lets it go.
    for (bool removed : m_boardRemoved)
        if (!removed)
            return true;
    m_boardsOut = true;
    SetScene("m_doski_out", 1);
    ReleaseHeldItem(true);
    return true;
}

bool qhAdvCh2_Side::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    // The code below reads the zone's name and visibility, so a missing zone must stop here.
    if (!zone)
        return false;
    const bool doorway = Named(zone, "zone_goto_Corridor1");
    if (!held) {
        if (NameHas(zone, "zone_board_") && !m_boardsOut) {
            ShowRemark("$ID_CH2_Side_doski", 2, true);
            NeedItem("lom");
            ClueActivated(0);
            return true;
        }
        // This click only opens the door and moves the clues on; the light and the stair are asked
        // for from the next click.
        if (doorway && m_boardsOut && !m_doorOpen) {
            m_doorOpen = true;
            SetScene("m_door_opened", 1);
            ShowAnimated(*this, "bg_Basement_open", "fadein", 0.5f);
            Sound("ch2_door");
            ClueDone(0);
            ClueActivated(2);
            ClueActivated(3);
            return true;
        }
        if (doorway && m_doorOpen && Lit() && !Ready()) {
            ShowRemark("$ID_CH2_Side_Stair", 3, true);
            NeedItem("stair");
            return true;
        }
        // In the dark the lamp is asked for first, and the remark depends on whether the stair is
        // already there.
        if (doorway && m_doorOpen && !Lit()) {
            NeedItem("lamp");
            if (m_stairFitted)
                ShowRemark("$ID_CH2_Side_StairDark", 3, true);
            else
                ShowRemark("$ID_CH2_Side_Dark", 2, true);
            return true;
        }
        if (Named(zone, "zone_lamp") && !m_lampFitted) {
            ShowMessage("$ID_CH2_Side_Lamp");
            NeedItem("lamp");
            return true;
        }
        return qhAdventure::OnZoneClick(zone, held);
    }
    // Tested before the other items and for whatever zone was clicked, because the mouse may be
    // over the doorway and not on a board.
    if (Named(held, "lom") && !m_boardsOut)
        return UseCrowbar(zone);
    // Needs the open door but not the light, so stair and lamp can be fitted in either order.
    if (doorway && Named(held, "stair") && m_doorOpen) {
        m_stairFitted = true;
        SetScene("m_stair_on", 1);
        ClueDone(3);
        // Load hides this zone until the stair is fitted, so it must be shown for the way down to
        // work.
        Show(*this, "zone_goto_Corridor1", true);
        ShowAnimated(*this, "bg_stair", "fadein", 0.5f);
        ReleaseHeldItem(false);
        Sound("ch2_stair");
        return true;
    }
    if (Named(zone, "zone_lamp") && Named(held, "lamp") && !m_lampFitted) {
        m_lampFitted = true;
        SetScene("m_lamp_on", 1);
        ClueDone(2);
        ShowAnimated(*this, "bg_lamp_off", "fadein", 0.5f);
        // With the side light switched off the lamp is fitted but stays dark, with neither glow
        // nor sound.
        if (m_sideLightOn) {
            ShowAnimated(*this, "bg_Lamp_on", "fadein", 0.5f);
            for (const char* light : {"bg_Lightshadow", "bg_lidht1", "bg_lidht2"})
                ShowAnimated(*this, light, "fadein", 0.5f);
            Sound("ch2_lamp");
        }
        ReleaseHeldItem(false);
        return true;
    }
    // Uses up a click with some other item on an unfinished way, so the base class does not get
    // it.
    if (doorway && m_doorOpen && !Ready())
        return true;
    return qhAdventure::OnZoneClick(zone, held);
}
