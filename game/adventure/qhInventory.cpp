/*
 * Holds the player's items as a list of entries and mirrors them as models in a bar panel. The
 * entries are the lasting state: they are saved and loaded, and BindBar builds the models from
 * them for each new bar. A model belongs on the button numbered slot plus m_offset, and Layout
 * works this out again after a scroll, a new item or a removal. Button actions come in through
 * OnInventoryAction, which scrolls or offers the clicked item to the top level, while Update
 * carries an item in the hand and offers or returns it on a mouse click.
 */
#include "game/adventure/qhInventory.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Mouse.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TraceScope.h"
#include "engine/resources/Localisation.h"
#include "engine/resources/SavedTable.h"
#include "engine/resources/Saver.h"
#include "engine/scene/Mover.h"
#include "engine/scene/NodeSearch.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelControl.h"
#include "game/adventure/AdventureRegistration.h"
#include "game/adventure/qhAdventure.h"
#include "game/adventure/qhItem.h"
#include "game/flow/qhGameData.h"
#include "game/flow/qhGameManager.h"
#include "game/flow/qhLevel.h"
#include "game/flow/qhLevelStack.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Name of a marker node that sits in the bar for kFlyingBackTime after an item is returned;
// OnSlotClicked ignores clicks while it can be found.
constexpr const char* kFlyingBack = "gnuso";
constexpr float kFlyingBackTime = 0.15f;

// The item a slot button holds: its first child, when that is an item.
qhItem* ItemIn(const TransformNode* button) { return FindByPath<qhItem>(button, "*"); }

void ReleaseNode(CallbackArg node)
{
    if (auto* n = FromCallbackArg<TransformNode*>(node))
        n->Release();
}

// A bar without that scroll button logs the empty reference and goes on.
void Enable(const ref<PanelControl>& button, bool on)
{
    if (PanelControl* b = button.GetChecked())
        b->SetEnabled(on);
}

float FlightTime(TransformNode* node)
{
    // The mover is there only once a move has been started, so this is asked after MoveToSpeed.
    // Without a mover the time is 0 and input is blocked just for the margin.
    ref<Mover> mover = node->GetMover();
    return mover.Get() ? mover.Get()->GetDuration() : 0.0f;
}

} // namespace

qhInventory::qhInventory() = default;

qhInventory::~qhInventory() = default;

InventoryEntry* qhInventory::FindEntry(const char* name)
{
    // A null name matches nothing. The entries live in a std::list, so the pointer returned stays
    // valid until that entry itself is erased.
    for (InventoryEntry& e : m_entries)
        if (name && e.name == name)
            return &e;
    return nullptr;
}

const InventoryEntry* qhInventory::FindEntry(const char* name) const
{
    return const_cast<qhInventory*>(this)->FindEntry(name);
}

ParsedItemName qhInventory::ParseItemName(const char* name) const
{
    ParsedItemName out;
    const std::string text = name ? name : "";
    const std::size_t index = text.find("_index");
    if (index != std::string::npos && index > 0) {
        out.base = text.substr(0, index);
        // For ch7_bottle_index2_5 the base is ch7_bottle and the number after the last underscore
        // gives a total of 5; the piece number 2 is not kept. A name that begins with _index is
        // taken whole, as its base would be empty.
        const std::size_t last = text.rfind('_');
        out.total = ParseInt(text.c_str() + last + 1);
    } else {
        out.base = text;
    }
    if (const InventoryEntry* e = FindEntry(out.base.c_str()))
        out.collected = e->collected;
    return out;
}

PanelControl* qhInventory::GetSlotButton(int index) const { return ButtonAt(index); }

// Null means that the index lies outside the window or that the button is gone. Layout, PlaceItem
// and ReturnItemToSlot rely on this to tell visible slots from scrolled ones.
PanelControl* qhInventory::ButtonAt(int index) const
{
    if (index < 0 || index >= int(m_buttons.size()))
        return nullptr;
    return m_buttons[std::size_t(index)].Get();
}

void qhInventory::BindBar(PaneObject* pane)
{
    TraceScope scope("qhInventory::BindBar");
    if (!pane)
        return;
    m_enterSlot.Connect<&qhInventory::OnButtonEnter>(GetSignal(SignalControlHoverIn), this);
    m_leaveSlot.Connect<&qhInventory::OnButtonLeave>(GetSignal(SignalControlHoverOut), this);
    m_destroySlot.Connect<&qhInventory::OnBarDestroyed>(GetSignal(SignalPanelDestroyed), this);
    m_bar = pane;
    m_next = Find<PanelControl>(pane, "b_next");
    m_prev = Find<PanelControl>(pane, "b_prev");
    m_buttons.clear();
    // The first missing number ends the search, so the panel's buttons must be numbered from btn_0
    // without a gap.
    for (int i = 0;; ++i) {
        PanelControl* button = Find<PanelControlButton>(pane, FormatText("btn_%i", i));
        if (!button)
            break;
        m_buttons.emplace_back(button);
    }
    // The models start directly under the panel; the Layout call at the end moves them to their
    // buttons. That call needs the bar, the buttons and the slots set here. The scroll offset is
    // not reset, so a new bar opens at the same window.
    for (const InventoryEntry& e : m_entries) {
        auto* item = new qhItem(e.name.c_str());
        item->AttachTo(pane, false);
        item->SetSlot(e.slot);
        item->Setup(e.collected, e.total);
    }
    for (Model* text : Collect<Model>(pane, "text_*", true))
        text->SetDepth(1002, true, false);
    // Whatever is attached under this model counts as held: Update moves it with the mouse and
    // looks at its first child.
    m_hand = Model::Create(pane);
    m_countersEnabled = true;
    Layout();
}

void qhInventory::OnBarDestroyed(PaneObject* pane)
{
    // The signal also comes for other panels, and those must not cut the bar's connections.
    if (!pane || !m_bar.Equals(pane))
        return;
    m_enterSlot.Disconnect();
    m_leaveSlot.Disconnect();
    m_destroySlot.Disconnect();
}

void qhInventory::Layout()
{
    PaneObject* bar = m_bar.Get();
    if (!bar)
        return;
    // Everything is switched off first, and the loop below switches on only what an item needs. A
    // scroll button therefore ends up enabled only if some item lies beyond that side.
    Enable(m_prev, false);
    Enable(m_next, false);
    for (const ref<PanelControl>& b : m_buttons)
        if (b.Get())
            b.Get()->SetEnabled(false);
    for (qhItem* item : Collect<qhItem>(bar, "*", true)) {
        // With five buttons and an offset of -2, slot 2 is on button 0, slot 0 gives -2 and
        // enables b_prev, and slot 7 gives 5 and enables b_next.
        const int b = item->GetSlot() + m_offset;
        PanelControl* button = ButtonAt(b);
        if (button) {
            // A model more than 0.01 from its parent's origin (0.01 squared is 0.0001) counts as
            // still on its way, and AttachTo is told so.
            const bool flying = item->GetPosition()->LengthSquared() > 0.0001f;
            item->AttachTo(button, flying);
            item->SetVisible(true);
            button->SetEnabled(true);
            continue;
        }
        if (b < 0)
            Enable(m_prev, true);
        else
            Enable(m_next, true);
        // Hidden models go back under the bar itself, so that ItemIn does not find them on a
        // button.
        item->AttachTo(bar, false);
        item->SetVisible(false);
    }
    UpdateCounters();
}

void qhInventory::UpdateCounters()
{
    PaneObject* bar = m_bar.Get();
    if (!bar || !m_countersEnabled)
        return;
    std::vector<Model*> texts = Collect<Model>(bar, "text_*", true);
    // All counters are hidden first, so a button whose item has left does not keep an old count.
    for (Model* t : texts)
        t->SetVisible(false);
    for (const ref<PanelControl>& b : m_buttons) {
        PanelControl* button = b.Get();
        qhItem* item = button ? ItemIn(button) : nullptr;
        const InventoryEntry* e = item ? FindEntry(item->GetName()) : nullptr;
        if (!e || e->total < 2 || button->GetNameLength() < 4)
            continue;
        // Skips the four characters of btn_, so btn_3 uses the fourth text collected. The text
        // models must therefore be collected in the order of the button numbers.
        const int index = ParseInt(button->GetNameFrom(4));
        if (index < 0 || index >= int(texts.size()))
            continue;
        Model* text = texts[std::size_t(index)];
        text->SetVisible(true);
        // An item with two of five pieces reads 2/5, and just 5 once all are there.
        text->SetText(e->IsComplete() ? FormatText("%i", e->total) : FormatText("%i/%i", e->collected, e->total));
    }
}

void qhInventory::Scroll(int delta)
{
    // A lower offset brings higher slots into view. The offset is not clamped here; Layout
    // disables the scroll button on a side with nothing beyond it.
    m_offset += delta;
    Layout();
}

bool qhInventory::HasFreeButton() const
{
    for (const ref<PanelControl>& b : m_buttons)
        if (b.Get() && !ItemIn(b.Get()))
            return true;
    return false;
}

void qhInventory::ScrollToSlot(int slot)
{
    const int count = int(m_buttons.size());
    if (count == 0)
        return;
    // With five buttons, slot 7 and offset 0, three steps give offset -3 and put the slot on
    // button 4, the last one. A slot already in the window causes no step and so no Layout.
    while (slot + m_offset >= count)
        Scroll(-1);
    while (slot + m_offset < 0)
        Scroll(+1);
}

void qhInventory::FlyToButton(TransformNode* item)
{
    // The position is relative to the parent, so the item must already be attached to its button.
    // A hidden item, such as one outside the window, is put in place without a flight.
    if (!item->IsVisible(false)) {
        item->SetPosition(math::vector2(0.0f, 0.0f));
        return;
    }
    item->MoveToSpeed(math::vector2(0.0f, 0.0f), kSlotSpeed);
    qhGameManager::Instance()->BlockInput(FlightTime(item) + kBlockMargin);
}

// Takes charge of the new model: it ends up in the bar, or is released when there is no bar, and
// then the caller must not use it again. The model of that name already on a button is handed back
// through existing and is not released here.
bool qhInventory::PlaceItem(qhItem* item, qhItem*& existing, int count, int total)
{
    TraceScope scope("qhInventory::PlaceItem");
    existing = nullptr;
    if (!item)
        return false;
    PaneObject* bar = m_bar.Get();
    if (!bar) {
        // Without a bar there is nowhere to show the piece: refused, the
        // entries stay as they are.
        item->Release();
        return false;
    }
    const int n = count < 0 ? 0 : count;
    const char* name = item->GetName();
    for (const ref<PanelControl>& b : m_buttons) {
        qhItem* shown = b.Get() ? ItemIn(b.Get()) : nullptr;
        if (shown && SafeStrCmp(shown->GetName(), name) == 0) {
            existing = shown;
            break;
        }
    }
    InventoryEntry* entry = FindEntry(name);
    if (!existing && entry) {
        // Scrolled away: bring its slot into the window and look again.
        ScrollToSlot(entry->slot);
        if (PanelControl* button = ButtonAt(entry->slot + m_offset)) {
            if (qhItem* shown = ItemIn(button); shown && SafeStrCmp(shown->GetName(), name) == 0)
                existing = shown;
        }
    }
    if (!entry) {
        // A first piece (or a model shown without an entry): a new entry,
        // in the slot of the model it joins or after the last one.
        m_entries.push_back({name, existing ? existing->GetSlot() : int(m_entries.size()), n, total});
        entry = &m_entries.back();
        if (!existing) {
            item->SetSlot(entry->slot);
            item->AttachTo(bar, true);
            // This lays the bar out only if it has to scroll, so Layout is called again for a slot
            // already in view. The flight comes last, when the model is on its button.
            ScrollToSlot(entry->slot);
            Layout();
            FlyToButton(item);
            return true;
        }
    }
    // The count replaces the old one and is not added to it, so the caller passes the new sum. The
    // total of an entry that already existed stays as it was.
    entry->collected = n;
    item->SetSlot(entry->slot);
    // The new model joins the old one on the same button. No slot has changed, so refreshing the
    // counters is enough.
    if (existing && existing->GetParent()) {
        item->AttachTo(existing->GetParent(), false);
        UpdateCounters();
    } else {
        // The slot's button holds no model of that name (or there is no
        // button for it): the new model takes the slot itself.
        item->AttachTo(bar, false);
        Layout();
    }
    FlyToButton(item);
    return true;
}

void qhInventory::ReturnItemToSlot(TransformNode* node)
{
    auto* item = dynamic_cast<qhItem*>(node);
    PaneObject* bar = m_bar.Get();
    if (!item || !bar)
        return;
    if (PanelControl* button = ButtonAt(item->GetSlot() + m_offset)) {
        // The world position is read before the change of parent and set again after it, so the
        // flight starts where the item was let go.
        const math::vector2 world = item->GetWorldPosition();
        item->AttachTo(button, true);
        item->SetWorldPosition(world);
        item->SetVisible(true);
        item->MoveToSpeed(math::vector2(0.0f, 0.0f), kSlotSpeed);
        qhGameManager::Instance()->BlockInput(FlightTime(item) + kBlockMargin);
    } else {
        item->AttachTo(bar, false);
        item->SetVisible(false);
    }
    // An empty model that releases itself after 0.15 s. Until then slot clicks are ignored, so the
    // click that returned an item cannot pick one up at once.
    Model* marker = Model::Create(bar);
    marker->SetName(kFlyingBack);
    marker->PlayAnimationIdCb(-1, kFlyingBackTime, &ReleaseNode);
}

void qhInventory::UseUpItem(TransformNode* item)
{
    if (item)
        RemoveEntry(item->GetName() ? item->GetName() : "");
}

void qhInventory::RemoveEntry(const std::string& name)
{
    // The name must not refer to an entry's own string, which would go away with the entry; both
    // callers pass a temporary.
    m_entries.remove_if([&](const InventoryEntry& e) { return e.name == name; });
    int slot = 0;
    for (InventoryEntry& e : m_entries) {
        // Slots follow the list order without gaps: after slot 1 of 0 to 3 is removed, slots 2 and
        // 3 become 1 and 2. The models get the same numbers, since Layout reads the slot from the
        // model.
        e.slot = slot++;
        if (PaneObject* bar = m_bar.Get())
            for (qhItem* model : Collect<qhItem>(bar, e.name.c_str(), true))
                model->SetSlot(e.slot);
    }
    if (!m_bar.Get())
        return;
    Layout();
    // Fills a gap at the end of the window from the left. With five buttons, seven items and
    // offset -2, removing one leaves button 4 empty; one step to offset -1 fills it and the loop
    // stops, with slot 0 still beyond the left side.
    while (m_next.Get() && m_prev.Get() && !m_next.Get()->IsEnabled() && m_prev.Get()->IsEnabled() &&
           HasFreeButton())
        Scroll(+1);
}

void qhInventory::RemoveItemByName(const char* name)
{
    if (!name || !*name)
        return;
    if (PaneObject* bar = m_bar.Get()) {
        // Complete or not, the entry goes and its model with it, so no button
        // is left offering an item that has no entry.
        for (qhItem* model : Collect<qhItem>(bar, name, true))
            if (SafeStrCmp(model->GetName(), name) == 0) {
                model->SetVisible(false);
                model->Release();
            }
        RemoveEntry(name);
        return;
    }
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->name != name)
            continue;
        // Copied before the erase, which ends the iterator. Without a bar there are no models to
        // renumber, so only the entries behind the gap move down by one.
        const int removed = it->slot;
        m_entries.erase(it);
        for (InventoryEntry& e : m_entries)
            if (e.slot > removed)
                --e.slot;
        return;
    }
}

qhItem* qhInventory::FindItemNode(const char* name) const
{
    PaneObject* bar = m_bar.Get();
    if (!bar || !name)
        return nullptr;
    const InventoryEntry* e = FindEntry(name);
    // An item still short of pieces is reported as not there, while a model without any entry can
    // still be found.
    if (e && !e->IsComplete())
        return nullptr;
    for (qhItem* item : Collect<qhItem>(bar, "*", true))
        if (SafeStrCmp(item->GetName(), name) == 0)
            return item;
    return nullptr;
}

bool qhInventory::IsItemComplete(const char* name) const
{
    const InventoryEntry* e = FindEntry(name);
    return e && e->IsComplete();
}

void qhInventory::Clear() { m_entries.clear(); }

void qhInventory::OnSlotClicked(PanelControl* button)
{
    PaneObject* bar = m_bar.Get();
    if (!bar || !button || Find<TransformNode>(bar, kFlyingBack))
        return;
    qhItem* item = ItemIn(button);
    // With an item in the hand, the click is left to Update, which offers or returns that item.
    if (!item || (m_hand.Get() && m_hand.Get()->GetFirstChild()))
        return;
    qhLevel* top = qhLevelStack::Instance()->GetTopLevel();
    if (!top)
        return;
    const InventoryEntry* e = FindEntry(item->GetName());
    if (e && !e->IsComplete()) {
        // The item's help text, when there is one; nothing is picked up.
        if (auto* scene = dynamic_cast<qhAdventure*>(top))
            scene->ShowItemHelp(e->name.c_str());
        return;
    }
    top->OfferItem(item);
}

void qhInventory::OnButtonEnter(PanelControl* control)
{
    PaneObject* bar = m_bar.Get();
    // Hover signals come from other panels too, so only controls of this bar pass; names that
    // begin with d are left out as well.
    if (!control || !bar || !control->GetName() || control->GetName()[0] == 'd' || control->GetPane() != bar)
        return;
    qhItem* item = ItemIn(control);
    Model* text = FindModelByPath(control->GetParent(), "text");
    if (!item || !text)
        return;
    Localisation* texts = Localisation::Instance();
    std::wstring tip;
    const InventoryEntry* e = FindEntry(item->GetName());
    if (e && !e->IsComplete())
        if (const wchar_t* disabled = texts->GetLocalisedText("ID_DISABLED"))
            tip = disabled;
    // An incomplete item gets the ID_DISABLED text in front of its own, which for ch7_bottle is
    // looked up as ID_ch7_bottle. Either text may be missing.
    if (const wchar_t* own = texts->GetLocalisedText(FormatText("ID_%s", item->GetName())))
        tip += own;
    text->SetVisible(true);
    text->SetTextWide(tip.c_str());
}

void qhInventory::OnButtonLeave(PanelControl* control)
{
    PaneObject* bar = m_bar.Get();
    if (!control || !bar || !control->GetName() || control->GetName()[0] == 'd' || control->GetPane() != bar)
        return;
    // Does not ask for an item as the enter handler does, so the tip also goes away when the item
    // has left the button in the meantime.
    if (Model* text = FindModelByPath(control->GetParent(), "text"))
        text->SetVisible(false);
}

void qhInventory::Update(float)
{
    TransformNode* hand = m_hand.Get();
    if (!hand || IsGlobalPaused() || !Mouse::Exists())
        return;
    Mouse* mouse = Mouse::Instance();
    // Done each frame even with an empty hand, so that an item attached later is already at the
    // cursor.
    hand->SetWorldPosition(mouse->GetPosition());
    auto* item = dynamic_cast<qhItem*>(hand->GetFirstChild());
    if (!item)
        return;
    if (mouse->IsClicked(0)) {
        qhLevel* top = qhLevelStack::Instance()->GetTopLevel();
        // An accepted item loses its entry; a refused one, or one with no level to take it, flies
        // back. Button 1 returns the item without offering it.
        if (top && top->OfferItem(item))
            UseUpItem(item);
        else
            ReturnItemToSlot(item);
    } else if (mouse->IsClicked(1)) {
        ReturnItemToSlot(item);
    }
}

namespace {

// The items of a whole game held at once: some dozens.
constexpr int kMaxInventoryEntries = 4096;

} // namespace

bool qhInventory::Save(Saver& saver) const
{
    // Load must read the fields in this same order. The scroll offset is not written.
    return SaveTable(saver, m_entries, [](Saver& out, const InventoryEntry& e) {
        out.WriteString(e.name);
        out.WriteInt(e.slot);
        out.WriteInt(e.collected);
        out.WriteInt(e.total);
    });
}

bool qhInventory::Load(Saver& saver)
{
    // Kept so that the log can tell how many entries this block gave before the reading failed.
    const std::size_t before = m_entries.size();
    const bool read = LoadTable(saver, m_entries, kMaxInventoryEntries, [](Saver& in, InventoryEntry& e) {
        return in.ReadString(e.name) && in.ReadInt(e.slot) && in.ReadInt(e.collected) && in.ReadInt(e.total);
    });
    if (!read)
        Out_log("qhInventory::Load: inventory block damaged after %i items", int(m_entries.size() - before));
    return read;
}

qhGlassVapor* qhInventory::GetVapor()
{
    // Also true when an earlier vapor is gone, in which case a new one is made.
    if (!m_vapor.Get()) {
        auto* vapor = new qhGlassVapor();
        vapor->AttachTo(nullptr, false);
        vapor->SetModelByName("vapor");
        vapor->SetDepth(1002, true, false);
        vapor->SetName("vapor");
        m_vapor = vapor;
    }
    return m_vapor.Get();
}

void InventoryPanelCreated(PaneObject* pane)
{
    // Bound before the scene is told, so that its handler finds the bar filled.
    qhInventory::Instance()->BindBar(pane);
    if (qhAdventure* scene = GetTopAdventure())
        scene->OnPanelCreated(pane);
}

void OnInventoryAction(PanelControl* control)
{
    if (!control)
        return;
    // Skips two characters: b_next gives next and b_prev gives prev, while btn_3 gives n_3 and
    // counts as a slot click.
    const char* rest = control->GetNameFrom(2);
    qhInventory* inventory = qhInventory::Instance();
    if (rest && std::strcmp(rest, "next") == 0)
        inventory->Scroll(-1);
    else if (rest && std::strcmp(rest, "prev") == 0)
        inventory->Scroll(+1);
    else
        inventory->OnSlotClicked(control);
}

// ---- the inventory in the game's vocabulary and in the player file ----

namespace {

// The inventory's block of the player file.
struct InventoryBlock : GameDataBlock {
    void Reset() override { qhInventory::Instance()->Clear(); }
    bool Save(Saver& saver) override { return qhInventory::Instance()->Save(saver); }
    bool Load(Saver& saver) override { return qhInventory::Instance()->Load(saver); }
};

} // namespace

void RegisterInventoryBlock()
{
    // Static, so that the pointer handed over stays valid after this function returns.
    static InventoryBlock block;
    SetGameDataBlock(GameBlock::Inventory, &block);
}
