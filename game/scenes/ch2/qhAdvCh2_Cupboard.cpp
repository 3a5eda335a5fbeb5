/*
 * Runs a cupboard where the jacket must be taken before the crowbar can open the door and uncover
 * the sponge. Both steps are kept in global flags, which the hall reads to draw the same cupboard.
 * Load rebuilds the scene from them, and OnZoneClick changes member, flag and nodes together.
 */
#include "game/scenes/ch2/qhAdvCh2_Cupboard.h"

#include "game/scenes/SceneScript.h"

using namespace script;

void qhAdvCh2_Cupboard::CloseOverlay()
{
    // Both Load and the forcing of the door come here, and a scene without an overlay is left as
    // it is.
    if (PaneObject* overlay = GetOverlayPanel())
        overlay->Release();
}

void qhAdvCh2_Cupboard::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    m_jacketTaken = GlobalSet("ch2_jaket_off");
    m_doorOpened = GlobalSet("ch2_cpb_door_opened");
    Show(*this, "bg_Jacket", !m_jacketTaken);
    Show(*this, "bg_open_door", m_doorOpened);
    Show(*this, "item_mochalka", m_doorOpened);
    Show(*this, "zone_door", !m_doorOpened);
    // The overlay belongs to the shut door. While it is there the sponge is hidden, so its
    // highlight is taken off too and comes back only when the door is forced.
    if (m_doorOpened)
        CloseOverlay();
    else if (TransformNode* sponge = FindNode("item_mochalka"))
        Unhighlight(*this, sponge, false);
}

bool qhAdvCh2_Cupboard::PickUpItem(TransformNode* item)
{
    // Whichever item is picked up, the flag is set, and the hall then hides its way to the
    // cupboard.
    SetGlobal("ch2_cupboard_off", 1);
    return qhAdventure::PickUpItem(item);
}

bool qhAdvCh2_Cupboard::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (!held && Named(zone, "zone_jacket") && !m_jacketTaken) {
        m_jacketTaken = true;
        SetGlobal("ch2_jaket_off", 1);
        ShowAnimated(*this, "bg_Jacket", "fadeout", 0.5f);
        ShowMessage("$ID_CH2_Cupboard_Shirt");
        Sound("ch2_jaket");
        zone->SetVisible(false);
        AddToBar("ch2_Jacket");
        return true;
    }
    if (!held && Named(zone, "zone_door") && !m_doorOpened) {
        ShowRemark("$ID_CH2_Cupboard_Doors", 2, true);
        return true;
    }
    // With the jacket still in place the crowbar does nothing here and the click goes to the base
    // class.
    if (Named(held, "lom") && Named(zone, "zone_door") && m_jacketTaken && !m_doorOpened) {
        m_doorOpened = true;
        SetGlobal("ch2_cpb_door_opened", 1);
        Show(*this, "bg_open_door", true);
        Show(*this, "zone_door", false);
        Animate(*this, "bg_open_door", "fadein", 0.5f);
        Show(*this, "item_mochalka", true);
        ReleaseHeldItem(true);
        CloseOverlay();
        Sound("ch2_door2");
        if (TransformNode* sponge = FindNode("item_mochalka"))
            Highlight(*this, sponge, HighlightLevel::Plain);
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}
