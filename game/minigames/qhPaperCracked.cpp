/*
 * Scatters the pieces of a note over the screen and lets the player drag them back together. Setup
 * finds the nodes and fills m_loose, the list of pieces not yet in place; Update then moves the
 * hand with the mouse and calls Pick and Drop. A piece stays in m_loose while it is held and
 * leaves it only through Place, so an empty list means a finished note and triggers Win. A
 * file-level table keeps each piece's place, colour and loose flag between visits, and Setup
 * applies it after scattering.
 */
#include "game/minigames/qhPaperCracked.h"

#include "engine/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/Mouse.h"
#include "engine/render/Gfx.h"
#include "engine/resources/Localisation.h"
#include "engine/resources/Saver.h"
#include "engine/scene/Animator.h"
#include "engine/scene/NodeSearch.h"
#include "engine/ui/PaneObject.h"
#include "game/adventure/qhDiary.h"
#include "game/flow/qhGameData.h"
#include "game/flow/qhGameManager.h"
#include "game/minigames/MinigameTableBlock.h"
#include "game/minigames/MinigameNodes.h"

#include <algorithm>

namespace {

// The wait starts when the fade has ended, so together they hold the finished note for 3.25.
constexpr float kFinishedFade = 0.75f;
constexpr float kFinishedWait = 2.5f;

std::vector<PaperCrackedRecord> g_state;

// Gives 8, 12, 16 and so on by place in the list, which keeps loose pieces above kPlacedDepth, 4.
int LooseDepth(std::size_t i) { return 8 + 4 * int(i); }

} // namespace

qhPaperCracked::~qhPaperCracked() = default;

void qhPaperCracked::Load(const char* name, int chapter, const char*, int)
{
    const int first = GetGlobalVar("ch1_Seif_number1");
    const int second = GetGlobalVar("ch1_Seif_number2");
    Localisation* texts = Localisation::Instance();
    // Filled in before the panel opens, so that a text looked up during opening already finds the
    // digits.
    texts->SetLocalisedText("ID_N1", FormatWide(L"%i", first));
    texts->SetLocalisedText("ID_N2", FormatWide(L"%i", second));
    PaneObject* panel = OpenOwnPanel(name, chapter);
    if (!panel)
        return;
    ShowHelpOnce("mg_pc");
    // The pieces lie on the game's picture, whatever size the screen around
    // it has (a wide mode, a larger desktop around the window): a piece
    // scattered beyond the picture could never be picked up.
    int width = 800, height = 600;
    if (Gfx::Exists())
        Gfx::Instance()->GetResolution(width, height);
    Setup(panel, width, height);
    // A note solved on an earlier visit needs no skipping, so no timer is started for it.
    if (GetGlobalVar("ch1_PaperCracked_complete") == 1)
        DisableSkipButton();
    else
        RestartHintSkipTimer("_pc");
}

void qhPaperCracked::Setup(TransformNode* root, int width, int height)
{
    m_root = root;
    BindMenuModels(root);
    m_board = FindNodeByPath(root, "pp_bg");
    m_sheet = FindNodeByPath(root, "pp_bg/rdy");
    m_finished = FindNodeByPath(root, "pp_bg/rdy/ready");
    m_sheetPoint = m_sheet ? m_sheet->GetWorldPosition() : math::vector2();
    m_loose = m_board ? m_board->CollectModels("pp_*", true) : std::vector<Model*>();
    // Runs even when a saved table exists, since it also builds the alpha masks and sets the tags
    // that Pick needs. The table then overwrites the scattered places. On a first visit the
    // records are made after this call and so hold the scattered layout.
    Scatter(width, height);
    m_hand = Model::Create(root);
    m_hand->SetName("cr");
    if (g_state.empty()) {
        for (Model* piece : m_loose)
            g_state.push_back({piece->GetName(), piece->GetDepth(true, false), piece->GetPosition()->x,
                               piece->GetPosition()->y, true, piece->GetColor(), PathBelow(root, piece->GetParent())});
    } else {
        ApplyPaperCrackedState(this);
    }
}

// Each cell is widened by 0.4 of its size on every side, so neighbours overlap and the grid
// doesn't show. At 800 by 600 a step is 133.3 by 125, and the first cell runs from (-53.3, -50) to
// (186.7, 175). Outer cells therefore reach past the picture, which Scatter corrects.
std::vector<math::rect> qhPaperCracked::ScatterCells(int width, int height)
{
    const float w = float(width);
    const float area = float(height) - kBarHeight;
    const float dx = w / kColumns;
    const float dy = area / kRows;
    std::vector<math::rect> cells;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            math::rect cell;
            cell.min = math::vector2(float(c) * dx - 0.4f * dx, float(r) * dy - 0.4f * dy);
            cell.max = math::vector2(float(c + 1) * dx + 0.4f * dx, float(r + 1) * dy + 0.4f * dy);
            cells.push_back(cell);
        }
    return cells;
}

void qhPaperCracked::Scatter(int width, int height)
{
    math::random generator;
    generator.Seed(math::random::kDefaultSeed);
    // The results of these two draws are dropped, but they move the generator on. Without them the
    // shuffle and the points below would come out differently. The fixed seed gives the same
    // layout each time for the same screen size and pieces.
    generator.Range(width / 40, width - width / 40);
    generator.Range(height / 40, height - height / 40 - int(kBarHeight));
    std::vector<math::rect> cells = ScatterCells(width, height);
    ShuffleMinigame(cells, generator);
    const float w = float(width);
    const float area = float(height) - kBarHeight;
    // One shuffled cell per piece; the loop ends with the shorter list, so pieces beyond the 24
    // cells are not scattered.
    for (std::size_t i = 0; i < m_loose.size() && i < cells.size(); ++i) {
        Model* piece = m_loose[i];
        piece->BuildAlphaMask(piece);
        piece->BakeImageTexture(0);
        piece->SetDepth(LooseDepth(i), true, false);
        piece->SetTag(LooseDepth(i));
        const math::vector2 centre = piece->GetBounds().Center();
        // Drawn in separate statements because the order of evaluation inside a call's arguments
        // is not fixed, and the layout depends on it.
        const float r1 = generator.NextFloat();
        const float r2 = generator.NextFloat();
        const math::rect& cell = cells[i];
        math::vector2 point(cell.min.x + cell.Width() * r1, cell.min.y + cell.Height() * r2);
        point.Sub(centre);
        piece->SetPosition(point);
        piece->SetColor(kLooseColor, 3);

        // Measures the centre again after the move and pulls it back to the nearest edge. On a
        // screen 800 wide, a centre at x 830 gives a shift of -30 and one at -40 a shift of 40.
        // The strip of kBarHeight at the bottom is kept free in the same way.
        const math::vector2 now = piece->GetBounds().Center();
        math::vector2 shift;
        if (now.x < 0.0f)
            shift.x = -now.x;
        else if (now.x > w)
            shift.x = -(now.x - w);
        if (now.y < 0.0f)
            shift.y = -now.y;
        else if (now.y > area)
            shift.y = -(now.y - area);
        math::vector2 moved = *piece->GetPosition();
        moved.Add(shift);
        piece->SetPosition(moved);
    }
}

bool qhPaperCracked::Update(float dt)
{
    if (!qhMinigame::Update(dt))
        return false;
    // A note restored as finished has no loose pieces and stops here, so Win doesn't run for it
    // again.
    if (m_loose.empty())
        return true;
    Mouse* mouse = Mouse::Exists() ? Mouse::Instance() : nullptr;
    if (!mouse)
        return true;
    if (mouse->WasPressed(1) && qhGameManager::Instance()->IsDebug()) {
        Win(0);
        return true;
    }
    if (m_hand)
        m_hand->SetWorldPosition(mouse->GetPosition());
    if (!GetHeld() && mouse->WasPressed(0))
        Pick(mouse->GetPosition());
    else if (GetHeld() && mouse->WasReleased(0))
        Drop();
    if (m_loose.empty())
        Win(0);
    return true;
}

void qhPaperCracked::ResetDepths()
{
    for (std::size_t i = 0; i < m_loose.size(); ++i) {
        m_loose[i]->SetDepth(LooseDepth(i), true, false);
        m_loose[i]->SetTag(LooseDepth(i));
    }
}

// Chooses by the tag, not by the scene's depth, and hit-tests only pieces that would beat the best
// one so far. Tags of 0 or less are never picked.
void qhPaperCracked::Pick(const math::vector2& point)
{
    if (!m_hand)
        return;
    auto best = m_loose.end();
    for (auto it = m_loose.begin(); it != m_loose.end(); ++it)
        if ((*it)->GetTag() > 0 && (best == m_loose.end() || (*it)->GetTag() > (*best)->GetTag()) &&
            (*it)->HitTest(point))
            best = it;
    if (best == m_loose.end())
        return;
    Model* piece = *best;
    // Moving the piece to the end of the list brings it to the top once ResetDepths numbers the
    // list anew: picking A from A 8, B 12, C 16 gives B 8, C 12, A 16. The pointer was read first
    // because erase invalidates the iterator.
    m_loose.erase(best);
    m_loose.push_back(piece);
    ResetDepths();
    piece->AttachTo(m_hand, true);
}

void qhPaperCracked::Place(Model* piece)
{
    // Relative to the parent, so Drop hangs the piece under the sheet before calling this.
    piece->SetPosition(math::vector2(0.0f, 0.0f));
    piece->SetDepth(kPlacedDepth, true, false);
    piece->SetColor(kPlacedColor, 3);
    m_loose.erase(std::remove(m_loose.begin(), m_loose.end(), piece), m_loose.end());
}

void qhPaperCracked::Drop()
{
    auto* piece = dynamic_cast<Model*>(GetHeld());
    if (!piece)
        return;
    math::vector2 offset = piece->GetWorldPosition();
    offset.Sub(m_sheetPoint);
    // The limit itself is excluded: an offset of (15, 19), about 24.2 long, snaps, while (15, 20),
    // exactly 25, leaves the piece on the board.
    if (m_sheet && offset.Length() < kSnapDistance) {
        piece->AttachTo(m_sheet, true);
        Place(piece);
        // Stored after Place, so that the record takes over the final position, depth and colour.
        StorePaperCrackedState(this, piece);
    } else {
        piece->AttachTo(m_board, true);
        StorePaperCrackedState(this, nullptr);
    }
}

void qhPaperCracked::Back(PanelControl*) { ReturnTo("Office"); }

void qhPaperCracked::Win(int)
{
    // The reward comes once, however the puzzle was solved.
    if (m_won)
        return;
    m_won = true;
    // Ends because Place removes the piece from m_loose. After normal play the list is already
    // empty; a skip or the debug click still has pieces to place.
    while (!m_loose.empty()) {
        Model* piece = m_loose.back();
        Place(piece);
        StorePaperCrackedState(this, piece);
    }
    if (m_finished) {
        m_finished->SetVisible(true);
        // If no animation starts, the end step is called directly, or the panel would never go
        // back by itself.
        if (Animator* fade = m_finished->PlayAnimation("fadein", kFinishedFade))
            fade->SetEndCallback(Callback::Member<&qhPaperCracked::OnFinishedShown>(this));
        else
            OnFinishedShown(m_finished);
    } else {
        OnFinishedShown(nullptr);
    }
    qhDiary::Instance()->Activate(5);
    SetGlobalVar("ch1_PaperCracked_complete", 1);
    PlaySound("cmn_mg_win", -1.0f);
}

void qhPaperCracked::OnFinishedShown(TransformNode*)
{
    DisableSkipButton();
    BackAfter(m_sheet, kFinishedWait);
}

void qhPaperCracked::ShowHelp() { ShowMessageText("$ID_MG_PAPERCRACKED"); }

// ---- the progress table ----

std::vector<PaperCrackedRecord>& GetPaperCrackedState() { return g_state; }

bool SavePaperCrackedState(Saver& writer)
{
    // LoadPaperCrackedState must read the same fields in the same order; there a failed read stops
    // the rest of the record.
    return SaveTable(writer, g_state, [](Saver& w, const PaperCrackedRecord& r) {
        WritePlacement(w, r);
        w.WriteBool(r.loose);
        w.WriteUInt(r.colour);
    });
}

bool LoadPaperCrackedState(Saver& reader)
{
    return LoadMinigameTable(reader, g_state, [](Saver& in, PaperCrackedRecord& r) {
        return ReadPlacement(in, r) &&
               in.ReadBool(r.loose) &&
               in.ReadUInt(r.colour);
    });
}

void ApplyPaperCrackedState(qhPaperCracked* game)
{
    if (!game) {
        g_state.clear();
        return;
    }
    TransformNode* root = game->GetRoot();
    if (!root)
        return;
    // Works on a copy and hands it back at the end, so pieces without a record simply stay loose.
    std::vector<Model*> loose = game->GetLoose();
    for (const PaperCrackedRecord& r : g_state) {
        Model* piece = root->FindModel(r.name.c_str());
        if (!piece)
            continue;
        RestoreParent(root, piece, r.parent);
        piece->SetPosition(math::vector2(r.x, r.y));
        piece->SetDepth(r.depth, true, false);
        piece->SetColor(r.colour, 3);
        if (!r.loose)
            loose.erase(std::remove(loose.begin(), loose.end(), piece), loose.end());
    }
    game->SetLoose(loose);
    if (loose.empty() && game->GetFinished())
        game->GetFinished()->SetVisible(true);
}

void StorePaperCrackedState(qhPaperCracked* game, TransformNode* placedPiece)
{
    TransformNode* root = game ? game->GetRoot() : nullptr;
    if (!root)
        return;
    for (PaperCrackedRecord& r : g_state) {
        Model* piece = root->FindModel(r.name.c_str());
        if (!piece)
            continue;
        r.parent = PathBelow(root, piece->GetParent());
        r.x = piece->GetPosition()->x;
        r.y = piece->GetPosition()->y;
        r.depth = piece->GetDepth(true, false);
        r.colour = piece->GetColor();
        // The flag is only ever cleared here. A null placedPiece matches no model, so a drop
        // beside the sheet updates the places and leaves the flags alone.
        if (piece == placedPiece)
            r.loose = false;
    }
}
