/*
 * A loose ring under the pointer is picked while the left button is down, turned by the angle
 * swept since the grab, and on letting go either locked or left where it is. A ring's tag is its
 * lock flag, and Update wins once no tag is zero. Progress lives in a file-wide table keyed by
 * ring name: Setup fills it when it is empty and applies it otherwise, Release writes it back, and
 * the save and load functions carry it through the Saver.
 */
#include "game/minigames/qhPuzzleCircle.h"

#include "engine/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/Mouse.h"
#include "engine/core/math/Interpolation.h"
#include "engine/resources/Saver.h"
#include "engine/scene/NodeSearch.h"
#include "engine/ui/PaneObject.h"
#include "game/adventure/qhDiary.h"
#include "game/adventure/qhInventory.h"
#include "game/flow/qhGameData.h"
#include "game/flow/qhGameManager.h"
#include "game/minigames/MinigameTableBlock.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

std::vector<PuzzleCircleRecord> g_state;

} // namespace

// Runs from the angle at release down to zero: with a start angle of 0.08, t = 0.5 leaves 0.04 and
// t = 1 leaves the ring exactly upright. A null node is ignored.
void RotAnim::Apply(float t, TransformNode* node)
{
    if (!node)
        return;
    const std::uint32_t colour = math::LerpColor(0xFF808080, 0xFFFFFFFF, t, math::ChannelRounding::PerTerm);
    node->SetRotation((1.0f - t) * m_startAngle);
    node->SetColor(colour, 3);
}

qhPuzzleCircle::~qhPuzzleCircle() = default;

void qhPuzzleCircle::Load(const char* name, int chapter, const char*, int)
{
    if (PaneObject* panel = OpenOwnPanel(name, chapter)) {
        ShowHelpOnce("mg_pzc");
        Setup(panel);
    }
}

void qhPuzzleCircle::Setup(TransformNode* root)
{
    BindMenuModels(root);
    m_hub = FindModelByPath(root, "back/pc_0");
    // Rings are numbered from 1 and the first missing number ends the search, so a gap would drop
    // all rings after it.
    for (int i = 1;; ++i) {
        Model* ring = FindModelByPath(root, FormatText("back/pc_%i", i));
        if (!ring)
            break;
        m_rings.push_back(ring);
    }
    // An empty table means no layout exists yet, so one is drawn and recorded at once.
    // StorePuzzleCircleState only updates existing records, so each ring needs its record from
    // here.
    if (g_state.empty()) {
        math::random generator;
        generator.Randomize();
        for (Model* ring : m_rings) {
            const float angle = generator.NextSigned() * kStartSpread;
            ring->SetRotation(angle);
            ring->SetColor(kLooseColor, 3);
            ring->SetTag(0);
            g_state.push_back({ring->GetName(), angle, kLooseColor, 0});
        }
    } else {
        ApplyPuzzleCircleState(this);
    }
    RestartHintSkipTimer("_pzc");
}

bool qhPuzzleCircle::Update(float dt)
{
    if (!qhMinigame::Update(dt))
        return false;
    if (!m_active)
        return true;
    Mouse* mouse = Mouse::Exists() ? Mouse::Instance() : nullptr;
    if (!mouse)
        return true;
    // The button state is read, not the press, so a pointer that slides onto a loose ring with the
    // button already down picks it up too.
    if (mouse->IsDown(0))
        Drag(mouse->GetPosition());
    else if (m_dragged)
        Release();
    if (mouse->WasReleased(1) && qhGameManager::Instance()->IsDebug())
        Win(0);
    if (m_active && !m_rings.empty() &&
        std::all_of(m_rings.begin(), m_rings.end(), [](Model* r) { return r->GetTag() != 0; })) {
        // Win swaps the bar panel.
        Win(0);
        DisableSkipButton();
        m_active = false;
    }
    return true;
}

void qhPuzzleCircle::Drag(const math::vector2& p)
{
    if (!m_dragged) {
        if (m_hub && m_hub->HitTest(p))
            return;
        for (Model* ring : m_rings)
            if (ring->GetTag() == 0 && ring->HitTest(p)) {
                m_dragged = ring;
                break;
            }
        if (!m_dragged)
            return;
        m_grab = p;
        m_grab.Sub(m_dragged->GetWorldPosition());
        m_startAngle = m_dragged->GetRotation();
        m_grabLength = m_grab.Length();
        // The normal is the grab vector after a quarter turn. Its dot product tells on which side
        // of the grab the pointer lies, which acos alone cannot.
        m_grabNormal = m_grab;
        m_grabNormal.Rotate(1.5707964f);
        return;
    }
    math::vector2 v = p;
    v.Sub(m_dragged->GetWorldPosition());
    const float scale = v.Length() * m_grabLength;
    if (!(scale > 0.0f))
        return; // on the centre the angle is undefined: the ring keeps its rotation
    // Rounding can push the ratio slightly past 1, where acos gives NaN. The angle is measured
    // from the grab, not added up frame by frame, so no error builds up in a long drag.
    const float c = std::clamp(m_grab.Dot(v) / scale, -1.0f, 1.0f);
    const float a = std::acos(c);
    const float s = m_grabNormal.Dot(v) / scale;
    m_dragged->SetRotation(s >= 0.0f ? m_startAngle + a : m_startAngle - a);
}

void qhPuzzleCircle::Release()
{
    Model* ring = m_dragged;
    if (!ring)
        return;
    float angle = ring->GetRotation();
    // A drag can add half a turn to the start angle, so the result is brought back into -pi..pi
    // before the lock test: 6.25 becomes about -0.033 and locks.
    while (angle < -kPi)
        angle += kTwoPi;
    while (angle > kPi)
        angle -= kTwoPi;
    ring->SetRotation(angle);
    if (angle > -kLockAngle && angle < kLockAngle) {
        ring->PlayAnimationObj(new RotAnim(angle), kLockTime);
        ring->SetTag(1);
        PlaySound("ch5_pzc_set", -1.0f);
    }
    // Stored after the tag is set: the table then takes the ring as upright and white although its
    // locking turn has only just begun.
    StorePuzzleCircleState(this);
    m_dragged = nullptr;
}

void qhPuzzleCircle::Back(PanelControl*) { ReturnTo("Exposition"); }

void qhPuzzleCircle::Win(int)
{
    // The reward comes once, however the puzzle was solved.
    if (m_won)
        return;
    m_won = true;
    PlaySound("cmn_mg_win", -1.0f);
    qhGameManager::Instance()->SwitchPanel("MinigameMenu", "Inventory", 0.5f, false);
    qhInventory::Instance()->AddItems("ch5knife", true);
    qhDiary::Instance()->Deactivate(7, true);
    BackAfter(m_hub, qhInventory::Instance()->GetAnimDelay() + 0.8f);
    SetGlobalVar("ch5_Vigvam_complete", 1);
}

void qhPuzzleCircle::ShowHelp() { ShowMessageText("$ID_MG_PUZZLECIRCLE"); }

// ---- the progress table ----

std::vector<PuzzleCircleRecord>& GetPuzzleCircleState() { return g_state; }

bool SavePuzzleCircleState(Saver& writer)
{
    return SaveTable(writer, g_state, [](Saver& w, const PuzzleCircleRecord& r) {
        w.WriteString(r.name);
        w.WriteFloat(r.angle);
        w.WriteUInt(r.colour);
        w.WriteInt(r.locked);
    });
}

bool LoadPuzzleCircleState(Saver& reader)
{
    // The fields must be read in the order SavePuzzleCircleState writes them; the first failed
    // read fails the record.
    return LoadMinigameTable(reader, g_state, [](Saver& in, PuzzleCircleRecord& r) {
        return in.ReadString(r.name) &&
               in.ReadFloat(r.angle) &&
               in.ReadUInt(r.colour) &&
               in.ReadInt(r.locked);
    });
}

void ApplyPuzzleCircleState(qhPuzzleCircle* game)
{
    if (!game) {
        g_state.clear();
        return;
    }
    for (const PuzzleCircleRecord& r : g_state)
        for (Model* ring : game->GetRings())
            if (r.name == ring->GetName()) {
                ring->SetRotation(r.angle);
                ring->SetColor(r.colour, 3);
                ring->SetTag(r.locked);
            }
}

void StorePuzzleCircleState(qhPuzzleCircle* game)
{
    if (!game)
        return;
    for (PuzzleCircleRecord& r : g_state)
        for (Model* ring : game->GetRings())
            if (r.name == ring->GetName()) {
                r.locked = ring->GetTag();
                r.angle = r.locked ? 0.0f : ring->GetRotation();
                r.colour = r.locked ? qhPuzzleCircle::kLockedColor : ring->GetColor();
            }
}
