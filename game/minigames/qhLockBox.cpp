/*
 * Runs a lock box in two forms. Until ch1_EntranceHO1_finished is set, Setup lets the zones and
 * switches burst apart, and Update leaves when that ends. Afterwards the player carries parts
 * between zones and places and clicks switches through their positions; OnLockBoxAction brings the
 * clicks in and OnControl sorts them. A zone or switch is marked correct when its tag matches what
 * it holds or shows, and Update starts the win when all of them are. Moves are also written to a
 * record list that outlasts the minigame.
 */
#include "game/minigames/qhLockBox.h"

#include "engine/audio/SoundManager.h"
#include "engine/core/Mouse.h"
#include "engine/resources/Saver.h"
#include "engine/scene/Animator.h"
#include "engine/scene/ParticleManager.h"
#include "engine/ui/PanelControl.h"
#include "engine/ui/PaneObject.h"
#include "game/flow/qhGameData.h"
#include "game/flow/qhGameManager.h"
#include "game/minigames/ElementsDestroy.h"
#include "game/minigames/MinigameTableBlock.h"

namespace {

// A carried part has the held depth and gets the placed one back when its slide has ended.
constexpr int kDepthPlaced = 2;
constexpr int kDepthHeld = 8;

// Two kinds of record share the list: a switch has an empty attached name and its position as
// state, a part has its container's name and its depth.
std::vector<LockBoxRecord> g_state;

void PlacedAtEnd(CallbackArg node)
{
    if (auto* n = FromCallbackArg<TransformNode*>(node))
        n->SetDepth(kDepthPlaced, true, false);
}

void WinEffectAtEnd(CallbackArg node)
{
    if (auto* root = FromCallbackArg<TransformNode*>(node))
        ParticleManager::Instance()->CreateEmitter(root, "lb", 578.0f, 221.0f);
}

// The part a zone, place or hand holds.
TransformNode* PartIn(const TransformNode* container) { return container ? container->FindChild("el*") : nullptr; }

std::vector<TransformNode*> Positions(const TransformNode* switchNode)
{
    return Collect<TransformNode>(switchNode, "*", true);
}

} // namespace

qhLockBox::~qhLockBox() = default;

void qhLockBox::Load(const char* name, int chapter, const char*, int)
{
    if (PaneObject* panel = OpenOwnPanel(name, chapter))
        Setup(panel);
}

void qhLockBox::Setup(TransformNode* root)
{
    m_root = root;
    BindMenuModels(root);
    m_opening = GetGlobalVar("ch1_EntranceHO1_finished") < 1;
    math::random generator;
    generator.Randomize();
    TransformNode* background = root->FindNode("Background");
    m_zones = Collect<TransformNode>(background, "z_*", true);
    m_switches = Collect<TransformNode>(background, "s*", true);

    if (m_opening) {
        // The node's name is how Update finds the burst again. The skip button and the back pane
        // go away below, and the scene is left when the burst is over.
        auto* burst = new ElementsDestroy();
        burst->SetName("ed");
        burst->AttachTo(root, false);
        for (TransformNode* zone : m_zones)
            burst->AddElement(zone, generator);
        for (TransformNode* s : m_switches)
            RandomiseSwitch(s, generator);
        DisableSkipButton();
        TransformNode* back = root->FindChild("mini_back");
        if (!back)
            back = root->FindNode("mini_back");
        if (back)
            back->Release();
        return;
    }

    ShowHelpOnce("ID_MG_LOCKBOX");
    std::vector<TransformNode*> places = Collect<TransformNode>(root->FindNode("place"), "p*", true);
    ShuffleMinigame(places, generator);
    // Each zone's part moves to a place in shuffled order; with fewer places than zones the rest
    // stay in their zones.
    for (std::size_t i = 0; i < m_zones.size() && i < places.size(); ++i)
        if (TransformNode* part = PartIn(m_zones[i]))
            part->AttachTo(places[i], false);
    for (TransformNode* s : m_switches)
        RandomiseSwitch(s, generator);
    // The hand must exist under this name before the table is applied: a part stored while it was
    // carried has "cr" as its container.
    m_hand = Model::Create(root);
    m_hand->SetName("cr");

    // The first visit writes the records; later ones lay the stored state over the shuffled board.
    if (g_state.empty()) {
        for (TransformNode* s : m_switches)
            g_state.push_back({s->GetName(), "", CurrentPosition(s), false});
        for (Model* part : Collect<Model>(root, "el*", true))
            g_state.push_back({part->GetName(), part->GetParent()->GetName(), part->GetDepth(true, false), false});
    } else {
        ApplyLockBoxState(this);
    }
    RestartHintSkipTimer("_lb");
}

bool qhLockBox::Update(float dt)
{
    if (!qhMinigame::Update(dt))
        return false;
    if (!m_root)
        return true;
    if (m_opening) {
        ElementsDestroy* burst = FindElementsDestroyByPath(m_root, "ed");
        if (burst && !burst->Step(dt)) {
            burst->Release();
            ReturnTo("EntranceHO");
        }
        return true;
    }
    // While the countdown runs the result is not worked out again, so a click in that time cannot
    // undo the win.
    if (m_solved && m_winCountdown > 0.0f) {
        if (!m_skipDisabled) {
            m_skipDisabled = true;
            DisableSkipButton();
        }
        m_winCountdown -= dt;
        if (m_winCountdown <= 0.0f)
            Win(0);
        return true;
    }
    Mouse* mouse = Mouse::Exists() ? Mouse::Instance() : nullptr;
    const bool debug = mouse && mouse->WasReleased(1) && qhGameManager::Instance()->IsDebug();
    if (debug && GetHeld())
        OnBoardClick(m_root);
    if (mouse && m_hand)
        m_hand->SetWorldPosition(mouse->GetPosition());

    // The old result is kept so that the effect starts only on the step from unsolved to solved.
    const bool wasSolved = m_solved;
    m_solved = true;
    for (TransformNode* zone : m_zones)
        m_solved = m_solved && IsCorrect(zone);
    for (TransformNode* s : m_switches)
        m_solved = m_solved && IsCorrect(s);

    if (debug && !GetHeld())
        Win(0);
    if (m_solved && !wasSolved)
        StartWinEffect(m_root);
    return true;
}

void qhLockBox::StartWinEffect(TransformNode* root)
{
    PlaySound("cmn_mg_win", -1.0f);
    root->PlayAnimationIdCb(-1, 0.25f, &WinEffectAtEnd);
}

void qhLockBox::Back(PanelControl*) { ReturnTo("Entrance"); }

void qhLockBox::Win(int)
{
    SetGlobalVar("ch1_LockBox_finished", 1);
    ReturnTo("Entrance");
}

void qhLockBox::ShowHelp() { ShowMessageText("$ID_MG_LOCKBOX"); }

TransformNode* qhLockBox::GetHeld() const { return m_hand ? m_hand->GetFirstChild() : nullptr; }

int qhLockBox::CurrentPosition(const TransformNode* switchNode)
{
    // The visible child is the position shown and its tag the number; with none visible the answer
    // is 0.
    for (TransformNode* p : Positions(switchNode))
        if (p->IsVisible(false))
            return p->GetTag();
    return 0;
}

void qhLockBox::RandomiseSwitch(TransformNode* switchNode, math::random& generator)
{
    std::vector<TransformNode*> wrong;
    bool rightFound = false;
    // The first position whose tag equals the switch's is the right one and gets hidden; one of
    // the others is shown. With switch tag 2 and positions 0 to 3, that is 0, 1 or 3.
    for (TransformNode* p : Positions(switchNode)) {
        if (!rightFound && p->GetTag() == switchNode->GetTag()) {
            rightFound = true;
            p->SetVisible(false);
        } else {
            wrong.push_back(p);
        }
    }
    ShuffleMinigame(wrong, generator);
    for (std::size_t i = 0; i < wrong.size(); ++i)
        wrong[i]->SetVisible(i == 0);
}

void qhLockBox::OnControl(PanelControl* control)
{
    if (m_opening || !control || !control->GetName())
        return;
    // The first letter of a control's name decides how its click is handled, so names in the panel
    // must keep it.
    switch (control->GetName()[0]) {
    case 's': OnSwitchClick(control); break;
    case 'z': OnZoneClick(control); break;
    case 'p': OnPlaceClick(control); break;
    case 'b': OnBoardClick(control->GetPane()); break;
    default: break;
    }
}

void qhLockBox::OnSwitchClick(TransformNode* switchNode)
{
    const std::vector<TransformNode*> positions = Positions(switchNode);
    int pos = -1;
    for (TransformNode* p : positions) {
        if (!p->IsVisible(false))
            continue;
        pos = p->GetTag();
        const bool plain = switchNode->GetName() && switchNode->GetName()[0] && switchNode->GetName()[1] == 'f';
        if (plain)
            p->PlayAnimationIdCb(-1, kSwitchFade, &HideNodeCallback);
        else
            p->PlayAnimationNameCb("fadeout", kSwitchFade, &HideNodeCallback);
        break;
    }
    // Tags must run from 0 without gaps: after 3 of four positions comes 4, which wraps to 0. With
    // nothing visible, pos is -1 and position 0 follows.
    pos = pos + 1;
    if (pos >= int(positions.size()))
        pos = 0;
    bool correct = false;
    for (TransformNode* p : positions) {
        if (p->GetTag() != pos)
            continue;
        p->SetVisible(true);
        p->PlayAnimation("fadein", kSwitchFade);
        correct = p->GetTag() == switchNode->GetTag();
        break;
    }
    // The mark is set before the store below, which reads it back.
    SetCorrect(switchNode, correct);
    PlaySound("ch1_lb_switch", -1.0f);
    StoreSwitchState(this, switchNode, pos);
}

void qhLockBox::TakeIntoHand(TransformNode* part)
{
    part->AttachTo(m_hand, true);
    part->SetDepth(kDepthHeld, true, false);
}

void qhLockBox::SlideInto(TransformNode* part, TransformNode* container, bool withAnimation)
{
    // The part changes parent at once and only then slides to the container's origin, so the hand
    // counts as empty straight away.
    part->AttachTo(container, true);
    if (Animator* slide = part->MoveToSpeedCb(math::vector2(0.0f, 0.0f), kSlideSpeed, &PlacedAtEnd)) {
        if (withAnimation)
            slide->AddByName("lockbox");
    } else {
        // No slide means no end callback, so position and depth are set here.
        part->SetPosition(math::vector2(0.0f, 0.0f));
        part->SetDepth(kDepthPlaced, true, false);
    }
}

void qhLockBox::OnZoneClick(TransformNode* zone)
{
    TransformNode* held = GetHeld();
    TransformNode* inZone = PartIn(zone);
    if (!held && !inZone)
        return;
    if (held && inZone) {
        // In a swap the held part first goes to the root, so that the hand has one child at a
        // time, which GetHeld relies on.
        held->AttachTo(m_root, true);
        TakeIntoHand(inZone);
    } else if (inZone) {
        TakeIntoHand(inZone);
        // An emptied zone must lose its mark, or Update could still count it as correct.
        SetCorrect(zone, false);
    }
    if (held) {
        SlideInto(held, zone, true);
        SetCorrect(zone, held->GetTag() == zone->GetTag());
    }
    PlaySound("ch1_lb_radio", -1.0f);
    // Runs after SetCorrect, since the record's flag is read from the zone.
    StoreLockBoxState(this);
}

void qhLockBox::OnPlaceClick(TransformNode* place)
{
    TransformNode* held = GetHeld();
    TransformNode* inPlace = place->GetFirstChild();
    // Unlike zones, places do not swap: with both full or both empty the click does nothing.
    if (!inPlace && held)
        SlideInto(held, place, false);
    else if (inPlace && !held)
        TakeIntoHand(inPlace);
    else
        return;
    PlaySound("ch1_lb_radio", -1.0f);
    StoreLockBoxState(this);
}

void qhLockBox::OnBoardClick(TransformNode* pane)
{
    TransformNode* held = GetHeld();
    // The part goes to the first free place found; when none is free it stays in the hand.
    if (held && pane)
        for (TransformNode* place : Collect<TransformNode>(pane, "p*", true))
            if (!place->GetFirstChild()) {
                SlideInto(held, place, false);
                PlaySound("ch1_lb_radio", -1.0f);
                break;
            }
    StoreLockBoxState(this);
}

// ---- the progress table ----

std::vector<LockBoxRecord>& GetLockBoxState() { return g_state; }

bool SaveLockBoxState(Saver& writer)
{
    return SaveTable(writer, g_state, [](Saver& w, const LockBoxRecord& r) {
        w.WriteString(r.name);
        w.WriteString(r.attached);
        w.WriteInt(r.state);
        w.WriteBool(r.flag);
    });
}

bool LoadLockBoxState(Saver& reader)
{
    // The field order is that of the save. A failed read leaves the list empty, and the next Setup
    // of the board then writes new records.
    return LoadMinigameTable(reader, g_state, [](Saver& in, LockBoxRecord& r) {
        return in.ReadString(r.name) &&
               in.ReadString(r.attached) &&
               in.ReadInt(r.state) &&
               in.ReadBool(r.flag);
    });
}

void ApplyLockBoxState(qhLockBox* game)
{
    if (!game) {
        g_state.clear();
        return;
    }
    TransformNode* root = game->GetRoot();
    if (!root)
        return;
    for (const LockBoxRecord& r : g_state) {
        TransformNode* node = root->FindNode(r.name.c_str());
        if (!node)
            continue;
        // No container name marks a switch; state is the tag of the position to show.
        if (r.attached.empty()) {
            for (TransformNode* p : Positions(node))
                p->SetVisible(p->GetTag() == r.state);
            qhLockBox::SetCorrect(node, r.flag);
            continue;
        }
        TransformNode* container = root->FindNode(r.attached.c_str());
        if (!container)
            continue;
        node->AttachTo(container, false);
        node->SetDepth(r.state, true, false);
        // The mark belongs to the container, not the part, as Update asks the zones.
        qhLockBox::SetCorrect(container, r.flag);
    }
}

void StoreLockBoxState(qhLockBox* game)
{
    TransformNode* root = game ? game->GetRoot() : nullptr;
    if (!root)
        return;
    // Refreshes part records only; switches go through StoreSwitchState. Both need the records
    // Setup made, as neither adds one.
    for (LockBoxRecord& r : g_state) {
        if (r.attached.empty())
            continue;
        TransformNode* part = root->FindNode(r.name.c_str());
        if (!part || !part->GetParent())
            continue;
        r.attached = part->GetParent()->GetName() ? part->GetParent()->GetName() : "";
        r.state = part->GetDepth(true, false);
        r.flag = qhLockBox::IsCorrect(part->GetParent());
    }
}

void StoreSwitchState(qhLockBox* game, TransformNode* switchNode, int position)
{
    if (!game || !switchNode || !switchNode->GetName())
        return;
    for (LockBoxRecord& r : g_state)
        if (r.attached.empty() && r.name == switchNode->GetName()) {
            r.state = position;
            r.flag = qhLockBox::IsCorrect(switchNode);
        }
}

void OnLockBoxAction(PanelControl* control)
{
    PaneObject* pane = control ? control->GetPane() : nullptr;
    // A pane whose custom data is another class fails the cast and is ignored.
    if (auto* game = pane ? dynamic_cast<qhLockBox*>(pane->GetCustomData()) : nullptr)
        game->OnControl(control);
}
