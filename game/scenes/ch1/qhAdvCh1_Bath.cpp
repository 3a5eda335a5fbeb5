/*
 * Runs the bath scene from the saved flags for drained water and removed head. Clicking the chain
 * zone sets "m_after_movie" and starts a movie that leads back to this scene, where Load sees the
 * flag and calls Drain to switch from wet to dry. Clicking the doll's head then starts a timed
 * chain, OnDollWakes, OnFlash, OnFlashShown, OnFlashOver, in which each step schedules the next.
 */
#include "game/scenes/ch1/qhAdvCh1_Bath.h"

#include "engine/audio/SoundManager.h"
#include "engine/scene/Model.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelControl.h"
#include "game/flow/qhGameData.h"
#include "game/flow/qhGameManager.h"
#include "game/scenes/SceneScript.h"
#include "game/scenes/ch1/Ch1Ambience.h"

using namespace script;

namespace {

constexpr const char* kLightningOn = "6_lightningwater_on.png";
constexpr const char* kLightningOff = "7_lightningwater_off.png";
const math::vector2 kOutOfSight{1000.0f, 1000.0f};

} // namespace

void qhAdvCh1_Bath::ShowLightning(bool waterOff, bool placeCurrent)
{
    PaneObject* overlay = GetOverlayPanel();
    if (!overlay)
        return;
    TransformNode* hidden = FindNode(waterOff ? kLightningOn : kLightningOff, overlay);
    TransformNode* current = FindNode(waterOff ? kLightningOff : kLightningOn, overlay);
    // With waterOff true the "on" picture goes to (1000, 1000), and with false the "off" one does.
    if (hidden)
        hidden->SetPosition(kOutOfSight);
    // Load passes false and leaves this picture where it is. Drain passes true, because the Load
    // just before it ran with the water still on and moved the "off" picture away.
    if (current && placeCurrent)
        current->SetPosition({0.0f, 0.0f});
}

void qhAdvCh1_Bath::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    m_waterOff = GlobalSet("ch1_water_off");
    m_headOff = SceneSet("m_head_off");
    // The head can be clicked only between draining and its removal.
    Show(*this, "zone_head", m_waterOff && !m_headOff);
    if (!m_waterOff)
        Show(*this, "item_ch1_Handle", false);
    Show(*this, "bg_water", !m_waterOff);
    Show(*this, "zone_cep", !m_waterOff);
    Show(*this, "bg_doll_head", false);
    Show(*this, "bg_doll_bg", false);
    if (PanelControl* head = FindNode("bg_doll_head")) {
        // The head's sprite animation is held still here until OnDollWakes starts it.
        head->SetSpriteAnimFlags(true, false);
        head->SetSpriteAnimsRunning(false);
    }
    Show(*this, "bg_White_screen", false);
    Highlight(*this, "zone_cep", HighlightLevel::Plain, {.unlessUsed = true});
    if (m_waterOff)
        Highlight(*this, "zone_head", HighlightLevel::Plain, {.unlessUsed = true});
    else
        Unhighlight(*this, "item_ch1_Handle", false);
    ShowLightning(m_waterOff, false);
    AddCh1Ambience(*this);
    // This comes last because Drain changes the wet state that the lines above have just set up.
    if (SceneSet("m_after_movie"))
        Drain();
}

// Back from the drain movie: the water goes, once.
void qhAdvCh1_Bath::Drain()
{
    // Cleared first, so that the next Load does not drain again; "ch1_water_off" keeps the result
    // from then on.
    SetScene("m_after_movie", 0);
    m_waterOff = true;
    Animate(*this, "bg_water", "fadeout", 1.0f);
    SetGlobal("ch1_water_off", 1);
    Show(*this, "item_ch1_Handle", true);
    Highlight(*this, "zone_head", HighlightLevel::Plain, {.unlessUsed = true});
    Highlight(*this, "item_ch1_Handle", HighlightLevel::Plain);
    ShowLightning(true, true);
    Show(*this, "zone_cep", false);
    Sound("ch1_bath");
    Unhighlight(*this, "zone_cep", true);
}

bool qhAdvCh1_Bath::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (!held && Named(zone, "zone_head") && !m_headOff && m_waterOff) {
        // Set before the chain starts, so a second click on the head cannot start it twice.
        m_headOff = true;
        Unhighlight(*this, "zone_head", true);
        SetScene("m_head_off", 1);
        BlockInputFor(2.5f);
        // The chain takes 2.0 + 1.0 + 0.2 + 0.34 s and then a 0.2 s fade, 3.74 s in all, so this
        // block of 4.5 outlasts it.
        qhGameManager::Instance()->BlockInput(4.5f);
        for (const char* name : {"bg_doll_head", "bg_doll_bg"}) {
            Show(*this, name, true);
            Animate(*this, name, "fadein", 0.5f);
        }
        qhGameManager::Instance()->AddDelayedCall(2.0f, 0, Callback::Member<&qhAdvCh1_Bath::OnDollWakes>(this));
        ResetCursor();
        return true;
    }
    if (!held && Named(zone, "zone_cep") && !m_waterOff) {
        SetScene("m_after_movie", 1);
        qhGameManager::Instance()->StartMovieThenAdventure("Main_Bath", GetChapter(), GetChapter(), "Bath", false,
                                                           true);
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}

void qhAdvCh1_Bath::OnDollWakes(CallbackArg)
{
    if (PanelControl* head = FindNode("bg_doll_head"))
        head->SetSpriteAnimsRunning(true);
    Sound("Scrip1");
    qhGameManager::Instance()->AddDelayedCall(1.0f, 0, Callback::Member<&qhAdvCh1_Bath::OnFlash>(this));
}

void qhAdvCh1_Bath::OnFlash(CallbackArg)
{
    if (PanelControl* flash = FindNode("bg_White_screen")) {
        flash->SetVisible(true);
        flash->PlayAnimationNameCb("fadein", 0.2f, &qhAdvCh1_Bath::OnFlashShown);
    }
}

// The flash belongs to the scene's panel, whose level is the scene.
void qhAdvCh1_Bath::OnFlashShown(CallbackArg node)
{
    // A static callback has no this, so the scene is taken from the top adventure. The cast gives
    // null when another scene is on top, and the chain then stops here.
    auto* flash = FromCallbackArg<TransformNode*>(node);
    auto* bath = dynamic_cast<qhAdvCh1_Bath*>(GetTopAdventure());
    if (!flash || !bath)
        return;
    qhGameManager::Instance()->AddDelayedCall(0.34f, 0, Callback::Member<&qhAdvCh1_Bath::OnFlashOver>(bath));
}

void qhAdvCh1_Bath::OnFlashOver(CallbackArg)
{
    Animate(*this, "bg_White_screen", "fadeout", 0.2f);
    Show(*this, "bg_doll_head", false);
    Show(*this, "bg_doll_bg", false);
    ShowMessage("$ID_SCARY_CH1_KUKLA");
}

bool qhAdvCh1_Bath::PickUpItem(TransformNode* item)
{
    // Set for whichever item is picked up here; the bathroom's Load reads it to stop pointing to
    // the bath.
    SetGlobal("ch1_bath_complete", 1);
    return qhAdventure::PickUpItem(item);
}
