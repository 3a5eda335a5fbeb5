/*
 * Checks which transition entry a pane uses when it opens or closes, and what happens to the panes
 * already open. The first test asks a single pane directly; the others register descriptors with
 * the PanelManager, open panels and read the chosen entry back through its duration. Descriptors
 * must be added before their panels are opened, and the order of opening and closing is part of
 * what is tested.
 */
#include "tests/support/PanelWorld.h"

#include "engine/scene/AnimationManager.h"
#include "engine/ui/PaneObject.h"

namespace {

using Transitions = PanelWorld;

// A null pattern makes an entry without pattern, which is not the same as one with an empty
// pattern. The duration is in milliseconds, and enable is the fraction of it during which input
// waits.
PanelLinkDesc Entry(const char* pattern, int duration, float enable = 0.0f)
{
    PanelLinkDesc e;
    e.hasPattern = pattern != nullptr;
    e.pattern = pattern ? pattern : "";
    e.duration = duration;
    e.enable = enable;
    return e;
}

// The result has no transition entries until a test adds them. Ownership goes to the manager with
// std::move, so entries must be filled in before that.
std::unique_ptr<PanelDesc> Desc(const char* name)
{
    auto d = std::make_unique<PanelDesc>();
    d->name = name;
    return d;
}

TEST_F(Transitions, FadeInAndFadeOutChoice)
{
    // Declared before the pane, so it is destroyed after the pane that was given its address.
    PanelDesc desc;
    desc.fadeIn = {Entry("Opt*", 100), Entry(nullptr, 200), Entry("Menu", 300)};
    desc.fadeOut = {Entry(nullptr, 400), Entry("Game", 500), Entry(nullptr, 600)};
    PaneObject pane;
    pane.SetDescriptor(&desc);
    const struct {
        const char* name;
        int in, inIndex, out, outIndex;
    } cases[] = {
        {"Options", 100, 0, 600, -1}, // FadeOut falls back to the last entry without pattern
        {nullptr, 200, 1, 600, -1},   // the entry without pattern matches only null
        {"Menu", 300, 2, 600, -1},
        {"Game", -1, -1, 500, 1},
    };
    for (const auto& c : cases) {
        int in = -1, out = -1;
        const PanelLinkDesc* fadeIn = pane.FindFadeIn(c.name, in);
        const PanelLinkDesc* fadeOut = pane.FindFadeOut(c.name, out);
        EXPECT_EQ(fadeIn ? fadeIn->duration : -1, c.in) << (c.name ? c.name : "null");
        EXPECT_EQ(in, c.inIndex);
        // No null check is needed here: fadeOut has entries without pattern, so every name in the
        // table gets some entry.
        EXPECT_EQ(fadeOut->duration, c.out);
        EXPECT_EQ(out, c.outIndex);
    }
}

TEST_F(Transitions, LowestMatchingFadeInIndexWinsAndSetsTheInputDelay)
{
    PanelManager* manager = PanelManager::Instance();
    manager->AddDescriptor(Desc("Hud"));
    manager->AddDescriptor(Desc("Opt"));
    auto dialog = Desc("Dialog");
    // With "Hud" and "Opt" open, entries 2 and 1 match and entry 1 wins: 800 ms gives 0.8 s, and
    // half of that is an input delay of 0.4 s. Entry 0 has no pattern and is passed over, despite
    // its lower index.
    dialog->fadeIn = {Entry(nullptr, 100), Entry("Opt", 800, 0.5f), Entry("Hud", 300)};
    manager->AddDescriptor(std::move(dialog));
    manager->AddPanel("Hud", nullptr);
    manager->AddPanel("Opt", nullptr);
    PaneObject* pane = manager->AddPanel("Dialog", nullptr);
    ASSERT_NE(pane, nullptr);
    // Both others match; "Opt" has the lower index, whichever came first.
    EXPECT_FLOAT_EQ(pane->GetDuration(), 0.8f);
    EXPECT_FLOAT_EQ(pane->GetInputDelay(), 0.4f);
    // Passing true takes the running input delay into account; passing false leaves it out.
    EXPECT_FALSE(pane->IsInteractive(true));
    EXPECT_TRUE(pane->IsInteractive(false));
}

TEST_F(Transitions, RuleWinsOnlyWhileItsClosingPanelCloses)
{
    PanelManager* manager = PanelManager::Instance();
    auto a = Desc("A");
    a->fadeIn = {Entry(nullptr, 100), Entry(nullptr, 700)};
    auto b = Desc("B");
    // Five seconds keeps "B" in its closing state while "A" is opened for the second time.
    b->fadeOut = {Entry(nullptr, 5000)};
    manager->AddDescriptor(std::move(a));
    manager->AddDescriptor(std::move(b));
    manager->BeginRule();
    // The numbers are entry indexes: while "B" closes with its entry 0, "A" opens with its entry
    // 1, so 700 ms instead of 100 ms.
    manager->AddRuleOpenState("A", 1);
    manager->AddRuleCloseState("B", 0);
    manager->EndRule();

    PaneObject* first = manager->AddPanel("A", nullptr); // B is not closing: default choice
    EXPECT_FLOAT_EQ(first->GetDuration(), 0.1f);
    first->Close(false, false);
    PaneObject* other = manager->AddPanel("B", nullptr);
    other->Close(false, true); // B now closes with its own long animation
    PaneObject* second = manager->AddPanel("A", nullptr);
    EXPECT_NE(second, first);
    EXPECT_FLOAT_EQ(second->GetDuration(), 0.7f);
}

TEST_F(Transitions, NewPanelClosesTheOthersAndReleasesThoseWithoutEntries)
{
    PanelManager* manager = PanelManager::Instance();
    manager->AddDescriptor(Desc("Old"));
    manager->AddDescriptor(Desc("New"));
    // The ref turns invalid when the pane is destroyed, so the test can see the release without
    // touching a dead pointer.
    ref<PaneObject> old(manager->AddPanel("Old", nullptr));
    ASSERT_TRUE(old.IsValid());
    EXPECT_EQ(manager->AddPanel("Old", nullptr), old.Get()); // open: the same pane
    PaneObject* fresh = manager->NewPanel("New", nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(old.IsValid()); // no FadeOut entry: gone at once
    EXPECT_EQ(manager->NewPanel("Missing", nullptr), nullptr);
    // Finding "New" by wildcard also shows that the failed request for "Missing" did not close the
    // panel that was open.
    EXPECT_EQ(manager->FindPanel("N*"), fresh);
}

} // namespace
