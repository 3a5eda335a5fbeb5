/*
 * Runs the car search, where two small puzzles hold back some of the objects. Load restores both
 * puzzles from scene variables, picks the objects once and starts the mode when the search is
 * unlocked. OnHOObjectActivated opens the zones of a puzzle when one of its objects is listed, and
 * OnZoneClick solves it: a click opens the glovebox, the bullet loads the revolver. Each solution
 * is saved and unlocks its objects, and EndHOMode gives the reward and leads to the gate.
 */
#include "game/scenes/ch2/qhAdvCh3_CarHO.h"

#include "game/scenes/SceneScript.h"

using namespace script;

namespace {

// These names are locked and hidden behind the closed glovebox and freed together; a new object in
// there must be added here.
const char* const kGloveboxTools[] = {"pipe wrench", "screw-driver", "monkey wrench", "ratchet", "postcard"};

bool IsGloveboxTool(const TransformNode* node)
{
    for (const char* tool : kGloveboxTools)
        if (Named(node, tool))
            return true;
    return false;
}

} // namespace

void qhAdvCh3_CarHO::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    const bool searchOpen = GlobalSet("ch2_CarHO1_unloked");
    m_gloveboxOpen = SceneSet("m_verh_opened");
    m_gunLoaded = SceneSet("m_gun_loaded");
    Show(*this, "bg_LotokClose", !m_gloveboxOpen);
    Show(*this, "bg_LotokOpen", m_gloveboxOpen);
    Show(*this, "bg_LotokOpenShadow", m_gloveboxOpen);
    Show(*this, "bg_RevolverOpened", !m_gunLoaded);
    Show(*this, "RevolverClosed", m_gunLoaded);
    Show(*this, "bg_bullet", !m_gunLoaded);
    for (const char* zone : {"zone_door", "zone_gun", "zone_bullet"})
        Show(*this, zone, false);

    // The pick does not wait for the unlock flag. On an early visit the objects are chosen and
    // stage 0 is set, and a later Load with the flag set starts the search with that pick.
    if (GetStage() != 0 && GetStage() != 1) {
        RegisterObject(*this, "lantern");
        RegisterObject(*this, "RevolverClosed");
        PickRandomObjects(20, 0);
        SetStage(0);
    }
    if (searchOpen && GetStage() == 0) {
        StartHOMode("label_*");
        if (!m_gunLoaded)
            LockGroup(FindNode("RevolverClosed"), true, "bg_RevolverOpened", "bg_bullet");
        // The tools are hidden as well as locked, so opening the glovebox has to undo both.
        if (!m_gloveboxOpen)
            for (const char* tool : kGloveboxTools) {
                LockGroup(FindNode(tool), true, "zone_door", nullptr);
                Show(*this, tool, false);
            }
    }
}

void qhAdvCh3_CarHO::OnHOObjectActivated(TransformNode* object)
{
    if (Named(object, "RevolverClosed") && !m_gunLoaded) {
        Show(*this, "zone_gun", true);
        Show(*this, "zone_bullet", true);
        m_revolverListed = true;
    } else if (IsGloveboxTool(object) && !m_gloveboxOpen) {
        Show(*this, "zone_door", true);
        m_toolsListed = true;
    }
}

bool qhAdvCh3_CarHO::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    // Both flags are needed: the revolver must have come up in the list and still be unloaded.
    // Once it is loaded, the bullet and gun zones no longer react here.
    const bool revolverWaits = m_revolverListed && !m_gunLoaded;
    if (!held) {
        if (Named(zone, "zone_bullet") && revolverWaits) {
            HoldItem(FindNode("bg_bullet"), false);
            return true;
        }
        if (Named(zone, "zone_gun") && revolverWaits) {
            ShowMessage("$ID_CH2_CarHO_Revolver_click");
            return true;
        }
        if (Named(zone, "zone_door") && m_toolsListed && !m_gloveboxOpen) {
            m_gloveboxOpen = true;
            ShowAnimated(*this, "bg_LotokOpen", "fadein", 0.5f);
            ShowAnimated(*this, "bg_LotokOpenShadow", "fadein", 0.5f);
            Animate(*this, "bg_LotokClose", "fadeout", 0.5f);
            // Saved at once, so a later Load shows the open glovebox and skips the locking of the
            // tools.
            SetScene("m_verh_opened", 1);
            for (const char* tool : kGloveboxTools)
                SetGroupLocked(FindNode(tool), false);
            for (const char* tool : kGloveboxTools)
                Show(*this, tool, true);
            Show(*this, "zone_door", false);
            Sound("ch2_door2");
            return true;
        }
    } else if (Named(zone, "zone_gun") && Named(held, "bg_bullet") && revolverWaits) {
        m_gunLoaded = true;
        SetScene("m_gun_loaded", 1);
        ShowAnimated(*this, "RevolverClosed", "fadein", 0.5f);
        Animate(*this, "bg_RevolverOpened", "fadeout", 0.5f);
        // The revolver cannot be found while its group is locked, so loading it must end with this
        // unlock.
        SetGroupLocked(FindNode("RevolverClosed"), false);
        ReleaseHeldItem(false);
        Show(*this, "zone_gun", false);
        Show(*this, "zone_bullet", false);
        Sound("ch1_radio");
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}

void qhAdvCh3_CarHO::EndHOMode()
{
    // The base class ends the mode first; the scene change to the gate follows whatever the stage,
    // but the reward is tied to stage 0.
    qhAdventure::EndHOMode();
    if (GetStage() == 0)
        GiveSearchReward(*this, "fonarik", true, "ch2_CarHO1_finished", 1);
    SetPendingScene("Gate");
}
