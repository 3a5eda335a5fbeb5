/*
 * Turns round tiles in steps of an eighth until each stands at its target, then uncovers an item
 * to take. A tile's tag holds its count of turns; it changes only when the turning animation ends,
 * in a callback that also calls CheckSolved. That call stores the counts and, once they fit, locks
 * the tiles and fades the cover, whose own callback shows the item. Pressing the item reaches Win
 * through OnPrisonMineAction, and RunPendingChange then leaves the panel.
 */
#include "game/minigames/qhPrisonMine.h"

#include "engine/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/Mouse.h"
#include "engine/core/math/Random.h"
#include "engine/resources/Saver.h"
#include "engine/scene/AnimationManager.h"
#include "engine/scene/Animator.h"
#include "engine/scene/NodeSearch.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelControl.h"
#include "engine/ui/PanelManager.h"
#include "game/adventure/qhInventory.h"
#include "game/flow/qhGameData.h"
#include "game/flow/qhGameManager.h"
#include "game/minigames/MinigameNodes.h"
#include "game/minigames/MinigameTableBlock.h"

#include <cstring>

namespace {

// A quarter of pi, 45 degrees: eight such steps make a full turn.
constexpr float kEighth = 3.14159265f / 4.0f;

std::vector<PrisonMineRecord> g_state;

// The count follows the finished turn, so until then the tag still holds the position the tile
// started from.
void TurnedForward(CallbackArg arg)
{
    auto* tile = FromCallbackArg<TransformNode*>(arg);
    tile->SetTag(tile->GetTag() + 1);
    if (qhPrisonMine* minigame = MinigameOf<qhPrisonMine>(tile))
        minigame->CheckSolved();
}

void TurnedBackward(CallbackArg arg)
{
    auto* tile = FromCallbackArg<TransformNode*>(arg);
    tile->SetTag(tile->GetTag() - 1);
    if (qhPrisonMine* minigame = MinigameOf<qhPrisonMine>(tile))
        minigame->CheckSolved();
}

// Only now can the item be pressed; SetupPuzzle disabled it so that it can't be taken through the
// cover.
void CoverGone(CallbackArg arg)
{
    qhPrisonMine* minigame = MinigameOf<qhPrisonMine>(FromCallbackArg<TransformNode*>(arg));
    if (!minigame || !minigame->GetItem())
        return;
    minigame->GetItem()->SetVisible(true);
    minigame->GetItem()->SetEnabled(true);
    PlaySound("ch6_pm_cover", -1.0f);
}

// Angle and tag are set together, since Turn computes its start angle from the tag.
void SetTurns(PanelControl* tile, int turns)
{
    tile->SetRotation(float(turns) * kEighth);
    tile->SetTag(turns);
}

// The tiles saved under an index: the record's index names the tile.
PanelControl* TileOf(qhPrisonMine* minigame, int index)
{
    for (const auto& [tile, target] : minigame->GetTiles())
        if (tile->GetName() && std::strcmp(tile->GetName(), FormatText("icon%i", index)) == 0)
            return tile;
    return nullptr;
}

} // namespace

// ---- the minigame ----

bool qhPrisonMine::IsRight(int turns, int target) { return ((turns % 8) + 8) % 8 == target; }

void qhPrisonMine::Load(const char* name, int chapter, const char*, int)
{
    PaneObject* root = OpenOwnPanel("PrisonMine", chapter);
    if (!root)
        return;
    ShowHelpOnce("mg_pm");
    SetupPuzzle(root);
    RestartHintSkipTimer("_pm");
}

void qhPrisonMine::SetupPuzzle(TransformNode* root)
{
    m_tiles.clear();
    for (int i = 0; i < kTileCount; ++i) {
        // Tiles must be numbered without gaps: the first missing one ends the search, and later
        // ones would be left out.
        auto* tile = Find<PanelControl>(root, FormatText("icon%i", i));
        if (!tile)
            break;
        m_tiles.emplace_back(tile, kTargets[i]);
    }
    m_cover = Find<PanelControl>(root, "cover");
    m_item = Find<PanelControl>(root, "item");
    if (m_item)
        m_item->SetEnabled(false);

    if (g_state.empty()) {
        math::random generator;
        generator.Randomize();
        for (int i = 0; i < int(m_tiles.size()); ++i) {
            // Draws again while the value equals the target, so that no tile of a new puzzle
            // starts out right.
            int w = generator.Range(0, 7);
            while (w == m_tiles[i].second)
                w = generator.Range(0, 7);
            SetTurns(m_tiles[i].first, w);
            g_state.push_back({i, w});
        }
    } else {
        // Cover and item must be found by now, because applying the table can already start the
        // cover's fade.
        ApplyPrisonMineState(this);
    }
}

bool qhPrisonMine::Update(float dt)
{
    if (!qhMinigame::Update(dt))
        return false;
    if (m_won)
        return true;
    Mouse* mouse = Mouse::Instance();
    const bool left = mouse->IsClicked(0);
    const bool right = mouse->IsClicked(1);
    const math::vector2 p = mouse->GetPosition();
    if (left || right) {
        // The loop goes on after a hit, so overlapping tiles under the cursor would each turn. If
        // both buttons are clicked, the left one decides the direction.
        for (const auto& [tile, target] : m_tiles) {
            if (!tile->IsEnabled() || !tile->HitTest(p))
                continue;
            // A turn still running ends first, with its end callback.
            if (Animator* running = AnimationManager::Instance()->FindAnimator(tile); running && !running->IsEmpty()) {
                // Ending the old turn updates the tag before Turn reads it: a click during the
                // turn from 2 to 3 then starts one from 3 to 4. The callback may also solve the
                // puzzle and disable the tiles, in which case this click must not turn one away
                // again.
                tile->SetProgress(1.0f);
                running->Update();
                if (!tile->IsEnabled())
                    break;
            }
            Turn(tile, left ? 1 : -1);
            PlaySound("ch6_pm_turn", -1.0f);
        }
    }
    if (mouse->WasReleased(1) && qhGameManager::Instance()->IsDebug())
        Win(0);
    return true;
}

// The count isn't wrapped, so a step from 7 goes on from 315 to 360 degrees instead of spinning
// back to 0. The callback moves the tag by exactly one, so step has to be 1 or -1.
void qhPrisonMine::Turn(PanelControl* tile, int step)
{
    const int c = tile->GetTag();
    tile->PlayAnimationObjCb(new pmRotate(float(c) * kEighth, float(c + step) * kEighth), kTurnTime,
                             step > 0 ? &TurnedForward : &TurnedBackward);
}

// IsRight brings counts into 0 to 7 first: 9 counts as 1, and -1 as 7. Without tiles the answer is
// true.
bool qhPrisonMine::IsSolved() const
{
    for (const auto& [tile, target] : m_tiles)
        if (!IsRight(tile->GetTag(), target))
            return false;
    return true;
}

void qhPrisonMine::CheckSolved()
{
    // Stored before the test, so unsolved positions are kept too. A tile still turning is recorded
    // with its count from before that turn.
    StorePrisonMineState(this);
    if (!IsSolved())
        return;
    for (const auto& [tile, target] : m_tiles)
        tile->SetEnabled(false);
    if (m_cover)
        m_cover->PlayAnimationNameCb("fadeout", kCoverFadeTime, &CoverGone);
}

void qhPrisonMine::Win(int)
{
    // The reward comes once, however the puzzle was solved.
    if (m_won)
        return;
    m_won = true;
    PlaySound("cmn_mg_win", -1.0f);
    if (m_item) {
        m_item->SetEnabled(false);
        m_item->SetVisible(false);
    }
    qhGameManager::Instance()->SwitchPanel("MinigameMenu", "Inventory", 0.5f, false);
    qhInventory::Instance()->AddItems("ch6Tuningfork", true);
    SetGlobalVar("ch6PrisonMine_complete", 1);
}

void qhPrisonMine::RunPendingChange(bool blocked)
{
    // Win hides the item, and that is the sign to leave; a blocked call changes nothing, so the
    // return waits for a later one.
    if (!blocked && m_won && m_item && !m_item->IsVisible(false))
        ReturnTo("Mine");
}

void qhPrisonMine::Back(PanelControl*) { ReturnTo("Mine"); }

void qhPrisonMine::ShowHelp() { ShowMessageText("$ID_MG_PRISONMINE"); }

void OnPrisonMineAction(PanelControl* control)
{
    if (!control || !control->GetName() || !StartsWith(control->GetName(), "item"))
        return;
    if (qhPrisonMine* minigame = MinigameOf<qhPrisonMine>(control)) {
        minigame->Win(0);
        minigame->DisableSkipButton();
    }
}

// ---- the progress table ----

std::vector<PrisonMineRecord>& PrisonMineState() { return g_state; }

bool SavePrisonMineState(Saver& writer)
{
    return SaveTable(writer, g_state, [](Saver& w, const PrisonMineRecord& r) {
        w.WriteInt(r.index);
        w.WriteInt(r.turns);
    });
}

bool LoadPrisonMineState(Saver& reader)
{
    return LoadMinigameTable(reader, g_state, [](Saver& in, PrisonMineRecord& r) {
        return in.ReadInt(r.index) &&
               in.ReadInt(r.turns);
    });
}

void ApplyPrisonMineState(qhPrisonMine* minigame)
{
    if (!minigame) {
        g_state.clear();
        return;
    }
    for (const PrisonMineRecord& r : g_state)
        if (PanelControl* tile = TileOf(minigame, r.index))
            SetTurns(tile, r.turns);
    // A puzzle saved as solved locks its tiles and fades its cover again, so the item can still be
    // taken.
    minigame->CheckSolved();
}

void StorePrisonMineState(qhPrisonMine* minigame)
{
    for (PrisonMineRecord& r : g_state)
        if (PanelControl* tile = TileOf(minigame, r.index))
            r.turns = tile->GetTag();
}
