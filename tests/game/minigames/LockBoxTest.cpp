/*
 * Drives the lock box puzzle through its click handlers and Update on a small scene built by hand,
 * then reads the outcome from the parents of the parts, the visible switch position, the global
 * variables and the saved table. StartPuzzle has to set the entry variable before Setup, or Setup
 * plays the opening burst in place of the puzzle. The table is shared state that outlives the game
 * object. It follows each move, goes through a Saver, and lets a later Setup put a fresh scene
 * back as it was left.
 */
#include "MinigameWorld.h"

#include "engine/core/Log.h"
#include "engine/resources/Saver.h"
#include "engine/ui/PanelControl.h"
#include "game/minigames/ElementsDestroy.h"
#include "game/minigames/qhLockBox.h"

#include <memory>

namespace {

// A box of two zones (parts tagged 1 and 2), three tray places and one
// switch whose right position is 2 of 0..3.
struct LockBox : MinigameWorld {
    std::unique_ptr<qhLockBox> game;
    TransformNode* zoneA = nullptr;
    TransformNode* zoneB = nullptr;
    TransformNode* lever = nullptr;

    void SetUp() override
    {
        MinigameWorld::SetUp();
        // The table is not part of the game object, so records left by an earlier test could
        // otherwise reach this one's Setup.
        ApplyLockBoxState(nullptr);
        BuildBox();
    }
    void BuildBox()
    {
        TransformNode* background = Node(root, "Background");
        zoneA = Node(background, "z_a", 1);
        Box(zoneA, "el_a", 0, 0, 10, 10, 1);
        zoneB = Node(background, "z_b", 2);
        Box(zoneB, "el_b", 0, 0, 10, 10, 2);
        lever = Node(background, "s1", 2);
        // The tag of each child is its position number, which Click compares with the state in the
        // table.
        for (int i = 0; i < 4; ++i)
            Node(lever, FormatText("v%i", i), i);
        TransformNode* place = Node(root, "place");
        for (int i = 0; i < 3; ++i)
            Node(place, FormatText("p%i", i));
        game = std::make_unique<qhLockBox>();
    }
    void TearDown() override
    {
        game.reset();
        MinigameWorld::TearDown();
    }
    void StartPuzzle()
    {
        // This variable makes Setup start the puzzle itself;
        // FirstVisitBurstsIgnoresControlsAndGoesToTheSearch leaves it unset and gets the opening.
        SetGlobalVar("ch1_EntranceHO1_finished", 1);
        game->Setup(root);
    }
    // One click on the switch, its old position's fade finished at once.
    int Click()
    {
        game->OnSwitchClick(lever);
        // Relies on the switch being the first record of the table. Exactly one child is then left
        // visible, because CurrentPosition goes by visibility and a half-finished fade would blur
        // the answer.
        const int pos = GetLockBoxState()[0].state;
        for (auto* p : Collect<TransformNode>(lever, "*", true))
            p->SetVisible(p->GetTag() == pos);
        return pos;
    }
    TransformNode* Part(const char* name) { return root->FindNode(name); }
    const char* ParentOf(const char* name) { return Part(name)->GetParent()->GetName(); }
};

TEST_F(LockBox, FirstVisitBurstsIgnoresControlsAndGoesToTheSearch)
{
    game->Setup(root);
    ASSERT_TRUE(game->IsOpening());
    ElementsDestroy* burst = FindElementsDestroyByPath(root, "ed");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->GetElements().size(), 2u);
    for (const ElementsDestroy::Element& e : burst->GetElements()) {
        EXPECT_GE(e.startDelay, 0.5f);
        EXPECT_LE(e.startDelay, 1.5f);
    }
    // The button bears a zone's name, so a handled click would have a target; while the box is
    // opening, the hand must stay empty and the part in its zone.
    auto* control = new PanelControlButton();
    control->SetName("z_a");
    root->AddChild(control);
    game->OnControl(control);
    EXPECT_EQ(game->GetHand(), nullptr);
    EXPECT_STREQ(ParentOf("el_a"), "z_a");

    // About 3.4 s of small steps stay inside the opening, with each Update returning true and no
    // pause yet. The further 0.2 s crosses its end, which removes the burst node and begins the
    // switch.
    float t = 0.0f;
    for (; t < 3.4f; t += 0.1f)
        ASSERT_TRUE(game->Update(0.1f));
    EXPECT_FALSE(IsGlobalPaused());
    EXPECT_NE(zoneA->GetPosition()->y, 0.0f); // flown away
    game->Update(0.2f);
    EXPECT_EQ(FindElementsDestroyByPath(root, "ed"), nullptr);
    EXPECT_TRUE(IsGlobalPaused()); // the faded switch to the search has begun
}

TEST_F(LockBox, SwitchTurnsThroughItsPositionsAndWraps)
{
    StartPuzzle();
    EXPECT_FALSE(qhLockBox::IsCorrect(lever));
    EXPECT_NE(qhLockBox::CurrentPosition(lever), 2); // starts wrong
    std::vector<std::pair<int, bool>> seen;
    for (int i = 0; i < 4; ++i) {
        const int pos = Click();
        EXPECT_EQ(qhLockBox::CurrentPosition(lever), pos);
        seen.emplace_back(pos, qhLockBox::IsCorrect(lever));
    }
    // Four clicks make one full round from wherever the first one lands: a start of 3 gives 3, 0,
    // 1, 2, and only the last of these is correct.
    const int start = seen[0].first;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(seen[i].first, (start + i) % 4);
        EXPECT_EQ(seen[i].second, seen[i].first == 2);
    }
    EXPECT_EQ(GetLockBoxState()[0].state, seen[3].first);

    // No visible position: the next click shows position 0.
    for (auto* p : Collect<TransformNode>(lever, "*", true))
        p->SetVisible(false);
    // With every child hidden there is no position to advance from, although the table still holds
    // the last one; the click must land on 0 whatever that was.
    game->OnSwitchClick(lever);
    EXPECT_EQ(qhLockBox::CurrentPosition(lever), 0);
}

TEST_F(LockBox, PartsMoveBetweenTrayHandAndZones)
{
    StartPuzzle();
    // Both parts lie in the tray, one place stays free.
    EXPECT_EQ(std::string(ParentOf("el_a")).rfind("p", 0), 0u);
    EXPECT_EQ(std::string(ParentOf("el_b")).rfind("p", 0), 0u);

    game->OnPlaceClick(Part("el_b")->GetParent());
    EXPECT_EQ(game->GetHeld(), Part("el_b"));
    // A zone accepts any part; it is correct only when the tags match, and here part 2 lies in
    // zone 1.
    game->OnZoneClick(zoneA); // the wrong part
    EXPECT_STREQ(ParentOf("el_b"), "z_a");
    EXPECT_FALSE(qhLockBox::IsCorrect(zoneA));

    game->OnPlaceClick(Part("el_a")->GetParent());
    game->OnZoneClick(zoneA); // swap the right one in
    EXPECT_STREQ(ParentOf("el_a"), "z_a");
    EXPECT_TRUE(qhLockBox::IsCorrect(zoneA));
    EXPECT_EQ(game->GetHeld(), Part("el_b"));

    // Dropped on the board the part finds a free place; with none it stays.
    game->OnBoardClick(root);
    EXPECT_EQ(game->GetHeld(), nullptr);
    game->OnPlaceClick(Part("el_b")->GetParent());
    // Taking el_b has just emptied its place, so all three places get a filler and the drop finds
    // none free.
    Box(root->FindNode("p0"), "x0", 0, 0, 1, 1);
    Box(root->FindNode("p1"), "x1", 0, 0, 1, 1);
    Box(root->FindNode("p2"), "x2", 0, 0, 1, 1);
    game->OnBoardClick(root);
    EXPECT_EQ(game->GetHeld(), Part("el_b"));

    // The table follows every move, the hand included.
    for (const LockBoxRecord& r : GetLockBoxState())
        if (r.name == "el_b") {
            // The refused drop left el_b in the hand, which the record shows as "cr" in place of a
            // parent's name.
            EXPECT_EQ(r.attached, "cr");
        }
}

TEST_F(LockBox, EverythingRightWinsAfterTheCountdown)
{
    StartPuzzle();
    for (const char* name : {"el_a", "el_b"}) {
        game->OnPlaceClick(Part(name)->GetParent());
        game->OnZoneClick(name[3] == 'a' ? zoneA : zoneB);
    }
    // Ends after a few clicks because the positions wrap round, so 2 is reached from any start.
    while (Click() != 2) {
    }
    ASSERT_TRUE(qhLockBox::IsCorrect(lever));
    // This short step notices the solution and starts the countdown. Nine steps of 0.1 s then stay
    // below one second, and the last 0.15 s passes it, so the variable changes from -1 to 1 only
    // there.
    ASSERT_TRUE(game->Update(0.01f));
    EXPECT_TRUE(game->IsSolved());
    EXPECT_EQ(GetGlobalVar("ch1_LockBox_finished"), -1);
    for (int i = 0; i < 9; ++i)
        game->Update(0.1f);
    EXPECT_EQ(GetGlobalVar("ch1_LockBox_finished"), -1);
    game->Update(0.15f);
    EXPECT_EQ(GetGlobalVar("ch1_LockBox_finished"), 1);
}

TEST_F(LockBox, TableSurvivesSavingAndPutsACarriedPartBackIntoTheHand)
{
    StartPuzzle();
    game->OnPlaceClick(Part("el_a")->GetParent());
    game->OnZoneClick(zoneA);
    game->OnPlaceClick(Part("el_b")->GetParent());
    // A copy, because the table itself is reset and read back below. It covers a placed part, a
    // carried part and the switch.
    const std::vector<LockBoxRecord> before = GetLockBoxState();

    const std::string path = home + "/lockbox.bin";
    Saver out;
    ASSERT_TRUE(out.OpenWrite(path));
    ASSERT_TRUE(SaveLockBoxState(out));
    out.Close();
    ApplyLockBoxState(nullptr);
    Saver in;
    ASSERT_TRUE(in.OpenRead(path));
    ASSERT_TRUE(LoadLockBoxState(in));
    ASSERT_EQ(GetLockBoxState().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(GetLockBoxState()[i].name, before[i].name);
        EXPECT_EQ(GetLockBoxState()[i].attached, before[i].attached);
        EXPECT_EQ(GetLockBoxState()[i].state, before[i].state);
        EXPECT_EQ(GetLockBoxState()[i].flag, before[i].flag);
    }

    // A new visit over a fresh box restores it from the table.
    game.reset();
    delete root;
    root = new TransformNode();
    // The old nodes died with the root, so zoneA, zoneB and lever must be pointed at the new ones
    // before they are used again.
    BuildBox();
    game = std::make_unique<qhLockBox>();
    StartPuzzle();
    EXPECT_STREQ(ParentOf("el_a"), "z_a");
    EXPECT_TRUE(qhLockBox::IsCorrect(zoneA));
    EXPECT_EQ(game->GetHeld(), Part("el_b"));
    // Record 0 is the switch, as in Click; its stored position must be the one now visible.
    EXPECT_EQ(qhLockBox::CurrentPosition(lever), before[0].state);
}

} // namespace
