/*
 * Runs a drag game in which each frame moves a hand node to the cursor and then picks up, carries
 * or lets go of one piece. Update drives it: Pick hangs a piece under the hand, Release hangs it
 * back under the heap, and pressing on the item leads to Win once it is nearly clear. Pick and
 * Release both copy parents, places and depths into a file-level table, from which SetupPuzzle
 * rebuilds the heap on a later visit. The table knows pieces by name only, so m_root and m_pieces
 * must be filled before it is applied.
 */
#include "game/minigames/qhMuseumEntrance.h"

#include "engine/audio/SoundManager.h"
#include "engine/core/Mouse.h"
#include "engine/resources/Saver.h"
#include "engine/scene/Model.h"
#include "engine/scene/NodeSearch.h"
#include "engine/ui/PaneObject.h"
#include "game/adventure/qhDiary.h"
#include "game/adventure/qhInventory.h"
#include "game/flow/qhGameData.h"
#include "game/flow/qhGameManager.h"
#include "game/minigames/MinigameNodes.h"
#include "game/minigames/MinigameTableBlock.h"

namespace {

// Lives outside the minigame object, so the heap outlasts a closed panel. Empty means that no
// layout has been recorded yet.
std::vector<MuseumEntranceRecord> g_state;

Model* PieceNamed(qhMuseumEntrance* minigame, const std::string& name)
{
    for (Model* piece : minigame->GetPieces())
        if (piece->GetName() && name == piece->GetName())
            return piece;
    return nullptr;
}

// Tags other than 0 to 2 give null, and Release then plays nothing.
const char* MaterialSound(int tag)
{
    switch (tag) {
    case 0:
        return "ch5_me_plastic";
    case 1:
        return "ch5_me_metall";
    case 2:
        return "ch5_me_wood";
    default:
        return nullptr;
    }
}

} // namespace

bool qhMuseumEntrance::Overlap(Model* a, Model* b)
{
    if (!a || !b || a == b)
        return false;
    a->GetWorldMatrix();
    b->GetWorldMatrix();
    for (int i = 0; i < a->GetPolygonCount(); ++i)
        for (int j = 0; j < b->GetPolygonCount(); ++j)
            if (a->GetPolygon(i)->Intersects(*b->GetPolygon(j)))
                return true;
    return false;
}

// Overlap is false for a null model, so without an item the count is 0.
int qhMuseumEntrance::CountOverItem() const
{
    int n = 0;
    for (Model* piece : m_pieces)
        if (piece != m_item && Overlap(piece, m_item))
            ++n;
    return n;
}

void qhMuseumEntrance::Load(const char* name, int chapter, const char*, int)
{
    PaneObject* root = OpenOwnPanel("MuseumEntrance", chapter);
    if (!root)
        return;
    ShowHelpOnce("mg_me");
    SetupPuzzle(root);
    RestartHintSkipTimer("_me");
}

void qhMuseumEntrance::SetupPuzzle(TransformNode* root)
{
    m_root = root;
    m_back = FindModelByPath(root, "back");
    m_item = FindModelByPath(root, "back/item");
    m_pieces = m_back ? m_back->CollectModels("me*", true) : std::vector<Model*>();
    // The item joins the pieces so that it is hit-tested, reordered and saved like them; other
    // code tells it apart by pointer.
    if (m_item)
        m_pieces.push_back(m_item);
    m_hand = Model::Create(root);
    if (g_state.empty()) {
        for (Model* piece : m_pieces)
            g_state.push_back({piece->GetName() ? piece->GetName() : "", PathBelow(root, piece->GetParent()),
                               piece->GetDepth(true, false), piece->GetPosition()->x, piece->GetPosition()->y});
    } else {
        ApplyMuseumEntranceState(this);
    }
}

bool qhMuseumEntrance::Update(float dt)
{
    if (!qhMinigame::Update(dt))
        return false;
    if (m_finished)
        return true;
    Mouse* mouse = Mouse::Instance();
    const bool down = mouse->IsDown(0);
    const bool released = mouse->WasReleased(0);
    const math::vector2 p = mouse->GetPosition();
    m_hand->SetWorldPosition(p);

    auto* held = dynamic_cast<Model*>(m_hand->GetFirstChild());
    // The button only has to be down, not freshly pressed, so a drag begun beside a piece picks it
    // up when the cursor reaches it.
    if (!held && down) {
        Model* chosen = nullptr;
        // The highest depth under the cursor wins, so a piece lying over the item takes the press
        // instead of the item. On equal depths the earlier piece in the list stays chosen.
        int best = -1;
        for (Model* piece : m_pieces) {
            const int depth = piece->GetDepth(true, false);
            if (piece->HitTest(p) && depth > best) {
                chosen = piece;
                best = depth;
            }
        }
        // With no item and nothing hit both pointers are null and equal; the second test keeps
        // that from counting as a press on the item.
        if (chosen == m_item && m_item) {
            if (CountOverItem() <= 1) {
                Win(0);
                DisableSkipButton();
            }
        } else if (chosen) {
            Pick(chosen);
        }
    } else if (held && released) {
        Release(held);
    }
    if (mouse->WasReleased(1) && qhGameManager::Instance()->IsDebug())
        Win(0);
    return true;
}

void qhMuseumEntrance::Pick(Model* piece)
{
    // Copied before the piece changes its parent, because Release uses it as the goal of the
    // flight back.
    m_pickPoint = *piece->GetPosition();
    piece->AttachTo(m_hand, true);
    const int chosen = piece->GetDepth(true, false);
    // The picked piece goes on top and those at or above its old depth sink by 2. With depths 10,
    // 20 and 30, picking the 20 gives 10, 44 and 28; picking the 28 next gives 10, 42 and 44.
    for (Model* other : m_pieces) {
        const int depth = other->GetDepth(true, false);
        if (depth >= chosen)
            other->SetDepth(other == piece ? kPickedDepth : depth - 2, true, false);
    }
    StoreMuseumEntranceState(this);
}

// Off the heap the piece stays and sounds its material; on it, it flies back.
void qhMuseumEntrance::Release(Model* piece)
{
    // The piece leaves the hand first, or the moving hand would carry it along and Update would
    // still take it for held.
    piece->AttachTo(m_back, true);
    if (Overlap(piece, m_back))
        piece->MoveToSpeed(m_pickPoint, 1800.0f);
    else if (const char* sound = MaterialSound(piece->GetTag()))
        PlaySound(sound, -1.0f);
    StoreMuseumEntranceState(this);
}

void qhMuseumEntrance::Win(int)
{
    // The reward comes once, however the puzzle was solved; the heap takes
    // no more input after it.
    if (m_finished)
        return;
    m_finished = true;
    if (m_item)
        m_item->PlayAnimation("fadeout", 0.8f);
    qhGameManager::Instance()->SwitchPanel("MinigameMenu", "Inventory", 0.5f, false);
    qhInventory::Instance()->AddItems("ch5pilers", true);
    SetGlobalVar("ch5_MuseumEntrance", 1);
    qhDiary::Instance()->Deactivate(8, false);
    BackAfter(GetPanel(), qhInventory::Instance()->GetAnimDelay() + 0.25f);
    PlaySound("cmn_mg_win", -1.0f);
}

void qhMuseumEntrance::Back(PanelControl*) { ReturnTo("ExpositionLeft"); }

void qhMuseumEntrance::ShowHelp() { ShowMessageText("$ID_MG_MSENTRANCE"); }

// ---- the progress table ----

std::vector<MuseumEntranceRecord>& MuseumEntranceState() { return g_state; }

bool SaveMuseumEntranceState(Saver& writer)
{
    return SaveTable(writer, g_state, [](Saver& w, const MuseumEntranceRecord& r) { WritePlacement(w, r); });
}

bool LoadMuseumEntranceState(Saver& reader)
{
    return LoadMinigameTable(reader, g_state, [](Saver& in, MuseumEntranceRecord& r) { return ReadPlacement(in, r); });
}

void ApplyMuseumEntranceState(qhMuseumEntrance* minigame)
{
    if (!minigame) {
        g_state.clear();
        return;
    }
    for (const MuseumEntranceRecord& r : g_state)
        if (Model* piece = PieceNamed(minigame, r.name)) {
            // The parent comes first, since x and y were read as a position under that parent.
            RestoreParent(minigame->GetRoot(), piece, r.parent);
            piece->SetPosition({r.x, r.y});
            piece->SetDepth(r.depth, true, false);
        }
}

void StoreMuseumEntranceState(qhMuseumEntrance* minigame)
{
    for (MuseumEntranceRecord& r : g_state)
        if (Model* piece = PieceNamed(minigame, r.name)) {
            // Stored for a held piece too, because Pick has just shifted the depths of the heap
            // around it.
            r.depth = piece->GetDepth(true, false);
            // A piece in the hand keeps the place it was picked from.
            if (piece->GetParent() == minigame->GetHand())
                continue;
            r.parent = PathBelow(minigame->GetRoot(), piece->GetParent());
            r.x = piece->GetPosition()->x;
            r.y = piece->GetPosition()->y;
        }
}
