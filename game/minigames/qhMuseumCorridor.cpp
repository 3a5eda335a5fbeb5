/*
 * Runs a painting puzzle in which the player dips a brush into pots, colours the strokes of a mask
 * and wipes them with an eraser. A hand node follows the pointer: its first child is the carried
 * tool and its tag is the chosen colour, which Update passes through PaintUnder to Paint. Paint
 * records each change in a table that outlives the level, then compares the stroke tags with the
 * digits in their names. Once few enough are wrong, it locks the canvas and Win follows a second
 * later, moving the mask, handing out the item and leading back to the corridor.
 */
#include "game/minigames/qhMuseumCorridor.h"

#include "engine/audio/SoundManager.h"
#include "engine/core/Mouse.h"
#include "engine/render/Gfx.h"
#include "engine/resources/Saver.h"
#include "engine/scene/AnimationManager.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Model.h"
#include "engine/scene/NodeSearch.h"
#include "engine/ui/PaneObject.h"
#include "game/adventure/qhDiary.h"
#include "game/adventure/qhInventory.h"
#include "game/flow/qhGameData.h"
#include "game/flow/qhGameManager.h"
#include "game/minigames/MinigameNodes.h"
#include "game/minigames/MinigameTableBlock.h"

#include "engine/core/Log.h"

namespace {

constexpr float kBlobFade = 0.15f;
constexpr float kStrokeFade = 0.07f;

// One record per stroke, found by name. The table is shared by all instances and stays filled when
// a level closes; empty means the puzzle has not been set up yet in this game.
std::vector<MuseumCorridorRecord> g_state;

// The digit a name starts with, -1 without one.
int LeadingDigit(const TransformNode* node)
{
    const char* name = node->GetName();
    return name && name[0] >= '0' && name[0] <= '9' ? name[0] - '0' : -1;
}

// Guards the index into kColours; -1, the value for no colour, fails here.
bool IsColour(int index) { return index >= 0 && index < qhMuseumCorridor::kColourCount; }

void HideAtEnd(CallbackArg node)
{
    if (auto* n = FromCallbackArg<TransformNode*>(node))
        n->SetVisible(false);
}

void ReleaseAtEnd(CallbackArg node)
{
    if (auto* n = FromCallbackArg<TransformNode*>(node))
        n->Release();
}

// Second half of a ghost's life: it has stood unchanged for kStrokeFade, now fades for the same
// time and is then released, about 0.14 seconds in all.
void GhostFade(CallbackArg node)
{
    FromCallbackArg<TransformNode*>(node)->PlayAnimationNameCb("fadeout", kStrokeFade, &ReleaseAtEnd);
}

void FadeIn(TransformNode* node)
{
    if (!node)
        return;
    node->SetVisible(true);
    node->PlayAnimation("fadein", kBlobFade);
}

// The node is hidden only when the fade ends, so it still counts as visible during the fade. Null
// is accepted because slot 0 of the blob list is empty.
void FadeOutIfVisible(TransformNode* node)
{
    if (node && node->IsVisible(false))
        node->PlayAnimationNameCb("fadeout", kBlobFade, &HideAtEnd);
}

void MaskArrived(CallbackArg node)
{
    if (auto* minigame = MinigameOf<qhMuseumCorridor>(FromCallbackArg<TransformNode*>(node)))
        minigame->OnMaskArrived();
}

void WinAtEnd(CallbackArg node)
{
    if (auto* minigame = MinigameOf<qhMuseumCorridor>(FromCallbackArg<TransformNode*>(node)))
        minigame->Win(0);
}

void ShowSystemCursor(bool on)
{
    if (!Gfx::Exists())
        return;
    if (on)
        Gfx::Instance()->ShowCursor();
    else
        Gfx::Instance()->HideCursor();
}

Model* StrokeNamed(qhMuseumCorridor* minigame, const std::string& name)
{
    for (Model* stroke : minigame->GetStrokes())
        if (stroke->GetName() && name == stroke->GetName())
            return stroke;
    return nullptr;
}

} // namespace

void qhMuseumCorridor::Load(const char* name, int chapter, const char*, int)
{
    PaneObject* root = OpenOwnPanel("MuseumCorridor", chapter);
    if (!root)
        return;
    const bool paints = GetGlobalVar("ch5_colors_finded") > 0;
    const bool brush = GetGlobalVar("ch5_brush_finded") > 0;
    if (paints)
        qhInventory::Instance()->RemoveItemByName("ch5colors");
    if (brush)
        qhInventory::Instance()->RemoveItemByName("ch5brush");
    // The full help appears only with both tools found; otherwise the message depends on which of
    // them is still missing.
    if (paints && brush)
        ShowHelpOnce("$ID_MG_MASK");
    else if (paints)
        ShowMessageText("$ID_MG_MASK_B");
    else if (brush)
        ShowMessageText("$ID_MG_MASK_P");
    else
        ShowMessageText("$ID_MG_MASK_BP");
    SetupPuzzle(root, paints, brush);
    RestartHintSkipTimer("_mc");
}

void qhMuseumCorridor::SetupPuzzle(TransformNode* root, bool paints, bool brushFound)
{
    if (TransformNode* shadow = Find<TransformNode>(root, "shadow")) {
        m_pots = Collect<Model>(shadow, "*", true);
        if (!paints)
            shadow->SetVisible(false);
    }
    m_mask = Find<TransformNode>(root, "mask");
    m_strokes.clear();
    if (TransformNode* strokes = m_mask ? m_mask->FindChild("stroke") : nullptr)
        m_strokes = Collect<Model>(strokes, "*", true);
    for (Model* stroke : m_strokes)
        stroke->BuildAlphaMask(stroke);

    m_brush = Find<Model>(root, "brush");
    // Slot 0 is a placeholder, so that a blob's index equals its colour: "1spot" lands in slot 1.
    // Colour 0 belongs to the eraser, which has a blob of its own.
    m_blobs.assign(1, nullptr);
    if (m_brush) {
        for (int i = 1;; ++i) {
            TransformNode* blob = FindNodeByPath(m_brush, FormatText("%ispot", i));
            // The numbering must have no gaps: with "1spot", "2spot" and "4spot", the search stops
            // after 2.
            if (!blob)
                break;
            m_blobs.push_back(blob);
        }
        // The resting place is read before the tool is ever carried; SendHome moves it back there.
        m_brushHome = *m_brush->GetPosition();
        if (!brushFound)
            m_brush->SetVisible(false);
    }
    m_eraser = Find<Model>(root, "eraser");
    if (m_eraser) {
        m_eraserBlob = FindNodeByPath(m_eraser, "spot");
        m_eraserHome = *m_eraser->GetPosition();
    }
    m_hand = Model::Create(root);
    // Needs the hand created just above, since the selected colour is kept in its tag.
    SelectColour(-1);

    // On the first visit each stroke starts in colour 0 and gets its record; StoreStrokeState
    // later updates records but adds none.
    if (g_state.empty()) {
        for (Model* stroke : m_strokes) {
            stroke->SetColor(kColours[0], 3);
            stroke->SetTag(0);
            g_state.push_back({stroke->GetName() ? stroke->GetName() : "", 0});
        }
    } else {
        ApplyMuseumCorridorState(this);
        // Without a stroke this changes no colour, but it runs the win check, so a restored
        // picture that is already good enough still finishes.
        Paint(nullptr, -1);
    }
}

Model* qhMuseumCorridor::GetCarried() const { return m_hand ? dynamic_cast<Model*>(m_hand->GetFirstChild()) : nullptr; }

// A negative index means no paint, 0 the eraser and anything above a paint. Going from 2 to 3
// fades in blob 3 and fades out blob 2, while choosing 2 again leaves the blobs alone. The tag set
// at the end is the colour the next click paints with.
void qhMuseumCorridor::SelectColour(int index)
{
    if (!m_hand)
        return;
    const int old = m_hand->GetTag();
    if (index < 0) {
        for (TransformNode* blob : m_blobs)
            FadeOutIfVisible(blob);
        FadeOutIfVisible(m_eraserBlob);
    } else if (index == 0) {
        for (TransformNode* blob : m_blobs)
            FadeOutIfVisible(blob);
        if (m_eraserBlob && !m_eraserBlob->IsVisible(false))
            FadeIn(m_eraserBlob);
    } else {
        FadeOutIfVisible(m_eraserBlob);
        if (index != old) {
            if (index < int(m_blobs.size()))
                FadeIn(m_blobs[index]);
            if (old > 0 && old < int(m_blobs.size()))
                FadeOutIfVisible(m_blobs[old]);
        }
    }
    m_hand->SetTag(index);
}

// Attached to the hand, the tool slides to the hand's origin, which Update keeps at the pointer.
// The caller sends home any other tool first, because GetCarried looks only at the first child.
void qhMuseumCorridor::TakeTool(Model* tool)
{
    tool->AttachTo(m_hand, true);
    tool->MoveToSpeed({0.0f, 0.0f}, kToolSpeed);
}

void qhMuseumCorridor::SendHome(Model* tool)
{
    tool->AttachTo(GetPanel() ? static_cast<TransformNode*>(GetPanel()) : m_hand->GetParent(), true);
    tool->MoveToSpeed(tool == m_brush ? m_brushHome : m_eraserHome, kToolSpeed);
}

bool qhMuseumCorridor::Update(float dt)
{
    if (!qhMinigame::Update(dt))
        return false;
    Model* carried = GetCarried();
    // Once finished, the tool goes home and clicks are no longer handled. Resetting the hover
    // state makes the next update call a hook with an empty hand, which brings back the normal
    // cursor handling.
    if (m_finished) {
        if (carried) {
            SendHome(carried);
            SelectColour(-1);
            m_hoverState = -1;
        }
        return true;
    }
    Mouse* mouse = Mouse::Instance();
    const math::vector2 p = mouse->GetPosition();
    const bool pressed = mouse->WasPressed(0);
    m_hand->SetWorldPosition(p);

    // A click with the brush is tried on the eraser first, then on the pots, and only then on the
    // canvas, so changing tool or colour never paints a stroke as well.
    if (pressed && carried && carried == m_brush) {
        if (m_eraser && m_eraser->HitTest(p)) {
            SendHome(m_brush);
            TakeTool(m_eraser);
            SelectColour(0);
            return true;
        }
        for (Model* pot : m_pots)
            if (pot->IsVisible(false) && pot->HitTest(p)) {
                // A pot whose name starts with 3 selects colour 3; a name without a leading digit
                // gives -1 and leaves the brush without paint.
                SelectColour(LeadingDigit(pot));
                PlaySound("ch5_mc_wet", -1.0f);
                return true;
            }
        PaintUnder(p);
    } else if (pressed && carried && carried == m_eraser) {
        // The brush is tested for visibility because it stays hidden until it has been found.
        if (m_brush && m_brush->IsVisible(false) && m_brush->HitTest(p)) {
            SendHome(m_eraser);
            TakeTool(m_brush);
            SelectColour(-1);
            return true;
        }
        PaintUnder(p);
    } else if (pressed && !carried) {
        if (m_brush && m_brush->IsVisible(false) && m_brush->HitTest(p)) {
            TakeTool(m_brush);
            // Makes the next update call a hover hook again, now with a tool in hand, so that the
            // system cursor gives way to the brush.
            m_hoverState = -1;
        } else if (m_eraser && m_eraser->HitTest(p)) {
            TakeTool(m_eraser);
            SelectColour(0);
        }
    }
    if (mouse->WasReleased(1) && qhGameManager::Instance()->IsDebug())
        Win(0);
    return true;
}

// Every stroke under the point is painted, not just the first. The finished flag is tested for
// each one because Paint may set it in the middle of the loop.
void qhMuseumCorridor::PaintUnder(const math::vector2& p)
{
    for (Model* stroke : m_strokes)
        if (!m_finished && stroke->HitTest(p))
            Paint(stroke, m_hand->GetTag());
}

void qhMuseumCorridor::Paint(Model* stroke, int index)
{
    PlaySound("ch5_mc_stroke", -1.0f);
    if (stroke && IsColour(index) && stroke->GetColor() != kColours[index]) {
        // The ghost keeps the old colour in place while the stroke takes the new one, so the two
        // blend. It is never hit or counted, since the stroke list was collected at setup.
        if (Model* ghost = Model::Create(stroke->GetParent())) {
            ghost->SetPosition(*stroke->GetPosition());
            ghost->SetModelById(stroke->GetModelId());
            ghost->SetColor(stroke->GetColor(), 3);
            ghost->SetDepth(stroke->GetDepth(true, false) - 1, true, false);
            ghost->PlayAnimationIdCb(-1, kStrokeFade, &GhostFade);
        }
        stroke->SetColor(kColours[index], 3);
        // The tag must be set before StoreStrokeState, which copies the colour from it.
        stroke->SetTag(index);
        if (index > 0)
            stroke->PlayAnimation("fadein", kStrokeFade);
        StoreStrokeState(this, stroke);
    }
    // The flag is set at once so that the win is scheduled a single time and no stroke changes
    // during the one-second wait. The skip button is disabled for the same reason.
    if (!m_finished && CountWrong() <= kAllowedWrong) {
        m_finished = true;
        m_hand->PlayAnimationIdCb(-1, 1.0f, &WinAtEnd);
        DisableSkipButton();
    }
}

// A stroke whose name starts with 2 is right only with tag 2. Strokes still in colour 0 are wrong
// unless their name starts with 0.
int qhMuseumCorridor::CountWrong() const
{
    int wrong = 0;
    for (const Model* stroke : m_strokes)
        if (stroke->GetTag() != LeadingDigit(stroke))
            ++wrong;
    return wrong;
}

// A carried tool stands in for the cursor, so over the menu it is hidden and the system cursor
// shown; OnHoverOther reverses this.
void qhMuseumCorridor::OnHoverBack()
{
    Model* tool = GetCarried();
    if (!tool) {
        qhMinigame::OnHoverBack();
        return;
    }
    tool->SetVisible(false);
    qhGameManager::Instance()->SetCursor(10);
    ShowSystemCursor(true);
}

void qhMuseumCorridor::OnHoverButtons()
{
    Model* tool = GetCarried();
    if (!tool) {
        qhMinigame::OnHoverButtons();
        return;
    }
    tool->SetVisible(false);
    qhGameManager::Instance()->SetCursor(0);
    ShowSystemCursor(true);
}

void qhMuseumCorridor::OnHoverOther()
{
    Model* tool = GetCarried();
    if (!tool) {
        qhMinigame::OnHoverOther();
        return;
    }
    tool->SetVisible(true);
    qhGameManager::Instance()->SetCursor(-1);
    ShowSystemCursor(false);
}

void qhMuseumCorridor::Win(int)
{
    // The reward comes once, however the puzzle was solved; the canvas takes
    // no more strokes after it.
    if (m_won)
        return;
    m_won = true;
    m_finished = true;
    if (m_mask) {
        TransformNode* point = Find<TransformNode>(m_mask, "point");
        // The target is converted to the coordinates of the mask's parent, the space in which the
        // mask moves. Without a "point" node the mask stays where it is.
        const math::vector2 target = point ? point->GetPositionIn(m_mask->GetParent()) : *m_mask->GetPosition();
        Animator* animator = AnimationManager::Instance()->CreateAnimator(m_mask);
        animator->GetEndCallback().SetFunction(&MaskArrived);
        m_mask->StartMove(animator, target, -1.0f, 0.45f);
        animator->AddByName("mask");
    } else {
        // With no mask to animate, the arrival step runs directly, so the item and the return to
        // the corridor still follow.
        OnMaskArrived();
    }
    qhGameManager::Instance()->BlockInput(0.5f);
    SetGlobalVar("ch5_Mask_Painted", 1);
    PlaySound("cmn_mg_win", -1.0f);
}

void qhMuseumCorridor::OnMaskArrived()
{
    if (m_mask)
        m_mask->PlayAnimation("fadeout", 0.2f);
    qhGameManager::Instance()->SwitchPanel("MinigameMenu", "Inventory", 0.5f, false);
    // These defaults apply without a renderer, placing the item at 400, 300; otherwise it starts
    // from the centre of the real resolution.
    int w = 800, h = 600;
    if (Gfx::Exists())
        Gfx::Instance()->GetResolution(w, h);
    qhInventory::Instance()->AddItemFromScene("ch5mask", {float(w / 2), float(h / 2)}, 2.5f);
    qhDiary::Instance()->Deactivate(4, false);
    BackAfter(GetPanel(), 1.2f);
}

void qhMuseumCorridor::Back(PanelControl*) { ReturnTo("Corridor"); }

void qhMuseumCorridor::ShowHelp() { ShowMessageText("$ID_MG_MASK"); }

// ---- the progress table ----

std::vector<MuseumCorridorRecord>& MuseumCorridorState() { return g_state; }

// Name then colour: LoadMuseumCorridorState must read the fields in this same order.
bool SaveMuseumCorridorState(Saver& writer)
{
    return SaveTable(writer, g_state, [](Saver& w, const MuseumCorridorRecord& r) {
        w.WriteString(r.name);
        w.WriteInt(r.colour);
    });
}

bool LoadMuseumCorridorState(Saver& reader)
{
    return LoadMinigameTable(reader, g_state, [](Saver& in, MuseumCorridorRecord& r) {
        // The && also fixes the order: the colour is read only after the name was read
        // successfully.
        return in.ReadString(r.name) &&
               in.ReadInt(r.colour);
    });
}

void ApplyMuseumCorridorState(qhMuseumCorridor* minigame)
{
    // Emptying the table makes the next SetupPuzzle treat the visit as the first one.
    if (!minigame) {
        g_state.clear();
        return;
    }
    // Records without a matching stroke are skipped. A colour outside the range still reaches the
    // tag, but the stroke keeps its present colour.
    for (const MuseumCorridorRecord& r : g_state)
        if (Model* stroke = StrokeNamed(minigame, r.name)) {
            stroke->SetTag(r.colour);
            if (IsColour(r.colour))
                stroke->SetColor(qhMuseumCorridor::kColours[r.colour], 3);
        }
}

void StoreStrokeState(qhMuseumCorridor* minigame, Model* stroke)
{
    if (!minigame || !stroke || !stroke->GetName())
        return;
    for (MuseumCorridorRecord& r : g_state)
        if (r.name == stroke->GetName())
            r.colour = stroke->GetTag();
}
