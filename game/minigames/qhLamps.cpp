/*
 * Runs a puzzle of turnable wire tiles. Setup checks for the two items, files the tiles in a grid
 * by name and gives them stored or random turns. A click in Update goes to TurnTile, which stores
 * the new turn, animates it and leaves CheckConnections to trace the current and light the lamps.
 * A tile's tag holds its turn in the low byte and, during that trace, the lit bit 0x100. The turns
 * also live in a table that outlasts the minigame and is what the player file keeps.
 */
#include "game/minigames/qhLamps.h"

#include "engine/audio/SoundManager.h"
#include "engine/core/Mouse.h"
#include "engine/core/StringUtils.h"
#include "engine/resources/Saver.h"
#include "engine/scene/AnimTracks.h"
#include "engine/scene/AnimationManager.h"
#include "engine/scene/Animator.h"
#include "engine/scene/NodeSearch.h"
#include "engine/ui/PaneObject.h"
#include "game/adventure/qhDiary.h"
#include "game/adventure/qhInventory.h"
#include "game/flow/qhGameData.h"
#include "game/flow/qhGameManager.h"
#include "game/minigames/MinigameTableBlock.h"

#include <cstring>

namespace {

LampsTable g_state;

// The picture's own tag is the tile's kind; the turn is in the tag of the tile above it.
TransformNode* Picture(const TransformNode* tile) { return tile ? tile->FindChild("l") : nullptr; }

} // namespace

// ---- the turning animation ----

lmpRotAnim::lmpRotAnim(float from, float to) : m_from(from), m_to(to)
{
    if (AnimationManager::Exists())
        m_curve = dynamic_cast<const AnimRotation*>(AnimationManager::Instance()->FindAnimation("_s8"));
}

void lmpRotAnim::Apply(float progress, TransformNode* node)
{
    if (!node)
        return;
    // Without the easing curve the turn runs evenly.
    const float s = m_curve ? m_curve->Evaluate(progress) : progress;
    // A curve value below 0 holds the start angle, but one above 1 passes the end: from 0 to
    // -1.57, s = 1.1 gives about -1.73.
    node->SetRotation(s < 0.0f ? m_from : m_from + s * (m_to - m_from));
}

// ---- the minigame ----

qhLamps::~qhLamps() = default;

void qhLamps::Load(const char* name, int chapter, const char*, int)
{
    if (PaneObject* panel = OpenOwnPanel(name, chapter))
        Setup(panel);
}

void qhLamps::Setup(TransformNode* root)
{
    m_root = root;
    BindMenuModels(root);
    qhInventory* inventory = qhInventory::Instance();
    const bool lamp = inventory->IsItemComplete("ch7_lamp");
    const bool wire = inventory->IsItemComplete("ch7_wire");
    // The flag remembers that both parts were fitted. They leave the inventory below, so on later
    // visits the flag alone opens the puzzle.
    if (lamp && wire)
        SetGlobalVar("ch6_mg_lamps", 1);

    if (GetGlobalVar("ch6_mg_lamps") != 1) {
        ShowMessageText("$ID_CH7_Box_Opened");
        m_active = false;
        if (!lamp) {
            inventory->ShowNeededItem("ch7_lamp_index1_5");
            for (Model* m : Collect<Model>(root, "lamp_*", true))
                m->SetVisible(false);
        }
        if (!wire) {
            inventory->ShowNeededItem("ch7_wire_index3_5");
            for (Model* m : Collect<Model>(root, "l", true))
                m->SetVisible(false);
        }
        return;
    }

    if (lamp)
        inventory->RemoveItemByName("ch7_lamp");
    if (wire)
        inventory->RemoveItemByName("ch7_wire");
    ShowHelpOnce("mg_lmps");
    qhDiary::Instance()->Deactivate(1, true);
    qhDiary::Instance()->Deactivate(5, true);

    for (Model* tile : Collect<Model>(root, "l_*", true)) {
        const char* name = tile->GetName();
        // The row is read from the third character and the column from the sixth, as in "l_03_04"
        // for row 3, column 4; a shorter name has no column.
        if (!name || std::strlen(name) < 6)
            continue;
        const int row = ParseInt(name + 2);
        const int column = ParseInt(name + 5);
        if (row >= 0 && row < kRows && column >= 0 && column < kColumns)
            m_tiles[row][column] = tile;
    }

    if (g_state.valid) {
        ApplyLampsState(this);
    } else {
        g_state.valid = true;
        math::random generator;
        generator.Randomize();
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kRows; ++r) {
                TransformNode* tile = m_tiles[r][c];
                if (!tile)
                    continue;
                int w = generator.Range(0, 3);
                // Draws again until the turn differs from the one the tile came with, so that no
                // tile starts in its original position.
                while (w == tile->GetTag())
                    w = generator.Range(0, 3);
                SetTurn(r, c, w);
                g_state.turns[r][c] = w;
            }
    }
    // A restored layout can already be solved; this then starts the win countdown at once.
    CheckConnections();
    RestartHintSkipTimer("_lmps");
}

bool qhLamps::Update(float dt)
{
    if (!qhMinigame::Update(dt) || !m_active)
        return false;
    // Clicks during a turn are dropped. A negative countdown means the win has run, so nothing
    // more happens.
    if (m_turning || m_winCountdown < 0.0f)
        return true;
    Mouse* mouse = Mouse::Exists() ? Mouse::Instance() : nullptr;
    const bool pressed = mouse && mouse->WasPressed(0);
    if (mouse && mouse->IsClicked(1) && qhGameManager::Instance()->IsDebug()) {
        RunWin();
        return true;
    }
    // The countdown is 0 while the puzzle is open and positive for the second after solving, when
    // clicks no longer count.
    if (m_winCountdown > 0.0f) {
        m_winCountdown -= dt;
        if (m_winCountdown <= 0.0f) {
            m_winCountdown = -1.0f; // the win has run
            RunWin();
        }
        return true;
    }
    if (!pressed)
        return true;
    const math::vector2 point = mouse->GetPosition();
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r)
            if (auto* tile = dynamic_cast<Model*>(m_tiles[r][c]); tile && tile->HitTest(point))
                TurnTile(r, c);
    return true;
}

void qhLamps::RunWin()
{
    DisableSkipButton();
    Win(0);
    PlaySound("cmn_mg_win", -1.0f);
}

void qhLamps::Back(PanelControl*) { ReturnTo("Elevator"); }

void qhLamps::Win(int)
{
    if (GetGlobalVar("ch6_mg_lamps") != 1)
        return;
    SetGlobalVar("ch7_Lamps_finished", 1);
    ReturnTo("Elevator");
}

void qhLamps::ShowHelp() { ShowMessageText("$ID_CH7_Box_First"); }

int qhLamps::GetTurn(int row, int column) const
{
    const TransformNode* tile = m_tiles[row][column];
    // The mask drops the lit bit: tag 0x102 is turn 2.
    return tile ? tile->GetTag() & 0xFF : 0;
}

void qhLamps::SetTurn(int row, int column, int turn)
{
    TransformNode* tile = m_tiles[row][column];
    if (!tile)
        return;
    tile->SetTag(turn);
    if (TransformNode* picture = Picture(tile))
        picture->SetRotation(PictureAngle(turn));
}

float qhLamps::PictureAngle(int turn)
{
    // The openings run counter-clockwise with the turn (a corner: left+up,
    // left+down, down+right, right+up); a positive angle turns a picture
    // clockwise on the y-down screen, so the picture turns by -turn x pi/2
    // (+turn x pi/2 would show the mirror of the way the current takes at
    // turns 1 and 3).
    return -float(turn) * kQuarterTurn;
}

void qhLamps::TurnTile(int row, int column)
{
    TransformNode* tile = m_tiles[row][column];
    if (!tile)
        return;
    const int old = GetTurn(row, column);
    int turn = old + 1;
    if (turn == 4)
        turn = 0;
    // The picture keeps turning the same way: the fourth turn goes from a
    // quarter before 0 (the angle falls with every turn) to 0.
    const float from = turn == 0 ? PictureAngle(-1) : PictureAngle(old);
    const float to = PictureAngle(turn);
    // The tag changes before the table is stored, because StoreLampsState reads the tags; leaving
    // in mid-turn therefore keeps the new turn.
    tile->SetTag(turn);
    StoreLampsState(this);
    m_turning = true;
    PlaySound("ch7_wire", -1.0f);
    TransformNode* picture = Picture(tile);
    Animator* turning = picture ? picture->PlayAnimationObj(new lmpRotAnim(from, to), kTurnTime) : nullptr;
    // OnTurnDone ends the turn through CheckConnections. With no animation there is no callback,
    // so the check runs now; otherwise m_turning would stay set and block further clicks.
    if (turning)
        turning->SetEndCallback(Callback::Member<&qhLamps::OnTurnDone>(this));
    else
        CheckConnections();
}

void qhLamps::OnTurnDone(TransformNode*) { CheckConnections(); }

int qhLamps::Openings(int kind, int turn)
{
    // Sums of the opening bits, indexed by turn. The kind is the sum at turn 0, and each turn
    // moves the bits up one place in a ring of four: 9 (left+up), 3, 6, 12. Another kind has no
    // openings and stops the current.
    static constexpr int kStraight[4] = {5, 10, 5, 10};
    static constexpr int kCorner[4] = {9, 3, 6, 12};
    if (turn < 0 || turn > 3)
        return 0;
    if (kind == 5)
        return kStraight[turn];
    if (kind == 9)
        return kCorner[turn];
    return 0;
}

int qhLamps::TileOpenings(int row, int column) const
{
    const TransformNode* tile = m_tiles[row][column];
    const TransformNode* picture = Picture(tile);
    return picture ? Openings(picture->GetTag() & 0xFF, GetTurn(row, column)) : 0;
}

// Follows the current into a tile; entry is the direction it travels. There is no check for tiles
// already visited: with two openings per tile, a path that starts at the board's edge cannot meet
// itself. A kind with three openings could make this run without end.
void qhLamps::Fill(int row, int column, int entry)
{
    for (;;) {
        if (row < 0 || row >= kRows || column < 0 || column >= kColumns)
            return;
        const int open = TileOpenings(row, column);
        if (row == 0 && column == kColumns - 1 && (open & kRight))
            m_exit = true;
        // The tile must be open on the side the current comes from: moving right, it needs a left
        // opening.
        const int need = entry == kLeft ? kRight : entry == kDown ? kUp : entry == kRight ? kLeft : kDown;
        if (!(open & need))
            return;
        TransformNode* tile = m_tiles[row][column];
        tile->SetTag(tile->GetTag() | kLitBit);
        if ((open & kLeft) && need != kLeft)
            Fill(row, column - 1, kLeft);
        if ((open & kDown) && need != kDown)
            Fill(row + 1, column, kDown);
        if ((open & kRight) && need != kRight)
            Fill(row, column + 1, kRight);
        // Up goes round the loop, the other three directions recurse.
        if (!(open & kUp) || need == kUp)
            return;
        row -= 1;
        entry = kUp;
    }
}

void qhLamps::CheckConnections()
{
    m_turning = false;
    m_lamps = 0;
    m_exit = false;
    // From the entry at the left of row 5.
    Fill(5, 0, kRight);
    if (!m_exit) {
        // From the right edge of the exit tile: only lights what joins it.
        Fill(0, kColumns - 1, kLeft);
        // Fill sets m_exit from the exit tile alone, so without this the second trace would count
        // as a connection.
        m_exit = false;
    }
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            TransformNode* tile = m_tiles[r][c];
            if (!tile)
                continue;
            TransformNode* off = tile->FindChild("lamp_off");
            TransformNode* on = tile->FindChild("lamp_on");
            const bool lit = (tile->GetTag() & kLitBit) != 0;
            if (off && on) {
                if (lit) {
                    ++m_lamps;
                    // Fades in only while the off picture still shows, so a lamp already lit does
                    // not start its fade again.
                    if (off->IsVisible(false)) {
                        on->SetVisible(true);
                        on->PlayAnimation("fadein", kLampFade);
                        off->PlayAnimation("hide", kLampFade);
                    }
                } else if (on->IsVisible(false)) {
                    on->PlayAnimationNameCb("fadeout", kLampFade, &HideNodeCallback);
                    off->SetVisible(true);
                }
            }
            // The lit bit lasts for one check only; the tag must be a plain turn again before
            // StoreLampsState copies it.
            tile->SetTag(tile->GetTag() & ~kLitBit);
        }
    if (m_lamps == kLampsNeeded && m_exit)
        m_winCountdown = 1.0f;
}

// ---- the progress table ----

LampsTable& GetLampsState() { return g_state; }

bool SaveLampsState(Saver& writer)
{
    // These are 56 numbers, column by column; LoadLampsState reads them in the same order, so a
    // change here breaks stored files.
    for (int c = 0; c < qhLamps::kColumns; ++c)
        for (int r = 0; r < qhLamps::kRows; ++r)
            writer.WriteInt(g_state.turns[r][c]);
    return !writer.HasError();
}

bool LoadLampsState(Saver& reader)
{
    // A complete table is the layout the player left; a damaged one leaves
    // the flag clear, so the next visit draws a new layout.
    g_state.valid = false;
    for (int c = 0; c < qhLamps::kColumns; ++c)
        for (int r = 0; r < qhLamps::kRows; ++r) {
            int turn = 0;
            if (!reader.ReadInt(turn))
                return false;
            // Brings the number into 0..3, negative ones too: 6 gives 2 and -1 gives 3.
            g_state.turns[r][c] = ((turn % 4) + 4) % 4;
        }
    g_state.valid = true;
    return true;
}

void ApplyLampsState(qhLamps* game)
{
    if (!game) {
        g_state.valid = false;
        return;
    }
    g_state.valid = true;
    for (int r = 0; r < qhLamps::kRows; ++r)
        for (int c = 0; c < qhLamps::kColumns; ++c)
            game->SetTurn(r, c, g_state.turns[r][c]);
}

void StoreLampsState(qhLamps* game)
{
    if (!game)
        return;
    for (int r = 0; r < qhLamps::kRows; ++r)
        for (int c = 0; c < qhLamps::kColumns; ++c)
            if (const TransformNode* tile = game->GetTile(r, c))
                g_state.turns[r][c] = tile->GetTag();
}
