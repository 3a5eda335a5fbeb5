/*
 * Drives an electric box through a fixed order of steps: break the lock, open the door, then use
 * the two switches. Each step is a member backed by a global flag, read in Load and written on the
 * click that changes it. The left switch sets the side light that the side wall scene reads, the
 * right one the basement light, which also decides whether this scene itself is dark.
 */
#include "game/scenes/ch2/qhAdvCh2_EBox.h"

#include "game/flow/qhGameManager.h"
#include "game/scenes/SceneScript.h"

using namespace script;

namespace {

// Both are white and differ only in the top byte, the alpha, so a switch picture changes in
// opacity and not in tint.
constexpr std::uint32_t kOpaque = 0xFFFFFFFF;
constexpr std::uint32_t kClear = 0x00FFFFFF;

} // namespace

void qhAdvCh2_EBox::UpdateSwitches(bool left, bool on, bool animate)
{
    // The off picture and the two on pictures take opposite states. With left true and on false,
    // bg_switch_off_left is opaque while bg_switch_on_left and bg_ind_on_left are clear.
    const char* offNode = left ? "bg_switch_off_left" : "bg_switch_off_right";
    const char* onNodes[] = {left ? "bg_switch_on_left" : "bg_switch_on_right",
                             left ? "bg_ind_on_left" : "bg_ind_on_right"};
    if (animate) {
        Animate(*this, offNode, on ? "fadeout" : "fadein", 0.5f);
        for (const char* name : onNodes)
            Animate(*this, name, on ? "fadein" : "fadeout", 0.5f);
        return;
    }
    // The path for Load: colours are set at once, so no fade plays on entry, and a missing node is
    // skipped.
    if (TransformNode* node = FindNode(offNode))
        node->SetColor(on ? kClear : kOpaque, 3);
    for (const char* name : onNodes)
        if (TransformNode* node = FindNode(name))
            node->SetColor(on ? kOpaque : kClear, 3);
}

void qhAdvCh2_EBox::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    m_basementLightOn = GlobalSet("ch2_Basement_Light_on");
    m_sideLightOn = GlobalSet("ch2_Side_Light_on");
    m_lockOff = GlobalSet("ch2_EBox_lock_off");
    m_boxOpen = GlobalSet("ch2_EBox_opened");
    Show(*this, "bg_Background_01", !m_basementLightOn);
    Show(*this, "bg_lock", !m_lockOff);
    Show(*this, "bg_close", !m_boxOpen);
    // The first argument picks the side: false is the right switch of the basement light, true the
    // left switch of the side light.
    UpdateSwitches(false, m_basementLightOn, false);
    UpdateSwitches(true, m_sideLightOn, false);
    if (!m_basementLightOn)
        DarkOverlay(*this, true);
}

void qhAdvCh2_EBox::UseRightSwitch()
{
    // Flipped first, because everything below works from the new value.
    m_basementLightOn = !m_basementLightOn;
    UpdateSwitches(false, m_basementLightOn, true);
    SetGlobal("ch2_Basement_Light_on", m_basementLightOn ? 1 : 0);
    ShowAnimated(*this, "bg_Background_01", m_basementLightOn ? "fadeout" : "fadein", 0.2f);
    DarkOverlay(*this, !m_basementLightOn);
    Sound("ch2_rubilnik");
    SetGlobal("ch2_BaseWorkshop_HO1_highlight", 1);
    // Switching the light off also sends the player to the corridor, with input blocked meanwhile.
    // Switching it on stays at the box.
    if (!m_basementLightOn) {
        SetPendingScene("Corridor1");
        qhGameManager::Instance()->BlockInput(0.5f);
    }
    Sound("ch2_rubilnik");
    // The clue is closed by a turn in either direction, provided the wire flag is set.
    if (GlobalSet("ch2_wire_on"))
        ClueDone(6);
}

bool qhAdvCh2_EBox::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (!held) {
        if (NameHas(zone, "zone_lock") && !m_lockOff) {
            ShowRemark("$ID_CH2_EBox_Lock", 2, true);
            return true;
        }
        // Needs the lock gone, just as both switches below need the door open, so the steps cannot
        // be taken out of order.
        if (NameHas(zone, "zone_door") && m_lockOff && !m_boxOpen) {
            Animate(*this, "bg_close", "fadeout", 0.5f);
            m_boxOpen = true;
            SetGlobal("ch2_EBox_opened", 1);
            Sound("ch2_door4");
            return true;
        }
        if (NameHas(zone, "zone_left") && m_boxOpen) {
            m_sideLightOn = !m_sideLightOn;
            UpdateSwitches(true, m_sideLightOn, true);
            SetGlobal("ch2_Side_Light_on", m_sideLightOn ? 1 : 0);
            Sound("ch2_rubilnik");
            return true;
        }
        if (NameHas(zone, "zone_right") && m_boxOpen) {
            UseRightSwitch();
            return true;
        }
    } else if (Named(zone, "zone_lock") && Named(held, "lom") && !m_lockOff) {
        // Breaks the lock only: the door behind it still needs a click with an empty hand.
        Animate(*this, "bg_lock", "fadeout", 0.5f);
        m_lockOff = true;
        SetGlobal("ch2_EBox_lock_off", 1);
        ReleaseHeldItem(true);
        Sound("ch2_lom_lock");
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}
