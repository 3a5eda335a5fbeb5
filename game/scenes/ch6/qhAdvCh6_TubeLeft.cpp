/*
 * Runs a puzzle of three locks, opened from chest 2 down to chest 0 through clicks on zone_box.
 * Load works out the current chest from the saved flags. The right item marks its lock open and
 * saves that at once, and a done callback reveals the open chest about a second later. The next
 * empty-handed click either calls SwapTo, which moves m_currentChest one chest inward, or takes
 * the cross from chest 0. What a click means depends on m_currentChest and m_lockOpened read
 * together.
 */
#include "game/scenes/ch6/qhAdvCh6_TubeLeft.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/AnimationManager.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Model.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/ParticleManager.h"
#include "engine/scene/SpriteAnim.h"
#include "engine/ui/PaneObject.h"
#include "game/flow/qhGameManager.h"
#include "game/scenes/SceneScript.h"

using namespace script;

namespace {

constexpr int kAcidClue = 3;
constexpr int kFireClue = 4;
constexpr int kForkClue = 5;
constexpr float kLockTime = 1.0f;
// Outlasts kLockTime by half a second, so input is still blocked when the done callback changes
// the picture.
constexpr float kLockBlockTime = 1.5f;
const math::vector2 kFireStart{390.0f, 360.0f};
const math::vector2 kFireEnd{390.0f, 330.0f};

// The item that opens each chest's lock, its sound.
struct LockRow {
    const char* item;
    const char* sound;
};
// Rows are indexed by chest number, so they run from the innermost lock outward, the reverse of
// the order in which the player opens them.
constexpr LockRow kLocks[qhAdvCh6_TubeLeft::kChests] = {
    {"ch6Tuningfork", "ch6_brilliant_crack"},
    {"ch6Torch", "ch6_wood_burn"},
    {"ch6alembic_full", "ch6_metal_melt"},
};

} // namespace

void qhAdvCh6_TubeLeft::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    RandomizeOverlayPhases(*this);
    ClueActivated(kAcidClue);
    m_crossTaken = SceneSet("m_cross_taken");
    m_legendRead = GlobalSet("ch6_legend_read");
    if (m_legendRead) {
        // Read before SetScene overwrites it, so the message appears on the first visit after the
        // legend was read and not again.
        const bool toldBefore = SceneSet("m_legend_read");
        SetScene("m_legend_read", 1);
        if (!toldBefore)
            ShowMessage("$ID_CH6_TubeL_1Chest_0");
    }
    for (int chest = 0; chest < kChests; ++chest)
        m_lockOpened[chest] = SceneSet(FormatText("m_lock_opened%i", chest));

    // The outermost chest whose lock is still shut is in view; with all
    // three open, the open innermost one.
    bool next[kChests] = {};
    // With only lock 2 open, chest 2 is skipped, chest 1 is shut behind an open one and becomes
    // current, and chest 0 fails because lock 1 is still shut. The value -1 survives the loop only
    // when all three locks are open.
    m_currentChest = -1;
    for (int chest = kChests - 1; chest >= 0; --chest) {
        next[chest] = !m_lockOpened[chest] && (chest == kChests - 1 || m_lockOpened[chest + 1]);
        if (next[chest])
            m_currentChest = chest;
    }
    const bool allOpen = m_currentChest < 0;
    if (allOpen)
        m_currentChest = 0;
    for (int chest = 0; chest < kChests; ++chest) {
        Show(*this, FormatText("bg_close%i", chest), next[chest]);
        Show(*this, FormatText("bg_lock%i", chest), next[chest]);
        if (auto* lock = dynamic_cast<Model*>(FindNode(FormatText("bg_lock%i", chest))))
            lock->SetSpriteAnimsRunning(allOpen);
        // An opened outer chest is not shown again on a later visit: the next closed one appears
        // directly, as if SwapTo had already run.
        Show(*this, FormatText("bg_open%i", chest), allOpen && chest == 0);
    }
}

void qhAdvCh6_TubeLeft::PlayLockAnim(const char* lock)
{
    TransformNode* node = FindNode(lock);
    if (!node)
        return;
    node->SetVisible(true);
    auto* model = dynamic_cast<Model*>(node);
    // Without a SpriteAnim as the first sprite there is nothing to end the display, and the lock
    // simply stays visible.
    if (auto* anim = model ? dynamic_cast<SpriteAnim*>(model->GetSprite(0)) : nullptr) {
        anim->SetFunction(&HideNodeCallback);
        anim->SetPlaying(true);
    }
}

bool qhAdvCh6_TubeLeft::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (held ? OnHeldItem(zone, held) : OnEmptyHand(zone))
        return true;
    // The held node is asked for again because OnHeldItem may have just released the one passed
    // in.
    return qhAdventure::OnZoneClick(zone, GetHeldNode());
}

bool qhAdvCh6_TubeLeft::OnHeldItem(TransformNode* zone, TransformNode* held)
{
    const int chest = m_currentChest;
    if (!Named(zone, "zone_box") || m_lockOpened[chest] || !Named(held, kLocks[chest].item))
        return false;
    // Set and saved before the effects run, so leaving the scene while they play still finds the
    // lock open on return. m_currentChest stays as it is: the chest must first be seen open.
    m_lockOpened[chest] = true;
    SetScene(FormatText("m_lock_opened%i", chest), 1);
    qhGameManager* game = qhGameManager::Instance();
    // Locks 2 and 0 finish on a timer. Lock 1 finishes when its fire ends its move, which takes
    // the same kLockTime.
    if (chest == 2)
        game->AddDelayedCall(kLockTime, 0, Callback::Member<&qhAdvCh6_TubeLeft::OnAcidLockDone>(this));
    else if (chest == 1)
        BurnMiddleLock();
    else
        game->AddDelayedCall(kLockTime, 0, Callback::Member<&qhAdvCh6_TubeLeft::OnForkLockDone>(this));
    PlayLockAnim(FormatText("bg_lock%i", chest));
    BlockInputFor(kLockBlockTime);
    Sound(kLocks[chest].sound);
    ReleaseHeldItem(false);
    // Not taken: the base sees the click too, with the item gone.
    return false;
}

void qhAdvCh6_TubeLeft::BurnMiddleLock()
{
    // The fire and its smoke belong to the scene panel and end with it.
    ParticleManager* particles = ParticleManager::Instance();
    TransformNode* panel = GetPanel();
    if (ParticleEmitter* smoke = particles->CreateEmitter(panel, "lock_smokie", kFireStart.x, kFireStart.y))
        m_smokeEmitter = smoke;
    ParticleEmitter* fire = particles->CreateEmitter(panel, "lock_fire", kFireStart.x, kFireStart.y);
    // The end of the fire's move is what opens the chest, so without a fire the done step is
    // called directly; otherwise the saved lock would be open while the picture and clues stood
    // still. Missing smoke holds nothing up.
    if (!fire) {
        Out_log("TubeLeft: no effect lock_fire");
        OnFireLockDone(nullptr);
        return;
    }
    m_fireEmitter = fire;
    Animator* move = AnimationManager::Instance()->CreateAnimator(fire);
    move->SetEndCallback(Callback::Member<&qhAdvCh6_TubeLeft::OnFireLockDone>(this));
    fire->StartMove(move, kFireEnd, 0.0f, kLockTime);
}

// Changes the picture and the clues only. The current chest is still 2 until the next empty-handed
// click calls SwapTo(1).
void qhAdvCh6_TubeLeft::OnAcidLockDone(CallbackArg)
{
    ClueDone(kAcidClue);
    ClueActivated(kFireClue);
    Show(*this, "bg_open2", true);
    Animate(*this, "bg_close2", "fadeout", 1.0f);
    Sound("ch2_door2");
    ShowMessage("$ID_CH6_TubeL_2Chest_0");
}

void qhAdvCh6_TubeLeft::OnFireLockDone(TransformNode*)
{
    // Either ref may be empty, since creating an emitter can fail. Clearing both makes the getters
    // return null once the burning is over.
    for (ref<ParticleEmitter>* effect : {&m_fireEmitter, &m_smokeEmitter}) {
        if (ParticleEmitter* emitter = effect->Get())
            emitter->StopEmission();
        *effect = nullptr;
    }
    Show(*this, "bg_open1", true);
    Animate(*this, "bg_close1", "fadeout", 1.0f);
    Sound("ch2_door3");
    ShowMessage("$ID_CH6_TubeL_3Chest_0");
    ClueDone(kFireClue);
    ClueActivated(kForkClue);
}

void qhAdvCh6_TubeLeft::OnForkLockDone(CallbackArg)
{
    Show(*this, "bg_open0", true);
    Animate(*this, "bg_close0", "fadeout", 1.0f);
    Sound("ch2_door4");
    ClueDone(kForkClue);
}

// Takes the number of the chest to bring into view, which must be 0 or 1 because its outer
// neighbour is faded out: SwapTo(1) fades bg_open2 and brings in bg_close1 with bg_lock1. From
// then on OnHeldItem expects the item of the new chest.
void qhAdvCh6_TubeLeft::SwapTo(int chest)
{
    Animate(*this, FormatText("bg_open%i", chest + 1), "fadeout", 0.5f);
    ShowAnimated(*this, FormatText("bg_close%i", chest), "fadeins", 0.5f);
    ShowAnimated(*this, FormatText("bg_lock%i", chest), "fadeins", 0.5f);
    m_currentChest = chest;
    Sound("ch6_box_swap");
}

bool qhAdvCh6_TubeLeft::OnEmptyHand(TransformNode* zone)
{
    if (!Named(zone, "zone_box"))
        return false;
    const int chest = m_currentChest;
    // Chest 0 has nothing inside it to swap to, so once open it yields the cross, and the flag
    // limits that to one time.
    if (chest == 0 && m_lockOpened[0] && !m_crossTaken) {
        m_crossTaken = true;
        SetScene("m_cross_taken", 1);
        GiveItemFromNode("ch6cross", zone, 2.5f);
        Sound("ch6_box_swap");
        return true;
    }
    if (m_lockOpened[chest] && chest > 0) {
        SwapTo(chest - 1);
        return true;
    }
    if (chest == 0)
        ShowRemark("$ID_CH6_TubeL_3Lock", 2, true);
    else if (chest == 1)
        ShowRemark("$ID_CH6_TubeL_2Lock", 2, true);
    else
        ShowRemark(m_legendRead ? "$ID_CH6_TubeL_1Lock" : "$ID_CH6_TubeL_BeforeRead", 2, true);
    // The remark does not use up the click; the base class handles it as well.
    return false;
}
