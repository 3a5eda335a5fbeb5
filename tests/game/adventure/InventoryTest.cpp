// The inventory bar over a bar panel built by hand: six slot buttons, the two
// scroll buttons and one counter text per button.
#include "engine/core/SignalManager.h"
#include "engine/resources/Localisation.h"
#include "engine/resources/Saver.h"
#include "engine/scene/AnimationManager.h"
#include "engine/scene/NodeSearch.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelControl.h"
#include "engine/ui/PanelManager.h"
#include "game/adventure/qhAdventure.h"
#include "game/adventure/qhInventory.h"
#include "game/adventure/qhItem.h"
#include "game/flow/qhGameManager.h"
#include "game/flow/qhLevel.h"
#include "game/flow/qhLevelStack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Records what the inventory writes to a counter, so the tests can compare strings without a font.
// No sprite is built, hence the null result, and a null text is kept as an empty string.
class CounterText : public Model {
public:
    SpriteText* SetText(const char* text) override
    {
        shown = text ? text : "";
        return nullptr;
    }
    std::string shown;
};

// Records the names of offered items and the ids of messages, which tells the two outcomes of a
// slot click apart. Each offer is answered with false.
class OfferLevel : public qhAdventure {
public:
    bool OfferItem(TransformNode* item) override
    {
        offered.push_back(item->GetName());
        return false;
    }
    void ShowMessage(const char* textId) override { messages.emplace_back(textId); }
    std::vector<std::string> offered;
    std::vector<std::string> messages;
};

// Holds the bar and the level that the inventory singleton works with. The controls and texts are
// plain pointers into the bar's tree, which TearDown releases through the bar.
struct Inventory : ::testing::Test {
    static constexpr int kButtons = 6;
    PaneObject* bar = nullptr;
    PanelControl* next = nullptr;
    PanelControl* prev = nullptr;
    CounterText* texts[kButtons] = {};
    OfferLevel level;

    PanelControl* Control(const char* name)
    {
        auto* c = new PanelControlButton();
        c->SetName(name);
        c->AttachTo(bar, false);
        return c;
    }

    void SetUp() override
    {
        SignalManager::Instance();
        AnimationManager::Instance();
        PanelManager::Instance();
        // Both singletons are dropped first, so no entries or running timers carry over from
        // another test.
        qhInventory::Destroy();
        qhGameManager::Destroy();
        // Slot clicks reach the recording level through the level stack, so it has to be pushed
        // before any click.
        qhLevelStack::Instance()->PushLevel(&level);
        bar = PaneObject::Create(nullptr);
        bar->SetName("Inventory");
        next = Control("b_next");
        prev = Control("b_prev");
        for (int i = 0; i < kButtons; ++i) {
            Control(("btn_" + std::to_string(i)).c_str());
            texts[i] = new CounterText();
            texts[i]->SetName(("text_" + std::to_string(i)).c_str());
        }
        // Counter texts in button order.
        for (int i = kButtons - 1; i >= 0; --i)
            texts[i]->AttachTo(bar, false);
    }
    void TearDown() override
    {
        // The inventory goes first, while the buttons of the bar it was bound to still exist.
        qhInventory::Destroy();
        bar->Release();
        qhGameManager::Destroy();
    }

    static qhInventory* Inv() { return qhInventory::Instance(); }
    PanelControl* Button(int i) const { return Inv()->GetSlotButton(i); }
    // The slot of the item shown in button i, -1 for an empty button.
    int SlotIn(int i) const
    {
        // The wildcard takes an item of any name. A hidden one counts as an empty button.
        auto* item = FindByPath<qhItem>(Button(i), "*");
        return item && item->IsVisible(false) ? item->GetSlot() : -1;
    }
    // Adds the names from up to but not including to. A failed assertion here leaves only this
    // helper, not the test that called it.
    void AddNamed(int from, int to)
    {
        for (int i = from; i < to; ++i)
            ASSERT_TRUE(Inv()->AddItems(("item" + std::to_string(i)).c_str(), false));
    }
    // Eight entries loaded from a player file, then the bar bound.
    void LoadEight()
    {
        Saver out;
        ASSERT_TRUE(out.OpenWrite("inventory8.bin"));
        // The block is the number of entries, then for each its name, its slot and the two counts,
        // collected and total, both 1 here.
        out.WriteInt(8);
        for (int i = 0; i < 8; ++i) {
            out.WriteString("item" + std::to_string(i));
            out.WriteInt(i);
            out.WriteInt(1);
            out.WriteInt(1);
        }
        ASSERT_TRUE(out.Close());
        Saver in;
        ASSERT_TRUE(in.OpenRead("inventory8.bin"));
        ASSERT_TRUE(Inv()->Load(in));
        // Binding after the load makes BindBar itself lay out entries that are already there.
        Inv()->BindBar(bar);
    }
};

TEST(InventoryNames, PieceSuffixGivesBaseAndTotal)
{
    qhInventory::Destroy();
    // The suffix from "_index" on is cut off and its last number is the total, so
    // "ch7_bottle_index2_5" gives "ch7_bottle" and 5. The piece number may be absent, as in
    // "Wire_index_3". With nothing before the suffix, the whole name stays the base and the total
    // is 1.
    struct Case {
        const char* name;
        const char* base;
        int total;
    } cases[] = {
        {"ch7_bottle_index2_5", "ch7_bottle", 5},
        {"Wire_index_3", "Wire", 3},
        {"Wire", "Wire", 1},
        {"_index2_5", "_index2_5", 1},
    };
    for (const Case& c : cases) {
        ParsedItemName p = qhInventory::Instance()->ParseItemName(c.name);
        EXPECT_EQ(p.base, c.base) << c.name;
        EXPECT_EQ(p.total, c.total) << c.name;
        // The piece number is not taken as a count; collected stays at -1, which no real count can
        // be.
        EXPECT_EQ(p.collected, -1) << c.name;
    }
    qhInventory::Destroy();
}

TEST_F(Inventory, WindowScrollsOneSlotAtATime)
{
    LoadEight();
    EXPECT_EQ(Inv()->GetSlotButtonCount(), kButtons);
    // Eight entries over six buttons leave slots 6 and 7 beyond the right end, and nothing before
    // the left.
    EXPECT_TRUE(next->IsEnabled());
    EXPECT_FALSE(prev->IsEnabled());
    EXPECT_EQ(SlotIn(0), 0);
    EXPECT_EQ(SlotIn(5), 5);

    OnInventoryAction(next);
    // The offset runs from 0 downwards and button i shows slot i minus the offset: at -1, button 0
    // shows slot 1 and button 5 shows slot 6. The lowest offset for eight entries is 6 - 8 = -2,
    // so next stays enabled.
    EXPECT_EQ(Inv()->GetScrollOffset(), -1);
    EXPECT_TRUE(next->IsEnabled());
    EXPECT_TRUE(prev->IsEnabled());
    EXPECT_EQ(SlotIn(0), 1);
    EXPECT_EQ(SlotIn(5), 6);

    OnInventoryAction(prev);
    EXPECT_EQ(SlotIn(0), 0);
}

TEST_F(Inventory, NewItemScrollsIntoViewAndUsingUpSlidesBack)
{
    LoadEight();
    ASSERT_TRUE(Inv()->AddItems("item8", false));
    EXPECT_EQ(Inv()->GetEntries().back().slot, 8);
    // Nine entries allow 6 - 9 = -3, and the window goes all the way there because the new item
    // has slot 8: 5 - (-3) = 8.
    EXPECT_EQ(Inv()->GetScrollOffset(), -3);
    EXPECT_EQ(SlotIn(5), 8);
    EXPECT_FALSE(next->IsEnabled());

    // Slot 2 is scrolled away; using it up renumbers 3..8 to 2..7 and the
    // window slides back over the empty button.
    Inv()->UseUpItem(Find<qhItem>(bar, "item2"));
    ASSERT_EQ(Inv()->GetEntries().size(), 8u);
    // Slots must follow the order of the list without gaps, or a button would stay empty in the
    // middle of the bar.
    int expected = 0;
    for (const InventoryEntry& e : Inv()->GetEntries())
        EXPECT_EQ(e.slot, expected++) << e.name;
    // With eight entries left, -3 would leave button 5 pointing at slot 8, which no longer exists,
    // so the offset rises to -2. The former slot 8 is now 7 and stays in the last button.
    EXPECT_EQ(Inv()->GetScrollOffset(), -2);
    EXPECT_EQ(SlotIn(0), 2);
    EXPECT_EQ(SlotIn(5), 7);
    EXPECT_STREQ(FindByPath<qhItem>(Button(5), "*")->GetName(), "item8");
}

TEST_F(Inventory, PiecesCountUpUntilComplete)
{
    Inv()->BindBar(bar);
    // All the pieces share the base "ch7_bottle", so each add raises the count of one entry
    // instead of taking another slot.
    for (int piece = 1; piece <= 4; ++piece) {
        ASSERT_TRUE(Inv()->AddItems(("ch7_bottle_index" + std::to_string(piece) + "_5").c_str(), false));
        EXPECT_EQ(texts[0]->shown, std::to_string(piece) + "/5");
        EXPECT_TRUE(texts[0]->IsVisible(false));
    }
    // An incomplete item is not handed out, although its entry and counter are already in the bar.
    EXPECT_EQ(Inv()->FindItemNode("ch7_bottle"), nullptr);
    EXPECT_FALSE(Inv()->IsItemComplete("ch7_bottle"));

    ASSERT_TRUE(Inv()->AddItems("ch7_bottle_index5_5", false));
    // Once complete, the counter drops the fraction and shows the plain total.
    EXPECT_EQ(texts[0]->shown, "5");
    EXPECT_NE(Inv()->FindItemNode("ch7_bottle"), nullptr);
    EXPECT_TRUE(Inv()->IsItemComplete("ch7_bottle"));
    // One model left in the button, one entry.
    EXPECT_EQ(Collect<qhItem>(bar, "ch7_bottle", true).size(), 1u);
    EXPECT_EQ(Inv()->GetEntries().size(), 1u);

    // The total is the upper limit: a sixth piece is refused and the count stays at 5.
    EXPECT_FALSE(Inv()->AddItems("ch7_bottle_index5_5", false));
    EXPECT_EQ(Inv()->GetEntries().front().collected, 5);
    EXPECT_TRUE(Inv()->AreCountersEnabled());
}

TEST_F(Inventory, SingleItemsAndPlaceholders)
{
    // A bar without scroll buttons still lays out.
    next->Release();
    // With both buttons released, BindBar has to cope with finding neither. Their pointers must
    // not be used in the rest of this test.
    prev->Release();
    // No bar: refused, nothing recorded.
    EXPECT_FALSE(Inv()->AddItems("Wire", true));
    EXPECT_TRUE(Inv()->GetEntries().empty());
    // A needed item asked for meanwhile waits for the next bar, which shows it.
    EXPECT_TRUE(Inv()->ShowNeededItem("ch7_lamp_index1_5"));
    // Both names reduce to "ch7_lamp", which is already waiting, so the second request adds
    // nothing.
    EXPECT_FALSE(Inv()->ShowNeededItem("ch7_lamp_index2_5"));

    Inv()->BindBar(bar);
    EXPECT_EQ(SlotIn(0), 0);
    ASSERT_NE(Find<qhItem>(Button(0), "ch7_lamp"), nullptr);
    // The model stands in the button, but with nothing collected it is not given out as an item.
    // The total of 5 comes from the suffix of the requested name.
    EXPECT_EQ(Inv()->FindItemNode("ch7_lamp"), nullptr);
    EXPECT_EQ(Inv()->FindEntry("ch7_lamp")->total, 5);
    EXPECT_TRUE(Inv()->AddItems("Wire", true));
    // A single item has a total of 1, so it is full after the first add.
    EXPECT_FALSE(Inv()->AddItems("Wire", true));
    EXPECT_GT(qhGameManager::Instance()->GetInputBlockTimer(), 0.0f);

    // "lamp" is a different base from "ch7_lamp", so it gets an entry of its own.
    EXPECT_TRUE(Inv()->ShowNeededItem("lamp"));
    EXPECT_FALSE(Inv()->ShowNeededItem("lamp"));
    qhItem* placeholder = Find<qhItem>(bar, "lamp");
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(Inv()->GetEntries().back().collected, 0);
    EXPECT_EQ(Inv()->FindItemNode("lamp"), nullptr);

    // The add fills the waiting placeholder, so no second model or entry appears.
    EXPECT_TRUE(Inv()->AddItems("lamp", false));
    EXPECT_TRUE(Inv()->IsItemComplete("lamp"));
    EXPECT_EQ(Collect<qhItem>(bar, "lamp", true).size(), 1u);
}

TEST_F(Inventory, RemovingByNameDropsEntryAndModelWhetherCompleteOrNot)
{
    Inv()->BindBar(bar);
    // The middle name makes an incomplete item, 1 of 5; the other two are complete at once.
    for (const char* added : {"Wire", "ch7_bottle_index1_5", "lamp"}) {
        SCOPED_TRACE(added);
        ASSERT_TRUE(Inv()->AddItems(added, false));
        // The entry holds the name without its piece suffix. It is copied because the removal
        // destroys the entry, and the name is still needed for the checks.
        const std::string base = Inv()->GetEntries().back().name;
        Inv()->RemoveItemByName(base.c_str());
        EXPECT_EQ(Inv()->FindEntry(base.c_str()), nullptr);
        EXPECT_TRUE(Collect<qhItem>(bar, base.c_str(), true).empty());
        EXPECT_EQ(SlotIn(0), -1);
    }
}

TEST_F(Inventory, SlotClickOffersCompleteItemsAndHelpsWithIncompleteOnes)
{
    // The help text: one ASCII line in UTF-16.
    {
        std::FILE* f = std::fopen("inventory_loc.txt", "wb");
        ASSERT_NE(f, nullptr);
        // The byte order mark contains no zero byte, so fputs writes it whole. Each character then
        // needs its zero high byte written separately, low byte first.
        std::fputs("\xFF\xFE", f);
        for (char c : std::string("ID_ITEMHELP_Wire;a wire\n")) {
            std::fputc(c, f);
            std::fputc(0, f);
        }
        // Closing flushes the buffered text to disk before the file is loaded.
        std::fclose(f);
    }
    ASSERT_TRUE(Localisation::Instance()->LoadLocalisation("inventory_loc.txt"));
    Inv()->BindBar(bar);
    ASSERT_TRUE(Inv()->AddItems("Screw", false));
    ASSERT_TRUE(Inv()->AddItems("Wire_index1_3", false));

    // Button 1 holds "Wire" with 1 of 3 pieces, so the click asks for help under the base name and
    // offers nothing to the level.
    OnInventoryAction(Button(1));
    EXPECT_TRUE(level.offered.empty());
    ASSERT_EQ(level.messages.size(), 1u);
    EXPECT_EQ(level.messages[0], "$ID_ITEMHELP_Wire");

    OnInventoryAction(Button(0));
    ASSERT_EQ(level.offered.size(), 1u);
    EXPECT_EQ(level.offered[0], "Screw");

    // An item flying back blocks slot clicks for a moment.
    Inv()->ReturnItemToSlot(FindByPath<qhItem>(Button(0), "*"));
    // The count stays at 1 because this second click on the same complete item is ignored.
    OnInventoryAction(Button(0));
    EXPECT_EQ(level.offered.size(), 1u);
}

TEST_F(Inventory, SavedBlockRoundTripsAndAppends)
{
    Inv()->BindBar(bar);
    AddNamed(0, 2);
    ASSERT_TRUE(Inv()->AddItems("ch7_bottle_index1_5", false));
    Saver out;
    ASSERT_TRUE(out.OpenWrite("inventory.bin"));
    ASSERT_TRUE(Inv()->Save(out));
    ASSERT_TRUE(out.Close());
    // A copy, since Clear empties the list that GetEntries refers to.
    const std::list<InventoryEntry> saved = Inv()->GetEntries();

    Inv()->Clear();
    Saver in;
    ASSERT_TRUE(in.OpenRead("inventory.bin"));
    ASSERT_TRUE(Inv()->Load(in));
    ASSERT_EQ(Inv()->GetEntries().size(), saved.size());
    auto a = saved.begin();
    for (const InventoryEntry& e : Inv()->GetEntries()) {
        EXPECT_EQ(e.name, a->name);
        EXPECT_EQ(e.slot, a->slot);
        EXPECT_EQ(e.collected, a->collected);
        EXPECT_EQ(e.total, a->total);
        ++a;
    }
    in.Close();
    ASSERT_TRUE(in.OpenRead("inventory.bin"));
    // Load adds to what is there without merging equal names, so 3 entries become 6. A caller that
    // wants to replace the contents has to call Clear first.
    ASSERT_TRUE(Inv()->Load(in));
    EXPECT_EQ(Inv()->GetEntries().size(), 2 * saved.size());

    // A block cut short fails cleanly.
    std::FILE* f = std::fopen("inventory.bin", "r+b");
    ASSERT_NE(f, nullptr);
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fclose(f);
    // Three bytes less leave the last value of the block incomplete.
    ASSERT_EQ(truncate("inventory.bin", size - 3), 0);
    Inv()->Clear();
    Saver cut;
    ASSERT_TRUE(cut.OpenRead("inventory.bin"));
    EXPECT_FALSE(Inv()->Load(cut));
}

TEST_F(Inventory, ThreePiecesCombineOnlyWhenAllComplete)
{
    Inv()->BindBar(bar);
    ASSERT_TRUE(Inv()->AddItems("Gloves", false));
    ASSERT_TRUE(Inv()->AddItems("mochalka", false));
    // The third piece is only a placeholder with nothing collected, so the set is not complete
    // yet.
    ASSERT_TRUE(Inv()->ShowNeededItem("miska_full"));

    // The ref tells whether the node is still alive. TryCombine ends the node itself when a piece
    // is incomplete, so a raw pointer could not be checked afterwards.
    ref<TransformNode> idle = new RemoveItem();
    idle.Get()->AttachTo(bar, false);
    static_cast<RemoveItem*>(idle.Get())->TryCombine(bar);
    EXPECT_FALSE(idle.IsValid());

    ASSERT_TRUE(Inv()->AddItems("miska_full", false));
    auto* combiner = new RemoveItem();
    combiner->AttachTo(bar, false);
    combiner->TryCombine(bar);
    for (const char* piece : RemoveItem::kPieces) {
        qhItem* model = Inv()->FindItemNode(piece);
        ASSERT_NE(model, nullptr) << piece;
        // The models have left their slot buttons and hang directly under the bar while the
        // combiner holds them.
        EXPECT_EQ(model->GetParent(), bar);
        EXPECT_TRUE(combiner->Holds(model));
    }
    // Arrivals are reported by hand, one for each piece. After the last one the three entries are
    // gone and "3in1" takes the freed slot 0.
    for (int i = 0; i < RemoveItem::kPieceCount; ++i)
        combiner->OnPieceArrived();
    ASSERT_EQ(Inv()->GetEntries().size(), 1u);
    EXPECT_EQ(Inv()->GetEntries().front().name, "3in1");
    EXPECT_EQ(Inv()->GetEntries().front().slot, 0);
}

} // namespace
