#pragma once
// The player's items and the bar panel that shows them: one entry per item
// base name with its slot and collected pieces, slot buttons "btn_%i" with a
// scrolling window, counters of multi-piece items, tooltips, and the arrival
// of new pieces (from the screen centre, from a scene point, from the
// information panel, or as a grey placeholder).

#include "engine/core/Ref.h"
#include "engine/core/SignalManager.h"
#include "engine/core/Singleton.h"
#include "engine/core/math/Vector.h"

#include <list>
#include <string>
#include <utility>
#include <vector>

class Model;
class PaneObject;
class PanelControl;
class Saver;
class TransformNode;
class qhGlassVapor;
class qhItem;

struct InventoryEntry {
    std::string name; // the base name
    int slot = 0;
    int collected = 0;
    int total = 1;
    bool IsComplete() const { return collected == total; }
};

// An item name with its piece suffix ("ch7_bottle_index2_5") taken apart.
struct ParsedItemName {
    std::string base;
    int total = 1;
    int collected = -1; // of the existing entry; -1 without one
};

class qhInventory : public Singleton<qhInventory> {
public:
    static constexpr float kSlotSpeed = 1200.0f;
    static constexpr float kBlockMargin = 0.05f;

    qhInventory();
    ~qhInventory();

    // The bar.
    void BindBar(PaneObject* pane);
    void Layout();
    void UpdateCounters();
    void Scroll(int delta);
    void OnSlotClicked(PanelControl* button);
    void OnButtonEnter(PanelControl* control);
    void OnButtonLeave(PanelControl* control);
    bool HasFreeButton() const;

    // Entries and their models.
    ParsedItemName ParseItemName(const char* name) const;
    bool PlaceItem(qhItem* item, qhItem*& existing, int count, int total);
    void ReturnItemToSlot(TransformNode* item);
    void UseUpItem(TransformNode* item);
    void RemoveItemByName(const char* name);
    qhItem* FindItemNode(const char* name) const;
    bool IsItemComplete(const char* name) const;
    void Clear();
    float GetAnimDelay() const { return m_animDelay; }
    void Update(float dt);
    bool Save(Saver& saver) const;
    bool Load(Saver& saver);

    // Arrivals of one piece each.
    bool AddItems(const char* name, bool animate);
    bool ShowItemInfo(const char* name);
    bool AddItemFromScene(const char* name, const math::vector2& start, float startScale);
    bool ShowNeededItem(const char* name);
    // One piece straight into the entries, for items given while no bar is
    // bound; the next bar shows it.
    bool AddEntry(const char* name);

    const std::list<InventoryEntry>& GetEntries() const { return m_entries; }
    InventoryEntry* FindEntry(const char* name);
    const InventoryEntry* FindEntry(const char* name) const;
    int GetScrollOffset() const { return m_offset; }
    PaneObject* GetBar() const { return m_bar.Get(); }
    PanelControl* GetSlotButton(int index) const;
    int GetSlotButtonCount() const { return int(m_buttons.size()); }
    TransformNode* GetHand() const { return m_hand.Get(); }
    bool AreCountersEnabled() const { return m_countersEnabled; }
    void SetCountersEnabled(bool on) { m_countersEnabled = on; }
    // The vapor of "Plastic_glass_hot", made on first use.
    qhGlassVapor* GetVapor();
    // The end of the information panel's hold: its items fly into the bar.
    void ReleaseInfoItems(PaneObject* panel);

private:
    PanelControl* ButtonAt(int index) const;
    void ScrollToSlot(int slot);
    // Drops the entry, renumbers the rest and closes the gap in the window.
    void RemoveEntry(const std::string& name);
    void FlyToButton(TransformNode* item);
    bool StartArrival(const char* name, qhItem*& item, qhItem*& existing, int& count, int& total);
    void OnBarDestroyed(PaneObject* pane);

    SignalSlot m_destroySlot;
    SignalSlot m_enterSlot;
    SignalSlot m_leaveSlot;
    int m_offset = 0;
    std::list<InventoryEntry> m_entries;
    std::vector<ref<PanelControl>> m_buttons;
    ref<PanelControl> m_next;
    ref<PanelControl> m_prev;
    ref<PaneObject> m_bar;
    ref<TransformNode> m_hand;
    float m_animDelay = 0.0f;
    bool m_countersEnabled = true;
    ref<qhGlassVapor> m_vapor;
    // Items waiting on an information panel.
    std::list<std::pair<ref<PaneObject>, ref<qhItem>>> m_infoItems;
};

// The panel-create function "inventory" of bar panels.
void InventoryPanelCreated(PaneObject* pane);
// The action "inventory" of the bar's buttons.
void OnInventoryAction(PanelControl* control);
