/*
 * Pieces move by clicks, not by holding: one click hands the topmost piece to a cursor node that
 * follows the mouse, the next drops it into a free seat, leaves it beside the board or sends it
 * back. A drop into a seat only starts a slide; when that ends, Seated gives the piece its grid
 * cell and RecomputeFlows traces both colours again from the top row. IsSolved just reads the
 * flags this trace leaves on the pieces.
 */
#include "game/minigames/qhRGPuzzle.h"

#include "engine/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/Mouse.h"
#include "engine/core/StringUtils.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Model.h"
#include "engine/scene/NodeSearch.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelControl.h"
#include "game/flow/qhGameData.h"
#include "game/flow/qhGameManager.h"
#include "game/minigames/MinigameNodes.h"

#include <cmath>
#include <cstring>

namespace {

constexpr float kShadowFade = 0.15f;

float Distance(const math::vector2& a, const math::vector2& b)
{
    return math::vector2(a.x - b.x, a.y - b.y).Length();
}

void Fade(TransformNode* parent, const char* child, const char* animation, Callback::PlainFunction then = nullptr)
{
    TransformNode* node = parent ? parent->FindChild(child) : nullptr;
    if (!node)
        return;
    node->SetVisible(true);
    node->PlayAnimationNameCb(animation, kShadowFade, then);
}

// Second half of the shadow change: runs when sh_out has faded and starts sh_in under the same
// parent.
void ShadowInAfterOut(CallbackArg shadowOut)
{
    auto* node = FromCallbackArg<TransformNode*>(shadowOut);
    Fade(node->GetParent(), "sh_in", "fadein");
}

// The callback gets nothing but the node, so the minigame is looked up from it; if none is found,
// nothing happens.
void SeatedAtEnd(CallbackArg piece)
{
    auto* node = FromCallbackArg<TransformNode*>(piece);
    if (auto* minigame = MinigameOf<qhRGPuzzle>(node))
        minigame->Seated(node);
}

void WinAtEnd(CallbackArg node)
{
    if (auto* minigame = MinigameOf<qhRGPuzzle>(FromCallbackArg<TransformNode*>(node)))
        minigame->Win(0);
}

void ShowChild(TransformNode* parent, const char* name, bool on)
{
    if (TransformNode* child = parent->FindChild(name))
        child->SetVisible(on);
}

} // namespace

qhRGPuzzle::qhRGPuzzle() { m_random.Randomize(); }

void qhRGPuzzle::Load(const char* name, int chapter, const char*, int)
{
    PaneObject* root = OpenOwnPanel("RGPuzzle", chapter);
    if (!root)
        return;
    ShowHelpOnce("mg_rg");
    SetupPuzzle(root);
    RestartHintSkipTimer("_rg");
}

void qhRGPuzzle::SetupPuzzle(TransformNode* root)
{
    m_cursor = Model::Create(root);
    m_cursor->SetName("cursor");
    m_board = root->FindChild("back");
    if (Model* rect = FindModelByPath(root, "back/rectm"))
        m_boardRect = rect->GetBounds();

    std::vector<TransformNode*> starts = Collect<TransformNode>(root, "pos*", true);
    // Shuffling the places and then pairing by index gives each piece a place of its own. Pieces
    // beyond the last place stay at their home position, unseated.
    ShuffleMinigame(starts, m_random);
    std::vector<PanelControl*> pieces = Collect<PanelControl>(root, "rgpz*", true);
    if (starts.size() < pieces.size())
        Out_log("qhRGPuzzle: %i pieces for %i start places", int(pieces.size()), int(starts.size()));

    m_pieces.clear();
    m_pieces.reserve(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        PanelControl* control = pieces[i];
        const char* name = control->GetName();
        Piece piece;
        piece.piece = control;
        piece.home = *control->GetPosition();
        piece.current = piece.home;
        // The cell is read at fixed places in the name: rgpz_2_1 gives row 2 from index 5 and
        // column 1 from index 7. A shorter name has no digit there and keeps cell 0, 0.
        if (name && std::strlen(name) > 7) {
            piece.homeRow = ParseInt(name + 5);
            piece.homeColumn = ParseInt(name + 7);
        }
        piece.column = piece.homeColumn;
        piece.row = piece.homeRow;
        // Depths start at 1 and lie four apart; Take relies on that spacing.
        piece.depth = 1 + 4 * int(i);
        if (i < starts.size()) {
            const math::vector2& start = *starts[i]->GetPosition();
            const float dx = 10.0f * m_random.NextSigned();
            const float dy = 10.0f * m_random.NextSigned();
            piece.current = {start.x + dx, start.y + dy};
        }
        control->SetPosition(piece.current);
        control->SetDepth(piece.depth, true, true);
        m_pieces.push_back(piece);
    }
}

bool qhRGPuzzle::Update(float dt)
{
    if (!qhMinigame::Update(dt))
        return false;
    if (m_finished)
        return true;
    Mouse* mouse = Mouse::Instance();
    const bool pressed = mouse->WasPressed(0);
    if (mouse->WasPressed(1) && qhGameManager::Instance()->IsDebug())
        Win(0);
    const math::vector2 p = mouse->GetPosition();
    if (m_cursor)
        m_cursor->SetWorldPosition(p);

    if (!m_dragged && pressed) {
        Piece* best = nullptr;
        for (Piece& piece : m_pieces)
            if (piece.piece->HitTest(p) && (!best || piece.depth > best->depth))
                best = &piece;
        if (best) {
            Take(*best);
            return true;
        }
    } else if (m_dragged && pressed) {
        Drop(*m_dragged);
        m_dragged = nullptr;
    }

    if (IsSolved()) {
        m_finished = true;
        // This empty model is only a timer: its one-second animation delays Win, while m_finished
        // keeps Update from getting here again.
        Model* wait = Model::Create(GetPanel());
        wait->PlayAnimationNameCb("fadein", 1.0f, &WinAtEnd);
        DisableSkipButton();
        PlaySound("cmn_mg_win", -1.0f);
    }
    return true;
}

void qhRGPuzzle::Take(Piece& piece)
{
    PlaySound("ch3_rg_take", -1.0f);
    PanelControl* control = piece.piece;
    // The flag is cleared before the trace, so FindSeated no longer returns this piece and the
    // flow beyond it goes out.
    if (piece.seated) {
        Fade(control, "sh_out", "fadein");
        Fade(control, "sh_in", "fadeout");
        piece.seated = false;
        RecomputeFlows();
    }
    // As a child of the cursor the piece glides to its origin and then follows the mouse with no
    // further code in Update.
    control->AttachTo(m_cursor, true);
    control->MoveToSpeed({0.0f, 0.0f}, 450.0f);
    // Pieces above the taken one sink by a step and it goes on top, which keeps the depths
    // distinct. With three pieces at 1, 5 and 9, taking the first gives 13, 1 and 5.
    const int old = piece.depth;
    for (Piece& other : m_pieces)
        if (other.depth > old) {
            other.depth -= 4;
            other.piece->SetDepth(other.depth, true, true);
        }
    piece.depth = 4 * int(m_pieces.size()) + 1;
    control->SetDepth(piece.depth, true, true);
    m_dragged = &piece;
}

// A click with a piece in the cursor: into a free seat near it, else back.
void qhRGPuzzle::Drop(Piece& piece)
{
    PanelControl* control = piece.piece;
    // Seat homes are local positions but are compared with a world position, so the two spaces
    // must coincide. The first seat within the radius is used, not the nearest.
    const math::vector2 world = control->GetWorldPosition();
    const Piece* seat = nullptr;
    for (const Piece& candidate : m_pieces)
        if (Distance(candidate.home, world) <= kSeatRadius) {
            seat = &candidate;
            break;
        }
    if (seat) {
        bool taken = false;
        // Take has cleared the held piece's seated flag, so it cannot block the seat it came from.
        for (const Piece& other : m_pieces)
            if (other.seated && Distance(other.current, seat->home) <= kSeatRadius)
                taken = true;
        if (!taken) {
            PlaySound("ch3_rg_put", -1.0f);
            control->AttachTo(m_board, true);
            control->MoveToSpeedCb(seat->home, 220.0f, &SeatedAtEnd);
            piece.seated = true;
            piece.current = seat->home;
            return;
        }
    }
    control->AttachTo(m_board, true);
    if (!m_boardRect.Contains(world)) {
        piece.current = *control->GetPosition();
        PlaySound("ch3_rg_put", -1.0f);
        return;
    }
    // Here current is still the last resting place, as Take leaves it alone. If that was a seat,
    // the piece counts as seated again, and the slide needs the callback to restore its cell and
    // the flows.
    bool onSeat = false;
    for (const Piece& candidate : m_pieces)
        if (Distance(candidate.home, piece.current) <= kSeatRadius)
            onSeat = true;
    Animator* slide = control->MoveToSpeedCb(piece.current, 2200.0f, onSeat ? &SeatedAtEnd : nullptr);
    if (onSeat) {
        piece.seated = true;
        PlaySound("ch3_rg_put", -1.0f);
    } else {
        if (slide)
            slide->AddByName("gpz_move_back");
        PlaySound("ch3_rg_wrong", -1.0f);
    }
}

void qhRGPuzzle::Seated(TransformNode* node)
{
    Piece* piece = nullptr;
    for (Piece& p : m_pieces)
        if (p.piece == node)
            piece = &p;
    if (!piece)
        return;
    const math::vector2& at = *node->GetPosition();
    // The match can be this tight because the slide ends on a home position copied from a seat.
    // Without a match the old cell is kept.
    for (const Piece& seat : m_pieces)
        if (std::fabs(seat.home.x - at.x) <= 0.0001f && std::fabs(seat.home.y - at.y) <= 0.0001f) {
            piece->column = seat.homeColumn;
            piece->row = seat.homeRow;
            break;
        }
    RecomputeFlows();
    if (TransformNode* shadow = node->FindChild("sh_out"))
        shadow->PlayAnimationNameCb("fadeout", kShadowFade, &ShadowInAfterOut);
}

qhRGPuzzle::Piece* qhRGPuzzle::FindSeated(int column, int row)
{
    for (Piece& piece : m_pieces)
        if (piece.seated && piece.column == column && piece.row == row)
            return &piece;
    return nullptr;
}

// Every piece loses both flows first, the two starts included, so a start
// that lost a flow does not keep showing it.
void qhRGPuzzle::RecomputeFlows()
{
    Piece* green = nullptr;
    Piece* red = nullptr;
    // The starts are only noted in this loop: filling at once would let a later pass wipe marks
    // already set.
    for (Piece& piece : m_pieces) {
        const int tag = piece.piece->GetTag();
        if (piece.seated && piece.column == 0 && piece.row == 0 && (tag & GreenUp))
            green = &piece;
        if (piece.seated && piece.column == 2 && piece.row == 0 && (tag & RedUp))
            red = &piece;
        piece.flags = 0;
        ShowChild(piece.piece, "green", false);
        ShowChild(piece.piece, "red", false);
    }
    if (red)
        Fill(red, RedUp, 4);
    if (green)
        Fill(green, GreenUp, 0);
}

// One colour's flow through the seated pieces; the red bits are the green
// ones shifted by four.
void qhRGPuzzle::Fill(Piece* piece, int needed, int shift)
{
    const int flag = shift ? RedReached : GreenReached;
    const char* node = shift ? "red" : "green";
    // needed is the opening that faces where the flow came from, so two neighbours connect only if
    // both open towards each other. The flag stops the trace when the channels form a ring.
    while (piece && !(piece->flags & flag) && (piece->piece->GetTag() & needed)) {
        piece->flags |= flag;
        ShowChild(piece->piece, node, true);
        // After the shift both colours are tested with the green bits. Red leaving to the right:
        // 0x20 becomes 0x02, and the neighbour must have 0x08 << 4 = 0x80, which is RedLeft.
        const int tag = piece->piece->GetTag() >> shift;
        const int column = piece->column, row = piece->row;
        if (tag & GreenUp)
            Fill(FindSeated(column, row - 1), GreenDown << shift, shift);
        if (tag & GreenRight)
            Fill(FindSeated(column + 1, row), GreenLeft << shift, shift);
        if (tag & GreenDown)
            Fill(FindSeated(column, row + 1), GreenUp << shift, shift);
        // Left is followed by the loop itself; the other three directions recurse.
        if (!(tag & GreenLeft))
            break;
        piece = FindSeated(column - 1, row);
        needed = GreenRight << shift;
    }
}

bool qhRGPuzzle::IsSolved()
{
    // The exits are in row 3, counted from 0. The colour must have reached the piece and the piece
    // must open downwards, otherwise the flow ends inside it.
    Piece* a = FindSeated(0, 3);
    Piece* b = FindSeated(1, 3);
    return a && b && (a->piece->GetTag() & GreenDown) && (a->flags & GreenReached) && (b->piece->GetTag() & RedDown) &&
           (b->flags & RedReached);
}

void qhRGPuzzle::Win(int)
{
    SetGlobalVar("LiftPuzzleComplete", 1);
    ReturnTo("Lift");
}

void qhRGPuzzle::Back(PanelControl*) { ReturnTo("Lift"); }

void qhRGPuzzle::ShowHelp() { ShowMessageText("$ID_MG_RGPUZZLE"); }
