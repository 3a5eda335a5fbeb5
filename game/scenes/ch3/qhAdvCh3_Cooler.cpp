/*
 * Runs the water cooler as a small state machine on m_glass: no glass, empty, hot or cold.
 * OnZoneClick takes a glass from the stack, sets it down, starts a tap or takes the glass away.
 * RunTap starts the animations and books two delayed calls, StartBubbles and then FillGlass, which
 * turns the empty glass into a hot or cold one. The state is saved in a scene variable, and Load
 * rebuilds the picture from it.
 */
#include "game/scenes/ch3/qhAdvCh3_Cooler.h"

#include "engine/core/Callback.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/ParticleManager.h"
#include "engine/scene/TransformNode.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelManager.h"
#include "game/flow/qhGameManager.h"
#include "game/scenes/SceneScript.h"

using namespace script;

namespace {

// The parts of one tap.
struct Tap {
    const char* active;
    const char* idle;
    const char* panel;
    // Delay from opening the tap to the bubbles. It must stay below the 3.5 after which FillGlass
    // runs, or the bubbles would start with nothing left to stop them; 1.5 and 0.63 both fit.
    float bubblesAfter;
};

// The order matters: the entry is found as tap - 1, so kHot (1) reads the red row and kCold (2)
// the blue one.
const Tap kTaps[] = {
    {"bg_red_active", "bg_red_default", "Main_ch3_Cooler_hotdrink", 1.5f},
    {"bg_blue_active", "bg_blue_default", "Main_ch3_Cooler_colddrink", 0.63f},
};

// The cursor a glass standing on the cooler shows.
constexpr int kGlassCursor = 3;

} // namespace

void qhAdvCh3_Cooler::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    m_glass = SceneValue("m_stakan_on");
    m_glassTaken = SceneSet("m_stakan_taken");
    // The comparisons rely on the order of the states: -1 shows nothing, 0 the glass, 1 the glass
    // with water and bg_par, 2 the glass with water.
    Show(*this, "bg_whater", m_glass >= kHot);
    Show(*this, "bg_par", m_glass == kHot);
    Show(*this, "bg_Plastic_glass", m_glass >= kEmpty);
    SetGlassTag(m_glass >= kEmpty ? kGlassCursor : 0);
    Show(*this, "zone_stakans", !m_glassTaken);
    Show(*this, "bg_stakan_taken", !m_glassTaken);
    Show(*this, "bg_red_active", false);
    Show(*this, "bg_blue_active", false);
    SetStage(0);
}

void qhAdvCh3_Cooler::SetGlassTag(int tag)
{
    if (TransformNode* zone = FindNode("zone_stakan"))
        zone->SetTag(tag);
}

void qhAdvCh3_Cooler::RunTap(int tap)
{
    const Tap& t = kTaps[tap - 1];
    ShowAnimated(*this, t.active, "fadein", 0.5f);
    Animate(*this, t.idle, "fadeout", 0.5f);
    qhGameManager* game = qhGameManager::Instance();
    game->AddDelayedCall(3.5f, 0, Callback::Member<&qhAdvCh3_Cooler::FillGlass>(this));
    // Slightly longer than the 3.5 before FillGlass. If the glass could be taken earlier,
    // FillGlass would then mark a glass as filled that is no longer there.
    BlockInputFor(3.6f);
    // The panel is kept so that taking the glass can close it.
    m_drinkPanel = PanelManager::Instance()->AddPanel(t.panel, nullptr);
    m_runningTap = tap;
    Sound("ch3_cooler");
    ResetCursor();
    game->AddDelayedCall(t.bubblesAfter, 0, Callback::Member<&qhAdvCh3_Cooler::StartBubbles>(this));
}

void qhAdvCh3_Cooler::StartBubbles(CallbackArg)
{
    TransformNode* background = FindNode("bg_Background");
    if (!background)
        return;
    PositionTableRef points;
    background->GetPositions(points);
    const math::vector2 at = points.GetPoint("bubbles");
    ParticleEmitter* bubbles = ParticleManager::Instance()->CreateEmitter(background, "bubbles", at.x, at.y);
    if (!bubbles)
        return;
    bubbles->SetName("bubbles");
    bubbles->NotifySprite();
    // FillGlass needs this reference to stop the emitter. It stays empty when the background or
    // the emitter is missing, which is why FillGlass tests it.
    m_bubbles = bubbles;
}

void qhAdvCh3_Cooler::FillGlass(CallbackArg)
{
    if (m_runningTap == kHot || m_runningTap == kCold) {
        const Tap& t = kTaps[m_runningTap - 1];
        Animate(*this, t.active, "fadeout", 0.5f);
        Animate(*this, t.idle, "fadein", 0.5f);
        m_glass = m_runningTap;
    }
    if (ParticleEmitter* bubbles = m_bubbles.Get()) {
        bubbles->AttachTo(TransformNode::GetRoot(), true);
        bubbles->StopEmission();
        m_bubbles = nullptr;
    }
    // The filled state is saved here and not in RunTap, so until the tap is done the scene
    // variable still says empty.
    SetScene("m_stakan_on", m_glass);
}

bool qhAdvCh3_Cooler::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (held) {
        // Just the empty glass is accepted, and just on a free place; a filled one has another
        // item name and goes to the base class.
        if (Named(zone, "zone_stakan") && Named(held, "Plastic_glass") && m_glass == kNoGlass) {
            m_glass = kEmpty;
            SetScene("m_stakan_on", kEmpty);
            ShowAnimated(*this, "bg_Plastic_glass", "fadein", 0.2f);
            ReleaseHeldItem(false);
            Sound("ch3_put_glass");
            SetGlassTag(kGlassCursor);
            return true;
        }
        return qhAdventure::OnZoneClick(zone, held);
    }
    const bool tapZone = Named(zone, "zone_hot") || Named(zone, "zone_cold");
    if (tapZone && m_glass == kNoGlass) {
        ShowMessage("$ID_CH3_COOLER_KRAN");
        return true;
    }
    // The stack gives a single glass: the flag is saved, and Load then hides the stack zone.
    if (Named(zone, "zone_stakans") && !m_glassTaken) {
        Animate(*this, "bg_stakan_taken", "fadeout", 0.5f);
        m_glassTaken = true;
        SetScene("m_stakan_taken", 1);
        GiveItemFromNode("Plastic_glass", zone, 2.5f);
        Sound("ch3_take_glass");
        zone->SetVisible(false);
        return true;
    }
    // A tap runs into an empty glass. With a filled one the click falls through to the base class,
    // so hot and cold never mix.
    if (tapZone && m_glass == kEmpty) {
        RunTap(Named(zone, "zone_hot") ? kHot : kCold);
        return true;
    }
    if (Named(zone, "zone_stakan") && m_glass >= kEmpty) {
        static const char* const kGlasses[] = {"Plastic_glass", "Plastic_glass_hot", "Plastic_glass_cold"};
        Animate(*this, "bg_Plastic_glass", "fadeout", 0.2f);
        // The state doubles as the index: 0 gives the empty glass, 1 the hot and 2 the cold one. A
        // value above kCold falls back to the empty glass instead of reading past the array.
        GiveItemFromNode(kGlasses[m_glass <= kCold ? m_glass : kEmpty], zone, 2.5f);
        m_glass = kNoGlass;
        SetScene("m_stakan_on", kNoGlass);
        // There is no panel for an empty glass or for one restored by Load, so the reference may
        // be null.
        if (PaneObject* panel = m_drinkPanel.Get()) {
            panel->Close(true, true);
            m_drinkPanel = nullptr;
        }
        Sound("ch3_take_glass");
        SetGlassTag(0);
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}
