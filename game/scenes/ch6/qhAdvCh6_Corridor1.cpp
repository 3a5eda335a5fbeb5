/*
 * Runs a two-step shield and keeps a flame in the overlay in step with the torch item. The first
 * empty-handed click on the shield opens it; the second takes the scroll, opens its popup and
 * activates a clue. Both steps are saved as scene values, from which Load rebuilds the pictures.
 */
#include "game/scenes/ch6/qhAdvCh6_Corridor1.h"

#include "engine/scene/TransformNode.h"
#include "engine/ui/PaneObject.h"
#include "game/scenes/SceneScript.h"

using namespace script;

namespace {

constexpr const char* kTorchItem = "item_ch6Torch";

// The flame of the torch, drawn in the overlay.
TransformNode* TorchFlame(qhAdventure& scene)
{
    PaneObject* overlay = scene.GetOverlayPanel();
    return overlay ? scene.FindNode("6_torch", overlay) : nullptr;
}

} // namespace

void qhAdvCh6_Corridor1::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    RandomizeOverlayPhases(*this);
    m_shieldOpen = SceneSet("m_shield_off");
    m_scrollTaken = SceneSet("m_scroll_taken");
    TransformNode* torch = FindNode(kTorchItem);
    // A torch node that is missing or hidden counts as taken. The flame is a separate overlay node
    // and does not follow the item, so it is set from this field.
    m_torchTaken = !torch || !torch->IsVisible(false);
    if (TransformNode* flame = TorchFlame(*this))
        flame->SetVisible(!m_torchTaken);
    // With the shield shut bg_Default shows; open with the scroll still there, both opened
    // pictures show; once the scroll is taken, bg_Opened_Shield stays and bg_Clear_Knight replaces
    // bg_Opened_Knight.
    Show(*this, "bg_Opened_Knight", m_shieldOpen && !m_scrollTaken);
    Show(*this, "bg_Opened_Shield", m_shieldOpen);
    Show(*this, "bg_Default", !m_shieldOpen);
    Show(*this, "bg_Clear_Knight", m_scrollTaken);
    Show(*this, "zone_shield", !m_scrollTaken);
}

bool qhAdvCh6_Corridor1::PickUpItem(TransformNode* item)
{
    if (Named(item, kTorchItem))
        if (TransformNode* flame = TorchFlame(*this))
            flame->PlayAnimation("fadeout", 0.5f);
    return qhAdventure::PickUpItem(item);
}

bool qhAdvCh6_Corridor1::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (!held && Named(zone, "zone_shield")) {
        // A third click in the same visit changes nothing but is still consumed, as zone_shield is
        // hidden only by the next Load.
        if (!m_shieldOpen) {
            m_shieldOpen = true;
            SetScene("m_shield_off", 1);
            Animate(*this, "bg_Default", "fadeout", 0.2f);
            ShowAnimated(*this, "bg_Opened_Knight", "fadeins", 0.2f);
            ShowAnimated(*this, "bg_Opened_Shield", "fadeins", 0.2f);
            Sound("ch1_set_handle");
        } else if (!m_scrollTaken) {
            m_scrollTaken = true;
            SetScene("m_scroll_taken", 1);
            SetGlobal("ch6_legend_read", 1);
            Animate(*this, "bg_Opened_Knight", "fadeout", 0.2f);
            ShowAnimated(*this, "bg_Clear_Knight", "fadeins", 0.2f);
            OpenPopup("Info_Scroll");
            ClueActivated(2);
            Sound("ch2_jaket");
        }
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}
