// How pieces arrive in the bar: from the screen centre, from a scene point,
// through the information panel, or as a grey placeholder.
#include "platform/System.h"
#include "engine/core/Log.h"
#include "engine/audio/SoundManager.h"
#include "engine/scene/AnimationManager.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Mover.h"
#include "engine/scene/NodeSearch.h"
#include "engine/scene/SceneGfx.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelManager.h"
#include "game/adventure/qhInventory.h"
#include "game/adventure/qhItem.h"
#include "game/flow/qhGameManager.h"

namespace {

// The four callers differ only in how fast the piece travels; the flight time follows from the
// distance, so a start position must be set before the move begins.
constexpr float kCentreSpeed = 250.0f;
constexpr float kPanelSpeed = 500.0f;
constexpr float kSceneSpeed = 520.0f;
constexpr float kFadeTime = 0.15f;
constexpr float kInfoHold = 1.5f;
constexpr float kInfoDelay = 6.0f;
// The panel's fade-in and hold take 0.15 + 1.5 = 1.65 s, so this block of 2.35 s still runs when
// the flight starts and asks for its own.
constexpr float kInfoBlock = 2.35f;
constexpr float kReplaceTime = 0.5f;
constexpr float kReplaceLead = 0.6f;

// Reads the duration of the move already running on the node, so it must come after the call that
// starts the move. A node without a mover counts as a flight of 0 s.
float FlightTime(TransformNode* node)
{
    ref<Mover> mover = node->GetMover();
    return mover.Get() ? mover.Get()->GetDuration() : 0.0f;
}

// Runs when a flying piece lands. It turns back on the counters that StartArrival turned off, then
// lets a fresh combiner check whether this piece was the last of the three it needs. The combiner
// may release itself inside TryCombine, so it must not be touched after that call.
void OnItemArrived(CallbackArg)
{
    qhInventory* inventory = qhInventory::Instance();
    inventory->SetCountersEnabled(true);
    inventory->UpdateCounters();
    if (PaneObject* bar = inventory->GetBar()) {
        auto* combiner = new RemoveItem();
        combiner->AttachTo(bar, false);
        combiner->TryCombine(bar);
    }
}

// Ends the life of the model shown before: the callback argument is that model, and it is released
// only once its wait or fade is over.
void OnItemReplaced(CallbackArg node)
{
    qhInventory* inventory = qhInventory::Instance();
    inventory->SetCountersEnabled(true);
    inventory->UpdateCounters();
    if (auto* existing = FromCallbackArg<TransformNode*>(node))
        existing->Release();
}

void ReleasePanel(CallbackArg node)
{
    if (auto* pane = FromCallbackArg<TransformNode*>(node))
        pane->Release();
}

// Flies the item into its button; answers the flight time.
float FlyIn(qhItem* item, float speed, const char* animation)
{
    Animator* animator = item->MoveToSpeedCb(math::vector2(0.0f, 0.0f), speed, &OnItemArrived);
    if (animator)
        animator->AddByName(animation);
    // Read after the move has started, because the duration belongs to that move. Callers use it
    // to time the input block and the old model's exit.
    return FlightTime(item);
}

// The model shown before: waits out the flight when the piece only adds to
// it, or fades ("bw_dis") to end 0.1 s before a completing piece lands.
void ReplaceExisting(qhItem* existing, bool completes, float flightTime)
{
    if (!existing)
        return;
    if (!completes) {
        qhInventory::Instance()->SetCountersEnabled(false);
        // The floor of 0.001 s keeps the duration above zero when there is no flight to wait for.
        existing->PlayAnimationIdCb(-1, flightTime > 0.0f ? flightTime : 0.001f, &OnItemReplaced);
        return;
    }
    existing->PlayAnimationNameCb("bw_dis", kReplaceTime, &OnItemReplaced);
    // The start time is set back by the part of the flight that precedes the fade. A flight of 2 s
    // gives 0.6 - 2 = -1.4, so the 0.5 s fade ends at 1.9 s; a flight of 0.4 s gives 0.2, so it
    // begins partway through.
    existing->SetTime(kReplaceLead - flightTime);
}

// Declared ahead because OnInfoPanelShown hands it on as the next step of the chain: fade in,
// hold, then release of the panel's items.
void OnInfoPanelDone(CallbackArg node);

void OnInfoPanelShown(CallbackArg node)
{
    if (auto* pane = FromCallbackArg<TransformNode*>(node))
        pane->PlayAnimationIdCb(-1, kInfoHold, &OnInfoPanelDone);
}

void OnInfoPanelDone(CallbackArg node)
{
    auto* pane = FromCallbackArg<PaneObject*>(node);
    if (pane)
        qhInventory::Instance()->ReleaseInfoItems(pane);
}

} // namespace

// Common first half of every arrival with a model: parses the name, works out the new count, then
// builds and places the model. On false, item is null and the caller must stop; on true, the
// caller decides how the piece gets to its place.
bool qhInventory::StartArrival(const char* name, qhItem*& item, qhItem*& existing, int& count, int& total)
{
    item = nullptr;
    existing = nullptr;
    const ParsedItemName parsed = ParseItemName(name);
    // The parsed number is what was collected before this piece, so 2 of 5 becomes 3 of 5. A value
    // of -1 counts as the first piece, and 5 of 5 would become 6 and is refused below.
    count = parsed.collected == -1 ? 1 : parsed.collected + 1;
    total = parsed.total;
    if (parsed.base.empty() || count > total)
        return false;
    // Remembered before the change so that a refused placement can put back the former state,
    // which may already have been off during another arrival.
    const bool counters = m_countersEnabled;
    if (total > 1)
        m_countersEnabled = false;
    item = new qhItem(parsed.base.c_str());
    item->Setup(count, total);
    platform::DebugOutput(FormatText("Item:%s %i/%i\n", parsed.base.c_str(), count, total));
    // A refusal disposes of the model as well, so the pointer is cleared here and not released.
    if (!PlaceItem(item, existing, count, total)) {
        // Nothing arrives, so nothing may keep the counters off.
        item = nullptr;
        m_countersEnabled = counters;
        return false;
    }
    return true;
}

bool qhInventory::AddItems(const char* name, bool animate)
{
    qhItem* item = nullptr;
    qhItem* existing = nullptr;
    int count = 0, total = 0;
    if (!StartArrival(name, item, existing, count, total))
        return false;
    if (!animate) {
        // The piece is in place at once: the model shown before goes now and
        // the counters come back on.
        if (existing)
            existing->Release();
        m_countersEnabled = true;
        UpdateCounters();
        return true;
    }
    int width = 0, height = 0;
    SceneGfx::Get().GetResolution(width, height);
    // The start must be set before FlyIn, which moves at a fixed speed from wherever the item
    // stands. A 1024 by 768 screen gives (512, 384).
    item->SetWorldPosition(math::vector2(float(width) * 0.5f, float(height) * 0.5f));
    const float flight = FlyIn(item, kCentreSpeed, "item_center");
    m_animDelay = flight + kBlockMargin;
    qhGameManager::Instance()->BlockInput(m_animDelay);
    // Comes after FlyIn because the old model's exit is timed from the flight.
    ReplaceExisting(existing, count >= total, flight);
    PlaySound("additem", -1.0f);
    return true;
}

// Same order of steps as the animated AddItems, but the piece starts at a given point, changes
// scale on the way and plays no sound here.
bool qhInventory::AddItemFromScene(const char* name, const math::vector2& start, float startScale)
{
    qhItem* item = nullptr;
    qhItem* existing = nullptr;
    int count = 0, total = 0;
    if (!StartArrival(name, item, existing, count, total))
        return false;
    item->SetWorldPosition(start);
    const float flight = FlyIn(item, kSceneSpeed, "ad_fly");
    // Joins the animator FlyIn has just set up, so the item reaches its full scale of 1 along with
    // the move.
    if (Animator* animator = AnimationManager::Instance()->FindAnimator(item))
        animator->Add(new qhScaleAnim(startScale, 1.0f));
    m_animDelay = flight + kBlockMargin;
    qhGameManager::Instance()->BlockInput(m_animDelay);
    ReplaceExisting(existing, count >= total, flight);
    return true;
}

// Only the first half of the arrival happens here. The item waits in m_infoItems until the panel's
// callbacks reach ReleaseInfoItems, which starts the flight.
bool qhInventory::ShowItemInfo(const char* name)
{
    qhItem* item = nullptr;
    qhItem* existing = nullptr;
    int count = 0, total = 0;
    if (!StartArrival(name, item, existing, count, total))
        return false;
    PaneObject* panel = PanelManager::Instance()->AddPanel("InvInfo", nullptr);
    // The flight starts in a later callback, so what ReplaceExisting will need is stored on the
    // item itself. With 3 of 3, IsReplacedLater is false and the old model gets the completing
    // fade.
    item->SetReplacedItem(existing);
    item->SetReplacedLater(count < total);
    m_animDelay = kInfoDelay;
    if (!panel) {
        // No information panel to show it on: the piece flies straight in.
        m_infoItems.emplace_back(nullptr, item);
        // The entry was stored with a null panel, so this null key finds it and the flight starts
        // at once.
        ReleaseInfoItems(nullptr);
        return true;
    }
    panel->PlayAnimationNameCb("fadein", kFadeTime, &OnInfoPanelShown);
    // Without a node named "item" the piece stays where PlaceItem put it.
    if (TransformNode* spot = Find<TransformNode>(panel, "item"))
        item->SetWorldPosition(spot->GetWorldPosition());
    item->PlayAnimation("fadein", 0.25f);
    qhGameManager::Instance()->BlockInput(kInfoBlock);
    m_infoItems.emplace_back(panel, item);
    return true;
}

// Sends off the items that waited on one panel and drops their entries; items of other panels stay
// queued.
void qhInventory::ReleaseInfoItems(PaneObject* panel)
{
    if (panel)
        panel->PlayAnimationNameCb("fadeout", kFadeTime, &ReleasePanel);
    for (auto it = m_infoItems.begin(); it != m_infoItems.end();) {
        if (!it->first.Equals(panel)) {
            ++it;
            continue;
        }
        // The item may have gone while the panel was up; its entry is erased all the same.
        if (qhItem* item = it->second.Get()) {
            const float flight = FlyIn(item, kPanelSpeed, "item_panel");
            qhGameManager::Instance()->BlockInput(flight + kBlockMargin);
            ReplaceExisting(item->GetReplacedItem(), !item->IsReplacedLater(), flight);
            PlaySound("additem", -1.0f);
        }
        it = m_infoItems.erase(it);
    }
}

// Records the piece in the list without building a model or touching the bar. An entry already
// there only has its count overwritten, so its place and total stay.
bool qhInventory::AddEntry(const char* name)
{
    const ParsedItemName parsed = ParseItemName(name);
    const int count = parsed.collected == -1 ? 1 : parsed.collected + 1;
    if (parsed.base.empty() || count > parsed.total)
        return false;
    if (InventoryEntry* entry = FindEntry(parsed.base.c_str()))
        entry->collected = count;
    else
        m_entries.push_back({parsed.base, int(m_entries.size()), count, parsed.total});
    return true;
}

// Shows an item the player has yet to find. It is refused when an entry of that base name exists,
// whether collected or merely needed.
bool qhInventory::ShowNeededItem(const char* name)
{
    const ParsedItemName parsed = ParseItemName(name);
    if (parsed.base.empty() || FindEntry(parsed.base.c_str()))
        return false;
    if (!m_bar.Get()) {
        // Asked for while another panel stands in for the bar (a minigame's
        // menu): the empty entry waits, and the next bar shows it grey.
        m_entries.push_back({parsed.base, int(m_entries.size()), 0, parsed.total});
        return true;
    }
    auto* item = new qhItem(parsed.base.c_str());
    // A count of 0 is below the total, which is what makes Setup draw the model grey.
    item->Setup(0, parsed.total);
    qhItem* existing = nullptr;
    if (!PlaceItem(item, existing, -1, parsed.total))
        return false; // the model went with the refusal
    item->PlayAnimation("bw_app", kReplaceTime);
    return true;
}
