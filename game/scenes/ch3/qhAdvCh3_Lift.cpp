/*
 * Runs the lift scene through three stages: 0 with water in the shaft, 1 once the pump is fuelled,
 * and 2 once the puzzle is solved and the way to the dig site is open. Load lays out the scene for
 * its stage by hiding the nodes that do not belong to it. The changes between stages are played as
 * chains of timed calls, with input blocked while they run. A note can also cover the scene, and
 * it blocks input until it is closed.
 */
#include "game/scenes/ch3/qhAdvCh3_Lift.h"

#include "engine/core/Callback.h"
#include "engine/core/StringUtils.h"
#include "engine/render/Gfx.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/ParticleManager.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelManager.h"
#include "game/flow/qhGameManager.h"
#include "game/scenes/SceneScript.h"

using namespace script;

namespace {

// Does nothing when the pump panel is not loaded, so callers need not check for it.
void PausePumpPanel(bool paused)
{
    if (PaneObject* pump = PanelManager::Instance()->FindPanel("Main_pompa"))
        pump->PauseAnimations(paused);
}

} // namespace

void qhAdvCh3_Lift::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    ClueActivated(0);
    PanelManager::Instance()->AddPanel("Main_ch3_Lift_1", nullptr);
    m_pumpFuelled = SceneSet("m_bensin_on");
    m_puzzleSolved = GlobalSet("LiftPuzzleComplete");
    Show(*this, "bg_lift_note", false);
    Show(*this, "bg_black_screen", false);
    if (!m_puzzleSolved)
        MiddleHighlight(*this, "zone_note");
    if (!m_pumpFuelled)
        MiddleHighlight(*this, "zone_nasos");
    if (!m_puzzleSolved)
        PlainHighlight(*this, "zone_gomg_RGPuzzle", false);
    else if (GetStage() == 2)
        MiddleHighlight(*this, "zone_goto_Dig");

    // Each branch names what to hide and leaves the rest as the base class loaded it. Stage 1
    // hides the water and the pump zone, while stage 2 hides the open cover, the closed chain and
    // the puzzle.
    if (GetStage() == 1) {
        for (const char* node : {"bg_cover_on", "bg_Chain_opend", "bg_whater", "zone_nasos", "zone_goto_Dig"})
            Show(*this, node, false);
    } else if (GetStage() == 2) {
        for (const char* node : {"bg_cover_off", "bg_Chain_closed", "bg_puzzle", "bg_whater", "zone_nasos",
                                 "zone_gomg_RGPuzzle", "bg_lift_light_off"})
            Show(*this, node, false);
    } else {
        for (const char* node : {"bg_foreground_0A", "bg_cover_on", "bg_Chain_opend", "zone_goto_Dig"})
            Show(*this, node, false);
        PlayLoopSound(*this, "ch3_cable", -1.0f);
        if (TransformNode* under = FindNode("bg_sparkles"))
            m_sparks = ParticleManager::Instance()->CreateEmitter(under, "sparkles", 0.0f, 0.0f);
        // Any stage other than 1 or 2, such as a negative one, ends up here and becomes 0.
        SetStage(0);
    }
    // The pump stands still on entry; fuelling it starts the animation and ShowForeground pauses
    // it again.
    if (PaneObject* pump = PanelManager::Instance()->AddPanel("Main_pompa", nullptr))
        pump->PauseAnimations(true);
    // The player has come back from solving the puzzle. The scene was laid out for stage 1 above,
    // so CloseCover can animate the change from it, and storing stage 2 now makes a later load go
    // straight to the finished layout.
    if (m_puzzleSolved && GetStage() == 1) {
        ClueDone(2);
        qhGameManager::Instance()->AddDelayedCall(0.47f, 0, Callback::Member<&qhAdvCh3_Lift::CloseCover>(this));
        SetStage(2);
    }
    if (SafeStrCmp(previousName, "Dig") == 0)
        if (TransformNode* lift = FindNode("bg_lift")) {
            lift->PlayAnimation("lift_up_end", -1.0f);
            lift->SetTime(1.5f);
        }
}

// First step after the puzzle: the cover closes and the way down appears. OpenChain follows after
// 1.0 s and its longest animation is given 0.6, so about 1.6 s are needed and the block of 2.0 s
// covers both steps.
void qhAdvCh3_Lift::CloseCover(CallbackArg)
{
    Animate(*this, "bg_cover_off", "fadeout", 1.0f);
    ShowAnimated(*this, "bg_cover_on", "fadein", 1.0f);
    Animate(*this, "bg_puzzle", "fadeout", 1.0f);
    Show(*this, "zone_goto_Dig", true);
    Show(*this, "zone_gomg_RGPuzzle", false);
    qhGameManager::Instance()->AddDelayedCall(1.0f, 0, Callback::Member<&qhAdvCh3_Lift::OpenChain>(this));
    BlockInputFor(2.0f);
}

void qhAdvCh3_Lift::OpenChain(CallbackArg)
{
    Animate(*this, "bg_Chain_closed", "fadeout", 0.5f);
    ShowAnimated(*this, "bg_Chain_opend", "fadein", 0.5f);
    Animate(*this, "bg_lift_light_off", "blinkmain_blink_anim", 0.6f);
    MiddleHighlight(*this, "zone_goto_Dig");
}

// Runs 2.0 s after the pump is fuelled. The water's fade is given 1.5, which together makes the
// 3.5 s for which the click blocked input.
void qhAdvCh3_Lift::DrainWater(CallbackArg)
{
    if (TransformNode* water = FindNode("bg_whater"))
        water->PlayAnimationNameCb("fadeout", 1.5f, &qhAdvCh3_Lift::ShowForeground);
}

// The end of the water's fade, in the lift's scene.
void qhAdvCh3_Lift::ShowForeground(CallbackArg)
{
    if (auto* lift = dynamic_cast<qhAdvCh3_Lift*>(GetTopAdventure()))
        Show(*lift, "bg_foreground_0A", true);
    // Outside the check above, so the pump stops even if another scene is on top by now.
    PausePumpPanel(true);
}

void qhAdvCh3_Lift::OpenNote()
{
    if (TransformNode* note = FindNode("zone_note"))
        Unhighlight(*this, note, true);
    HideMessage();
    Show(*this, "bg_note_close", true);
    ShowAnimated(*this, "bg_black_screen", "fadein", 0.5f);
    ShowAnimated(*this, "bg_lift_note", "note_app", 0.5f);
    ClueActivated(1);
    ClueActivated(2);
    m_noteOpen = true;
    // Input stays blocked while the note is up; CloseNote is what lifts the block, so each opening
    // needs a matching close.
    SetInputBlocked(true);
}

void qhAdvCh3_Lift::CloseNote()
{
    // Without this check a stray close would lift an input block that the note did not set.
    if (!m_noteOpen)
        return;
    if (Gfx::Exists())
        Gfx::Instance()->RemoveCaption();
    m_noteOpen = false;
    Show(*this, "bg_note_close", false);
    Animate(*this, "bg_lift_note", "fadeout", 0.3f);
    Animate(*this, "bg_black_screen", "fadeout", 0.3f);
    SetInputBlocked(false);
}

// A free function gets no scene pointer, so it looks up the top adventure and ignores the action
// when that is not the lift.
void OnLiftNoteClose(PanelControl*)
{
    if (auto* lift = dynamic_cast<qhAdvCh3_Lift*>(GetTopAdventure()))
        lift->CloseNote();
}

bool qhAdvCh3_Lift::OnZoneHover(TransformNode* zone, TransformNode* held, bool enter)
{
    // Before the pump is fuelled the puzzle zone does not react to hovering, though a click on it
    // still gives a remark.
    if (Named(zone, "zone_gomg_RGPuzzle") && GetStage() <= 0)
        return false;
    return qhAdventure::OnZoneHover(zone, held, enter);
}

void qhAdvCh3_Lift::ReviewCommand(CommandRecord& record)
{
    // The fade and lift animation belong to the ride down; other commands keep their settings.
    if (record.name != "Dig")
        return;
    record.fadeTime = 1.0f;
    record.delay = 0.5f;
    if (TransformNode* lift = FindNode("bg_lift"))
        lift->PlayAnimation("lift_down_beg", -1.0f);
    Sound("ch3_lift");
}

bool qhAdvCh3_Lift::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (!held) {
        if (Named(zone, "zone_nasos") && GetStage() < 1 && !m_pumpFuelled) {
            NeedItem("tank");
            ShowRemark("$ID_CH3_LIFT1_NASOS", 2, true);
            Unhighlight(*this, zone);
            return true;
        }
        if (Named(zone, "zone_tank") && GetStage() < 1 && !m_pumpFuelled) {
            ShowRemark("$ID_CH3_LIFT1_TANK", 2, true);
            return true;
        }
        if (Named(zone, "zone_gomg_RGPuzzle")) {
            Unhighlight(*this, zone);
            // The puzzle opens through the base class at stage 1 alone: earlier a remark explains,
            // and at stage 2 the click is reported as not handled.
            if (GetStage() < 1) {
                ShowRemark("$ID_CH3_LIFT1_MG", 2, true);
                return true;
            }
            if (GetStage() == 1)
                return qhAdventure::OnZoneClick(zone, nullptr);
            return false;
        }
        if (Named(zone, "zone_goto_Dig") && GetStage() < 2) {
            OpenNote();
            return true;
        }
        if (Named(zone, "zone_goto_Dig") && GetStage() == 2) {
            ClueDone(0);
            Unhighlight(*this, zone);
            return qhAdventure::OnZoneClick(zone, nullptr);
        }
    } else if (Named(zone, "zone_nasos") && Named(held, "tank") && !m_pumpFuelled) {
        // The member stops a second fuelling in this visit, and the scene value restores the state
        // on later loads.
        m_pumpFuelled = true;
        SetScene("m_bensin_on", 1);
        ClueDone(1);
        ReleaseHeldItem(false);
        SetStage(1);
        qhGameManager::Instance()->AddDelayedCall(2.0f, 0, Callback::Member<&qhAdvCh3_Lift::DrainWater>(this));
        BlockInputFor(3.5f);
        zone->SetVisible(false);
        StopLoopSound(*this, "ch3_cable");
        Sound("ch3_nasos");
        Sound("ch3_benzin");
        Unhighlight(*this, zone);
        PausePumpPanel(false);
        // The sparks are created in the stage 0 layout and only if their node is found, so the
        // reference may be empty.
        if (ParticleEmitter* sparks = m_sparks.Get())
            sparks->StopEmission();
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}
