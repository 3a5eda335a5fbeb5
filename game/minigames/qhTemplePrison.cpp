/*
 * Blocks slide along one axis on a grid of cells until the main block is pushed past the exit.
 * m_grid holds the block standing on each cell: when Update picks a block, ComputeRange reads the
 * free run around it from there, and the pointer's movement is clamped to that run. On release,
 * Snap sends the block to a whole cell and enters it in the grid anew. Positions are kept in a
 * table by block name, which outlives the minigame object.
 */
#include "game/minigames/qhTemplePrison.h"

#include "engine/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/Mouse.h"
#include "engine/core/StringUtils.h"
#include "engine/resources/Saver.h"
#include "engine/scene/Model.h"
#include "engine/scene/NodeSearch.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelManager.h"
#include "game/adventure/qhDiary.h"
#include "game/flow/qhGameData.h"
#include "game/flow/qhGameManager.h"
#include "game/minigames/MinigameNodes.h"
#include "game/minigames/MinigameTableBlock.h"
#include "platform/System.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

std::vector<TemplePrisonRecord> g_state;

void WinAtEnd(CallbackArg node)
{
    if (auto* minigame = MinigameOf<qhTemplePrison>(FromCallbackArg<TransformNode*>(node)))
        minigame->Win(0);
}

// End of a snap, reached through the slide's callback or by a direct call. The table is written
// only now, when the block stands on its cell.
void Snapped(CallbackArg node)
{
    PlaySound("ch6_tp_set", -1.0f);
    if (auto* minigame = MinigameOf<qhTemplePrison>(FromCallbackArg<TransformNode*>(node)))
        StoreTemplePrisonState(minigame);
}

Model* BlockNamed(qhTemplePrison* minigame, const std::string& name)
{
    for (Model* block : minigame->GetBlocks())
        if (block->GetName() && name == block->GetName())
            return block;
    return nullptr;
}

} // namespace

// The second letter of the name decides. With a letter other than v, h or m the axis stays open
// until a drag settles it in Update.
int qhTemplePrison::AxisOf(const Model* block)
{
    const char* name = block->GetName();
    const char kind = name && std::strlen(name) > 1 ? name[1] : '\0';
    if (kind == 'v')
        return AxisVertical;
    if (kind == 'h' || kind == 'm')
        return AxisHorizontal;
    return AxisNone;
}

// A name such as bv2 gives 2, while the m block is 3 long whatever follows. A length of 0 makes
// Enter write no cells.
int qhTemplePrison::LengthOf(const Model* block)
{
    const char* name = block->GetName();
    if (!name || std::strlen(name) < 2)
        return 0;
    if (name[1] == 'm')
        return 3;
    return std::strlen(name) > 2 ? ParseInt(name + 2) : 0;
}

void qhTemplePrison::Load(const char* name, int chapter, const char*, int)
{
    PaneObject* root = OpenOwnPanel("TemplePrison", chapter);
    if (!root)
        return;
    ShowHelpOnce("mg_tp");
    PanelManager::Instance()->AddPanel(FormatText("Main_ch%i_%s", chapter, name), nullptr);
    SetupPuzzle(root);
    RestartHintSkipTimer("_tpr");
}

void qhTemplePrison::SetupPuzzle(TransformNode* root)
{
    m_matrix = FindNodeByPath(root, "back/matrix");
    m_blocks = m_matrix ? m_matrix->CollectModels("b*", true) : std::vector<Model*>();
    if (g_state.empty()) {
        for (Model* block : m_blocks)
            g_state.push_back({block->GetName() ? block->GetName() : "", block->GetPosition()->x,
                               block->GetPosition()->y});
    } else {
        ApplyTemplePrisonState(this);
    }
    // The grid is derived from the block positions, so it has to be built after the stored ones
    // are applied.
    RebuildGrid();
}

void qhTemplePrison::RebuildGrid()
{
    for (auto& column : m_grid)
        for (Model*& cell : column)
            cell = nullptr;
    for (Model* block : m_blocks) {
        const math::vector2& p = *block->GetPosition();
        // A block with an open axis is entered as horizontal.
        Enter(block, int(p.x / kCell), int(p.y / kCell), AxisOf(block) != AxisVertical);
    }
}

void qhTemplePrison::Enter(Model* block, int column, int row, bool horizontal)
{
    const int length = LengthOf(block);
    for (int i = 0; i < length; ++i) {
        const int c = horizontal ? column + i : column;
        const int r = horizontal ? row : row + i;
        // Cells outside are logged and skipped one by one, so a misplaced block still occupies the
        // cells it has inside.
        if (c < 0 || c >= kColumns || r < 0 || r >= kRows) {
            Out_log("qhTemplePrison: block %s leaves the grid", block->GetName() ? block->GetName() : "");
            continue;
        }
        m_grid[c][r] = block;
    }
}

// Searches by pointer, because after a drag the block's position no longer tells which cells it
// was entered in.
void qhTemplePrison::TakeOut(Model* block)
{
    for (auto& column : m_grid)
        for (Model*& cell : column)
            if (cell == block)
                cell = nullptr;
}

// Finds how far the block's first cell can go. Its own cells are still marked in the grid, so both
// scans start just outside its ends. A block of length 2 on cells 1 and 2, with cell 0 free and
// cell 5 taken, gets low = 0; g stops at 5, so high = 3, where it covers 3 and 4.
void qhTemplePrison::ComputeRange()
{
    if (!m_picked)
        return;
    const bool vertical = m_axis == AxisVertical;
    const int length = LengthOf(m_picked);
    const int edge = vertical ? kRows : kColumns;
    const math::vector2& p = *m_picked->GetPosition();
    const int line = vertical ? int(p.x / kCell) : int(p.y / kCell);
    const int c0 = vertical ? int(p.y / kCell) : int(p.x / kCell);
    const int c1 = c0 + length - 1;
    auto occupied = [&](int at) {
        const int c = vertical ? line : at, r = vertical ? at : line;
        if (c < 0 || c >= kColumns || r < 0 || r >= kRows)
            return true;
        return m_grid[c][r] != nullptr;
    };
    int low = c0;
    while (low - 1 >= 0 && !occupied(low - 1))
        --low;
    int high = c0;
    if (c1 < edge - 1 && !occupied(c1 + 1)) {
        int g = c1 + 1;
        while (g < edge && !occupied(g))
            ++g;
        high = g - length;
    }
    m_min = float(low) * kCell;
    m_max = float(high) * kCell;
    platform::DebugOutput(FormatText("min:%i max:%i\n", low, high));
}

bool qhTemplePrison::Update(float dt)
{
    if (!qhMinigame::Update(dt))
        return false;
    if (m_finished)
        return true;
    Mouse* mouse = Mouse::Instance();
    const bool down = mouse->IsDown(0);
    const bool released = mouse->WasReleased(0);
    const math::vector2 p = mouse->GetPosition();

    if (!m_picked && down) {
        // The loop does not stop at a hit, so where blocks overlap the last one in the list is
        // picked.
        for (Model* block : m_blocks)
            if (block->HitTest(p))
                m_picked = block;
        if (m_picked) {
            m_pressPoint = p;
            m_axis = AxisOf(m_picked);
            ComputeRange();
        }
    }
    // The frame of the release moves the block too: a pointer move that
    // came with the release (all of a drag quicker than a frame) is the
    // drag's last stretch.
    if (m_picked && (down || released)) {
        // m_lastPoint is updated even while nothing is picked, so a new drag does not begin with a
        // jump.
        const math::vector2 delta(p.x - m_lastPoint.x, p.y - m_lastPoint.y);
        if (m_axis == AxisNone) {
            const math::vector2 moved(p.x - m_pressPoint.x, p.y - m_pressPoint.y);
            // An open block waits for more than 5 units of travel, then keeps the larger direction
            // for the rest of the drag. Ties go vertical: (4, 4) has a squared length of 32 and
            // turns vertical. The range computed at the pick assumed horizontal, so it is redone.
            if (moved.LengthSquared() > 25.0f) {
                m_axis = int(std::fabs(moved.y)) < int(std::fabs(moved.x)) ? AxisHorizontal : AxisVertical;
                ComputeRange();
            }
        }
        math::vector2 next = *m_picked->GetPosition();
        if (m_axis == AxisHorizontal) {
            // The free run is clamped first: a fast move cannot carry the
            // main block through others. It leaves when its run reaches the
            // exit and the pointer pushes it past.
            const float wanted = next.x + delta.x;
            next.x = std::fmin(std::fmax(wanted, m_min), m_max);
            const char* name = m_picked->GetName();
            // Both tests are needed: wanted alone would let a blocked block out, next.x alone
            // would release it on merely reaching the exit.
            if (name && name[0] && name[1] == 'm' && wanted > kExitX && next.x >= kExitX) {
                m_picked->MoveToSpeed({427.0f, next.y}, 250.0f);
                m_finished = true;
                // Win waits for this two-second animation; meanwhile m_finished keeps Update from
                // moving blocks.
                if (m_matrix)
                    m_matrix->PlayAnimationIdCb(-1, 2.0f, &WinAtEnd);
                PlaySound("cmn_mg_win", -1.0f);
                DisableSkipButton();
                return true;
            }
            m_picked->SetPosition(next);
        } else if (m_axis == AxisVertical) {
            // The clamped position is the base for the next frame, so movement beyond the stop is
            // dropped and turning back moves the block at once.
            next.y = std::fmin(std::fmax(next.y + delta.y, m_min), m_max);
            m_picked->SetPosition(next);
        }
    }
    if (m_picked && released) {
        // Snap reads m_axis and m_picked, so they are reset only after it.
        Snap();
        m_axis = AxisNone;
        m_picked = nullptr;
    }
    m_lastPoint = p;
    if (mouse->WasReleased(1) && qhGameManager::Instance()->IsDebug())
        Win(0);
    return true;
}

// The released block goes to its nearest cell along its axis.
void qhTemplePrison::Snap()
{
    // A block whose axis was never settled has not moved, so its grid cells and record still hold.
    if (m_axis == AxisNone)
        return;
    const bool horizontal = m_axis == AxisHorizontal;
    const math::vector2 p = *m_picked->GetPosition();
    const float along = horizontal ? p.x : p.y;
    // Rounds to the nearest cell: 2.6 cells gives e = 2 with 0.6 left over and goes to 3, while
    // exactly 2.5 stays at 2.
    int e = int(along / kCell);
    const float f = along - float(e) * kCell;
    if (f > kCell / 2.0f)
        ++e;
    const int line = int((horizontal ? p.y : p.x) / kCell);
    // The old cells are freed and the new ones taken before the slide ends, so a block picked
    // meanwhile already finds the target occupied.
    TakeOut(m_picked);
    if (horizontal)
        Enter(m_picked, e, line, true);
    else
        Enter(m_picked, line, e, false);
    const math::vector2 target = horizontal ? math::vector2(float(e) * kCell, float(line) * kCell)
                                            : math::vector2(float(line) * kCell, float(e) * kCell);
    // A block exactly on a cell needs no slide and reports at once. The cast packs the pointer as
    // the same TransformNode* type that Snapped unpacks.
    if (f > 0.0f)
        m_picked->MoveToSpeedCb(target, 1200.0f, &Snapped);
    else
        Snapped(ToCallbackArg(static_cast<TransformNode*>(m_picked)));
}

void qhTemplePrison::Win(int)
{
    ReturnTo("Prison");
    qhDiary::Instance()->Deactivate(0, true);
}

void qhTemplePrison::Back(PanelControl*) { ReturnTo("Cell"); }

void qhTemplePrison::ShowHelp() { ShowMessageText("$ID_MG_TEMPLEPRISON"); }

// ---- the progress table ----

std::vector<TemplePrisonRecord>& TemplePrisonState() { return g_state; }

bool SaveTemplePrisonState(Saver& writer)
{
    return SaveTable(writer, g_state, [](Saver& w, const TemplePrisonRecord& r) {
        w.WriteString(r.name);
        w.WriteFloat(r.x);
        w.WriteFloat(r.y);
    });
}

bool LoadTemplePrisonState(Saver& reader)
{
    // Reads in the order SaveTemplePrisonState writes: name, x, y.
    return LoadMinigameTable(reader, g_state, [](Saver& in, TemplePrisonRecord& r) {
        return in.ReadString(r.name) &&
               in.ReadFloat(r.x) &&
               in.ReadFloat(r.y);
    });
}

void ApplyTemplePrisonState(qhTemplePrison* minigame)
{
    // With null the table is emptied, and the next SetupPuzzle records the panel's own layout
    // again.
    if (!minigame) {
        g_state.clear();
        return;
    }
    for (const TemplePrisonRecord& r : g_state)
        if (Model* block = BlockNamed(minigame, r.name))
            block->SetPosition({r.x, r.y});
}

// Updates existing records only. The minigame must not be null once the table has records, as
// BlockNamed reads its blocks.
void StoreTemplePrisonState(qhTemplePrison* minigame)
{
    for (TemplePrisonRecord& r : g_state)
        if (Model* block = BlockNamed(minigame, r.name)) {
            r.x = block->GetPosition()->x;
            r.y = block->GetPosition()->y;
        }
}
