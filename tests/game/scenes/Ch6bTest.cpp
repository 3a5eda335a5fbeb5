// Chapter 6 scenes on scene panels laid out here: the vampire guard and his
// panels, the close-up of his table and the blood letters.
#include "Ch6World.h"

#include "engine/scene/TransformNode.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelManager.h"
#include "game/scenes/SceneScript.h"
#include "game/scenes/ch6/Ch6Scenes.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace script;

namespace {

// Follows the vampire guard from his first drink to his death, and the letter puzzle that opens
// the way behind him. Four global variables hold the story: the fallen armour, the holy water in
// the glass, the dead vampire and the solved letters. The guard's load picks his panel and the
// open ways from them, and the end of a panel's animation moves him to the next one. The close-up
// and the prison door set values that the guard reads, and his talk about the note unlocks the
// letters, so later tests cross several scenes in that order.
const std::vector<std::string> kGuardNodes = {"bg_close list", "bg_close", "zone_armor", "bg_Knight",
                                              "bg_KnightBroken", "bg_Hero", "zone_goto_EntranceHall",
                                              "zone_goto_BloodMG", "zone_goto_GuardCloseup"};
// The first five are the vampire's panels, one on screen at a time. The last one is opened by the
// letter puzzle when it is solved.
const char* const kVampirePanels[] = {"Main_drink", "Main_drink_dead", "Main_levitation_to", "Main_levitation_wait",
                                      "Main_levitation_back", "Main_ch6_puzzle-base-mini-game"};

// Adds the vampire's panels to the chapter's fixture. They are registered after the base has set
// up its world and before a guard scene is opened, because the guard's load already looks for one
// of them.
struct Ch6Guard : Ch6World {
    void SetUp() override
    {
        Ch6World::SetUp();
        for (const char* panel : kVampirePanels)
            AddPanel(panel);
    }
    qhAdvCh6_VampireGuard* Guard() { return Open<qhAdvCh6_VampireGuard>("VampireGuard", kGuardNodes); }
    // A missing panel or a panel without a name gives "", so a comparison fails with a readable
    // text and doesn't crash on null.
    static std::string PanelName(const PaneObject* panel) { return panel && panel->GetName() ? panel->GetName() : ""; }
    // The end of a vampire panel's animation, as its document reports it.
    static void PanelEnds(const char* name)
    {
        // Stands in for the animation: the callback is called with the panel found by name. The
        // ASSERT leaves only this helper, the calling test goes on.
        PaneObject* panel = PanelManager::Instance()->FindPanel(name);
        ASSERT_NE(panel, nullptr) << name;
        OnCh6VampAnimComplete(panel);
    }
};

TEST_F(Ch6Guard, LoadShowsTheVampireAndTheWaysAsTheStoryStands)
{
    // The four story variables, then what the load has to make of them. "blocked" covers both the
    // scene's own block and the game-wide one.
    struct Case {
        const char* what;
        int armor, water, dead, puzzle;
        const char* panel;
        bool knight, hero, blood, hall, blocked;
        int cursor;
    };
    // Each row adds one step of the story to the row before. Only "returning" blocks the input,
    // because there the vampire's death plays by itself.
    const Case cases[] = {
        {"guarding", -1, -1, -1, -1, "Main_drink", true, true, false, false, false, 2},
        {"waiting", 1, -1, -1, -1, "Main_levitation_wait", false, true, false, false, false, 2},
        {"returning", 1, 1, -1, -1, "Main_levitation_back", false, true, false, false, true, 2},
        {"dead", 1, 1, 1, -1, "Main_drink_dead", false, false, true, false, false, 3},
        {"letters solved", 1, 1, 1, 1, "Main_drink_dead", false, false, false, true, false, 3},
    };
    for (const Case& c : cases) {
        // All four are written in every round, so nothing of the former row stays behind, and all
        // before the load that reads them.
        SetGlobalVar("ch6ArmorFallen", c.armor);
        SetGlobalVar("ch6SntWhaterOn", c.water);
        SetGlobalVar("ch6VampireDead", c.dead);
        SetGlobalVar("ch6_vampire_puzzle_complete", c.puzzle);
        qhAdvCh6_VampireGuard* guard = Guard();
        ASSERT_NE(guard, nullptr);
        EXPECT_EQ(PanelName(guard->GetVampirePanel()), c.panel) << c.what;
        EXPECT_EQ(Shown("bg_Knight"), c.knight) << c.what;
        EXPECT_EQ(Shown("zone_armor"), c.knight) << c.what;
        EXPECT_EQ(Shown("bg_KnightBroken"), !c.knight) << c.what;
        EXPECT_EQ(Shown("bg_Hero"), c.hero) << c.what;
        EXPECT_EQ(Shown("zone_goto_BloodMG"), c.blood) << c.what;
        EXPECT_EQ(Shown("zone_goto_EntranceHall"), c.hall) << c.what;
        // The closed way is the exact opposite of the open hall: it shows in every state but the
        // last.
        EXPECT_EQ(Shown("bg_close"), !c.hall) << c.what;
        EXPECT_EQ(guard->IsInputBlocked(), c.blocked) << c.what;
        // More than 20 seconds tells the long block of the return from a short one.
        EXPECT_EQ(qhGameManager::Instance()->GetInputBlockTimer() > 20.0f, c.blocked) << c.what;
        // The node's tag holds its cursor: 2 while the vampire lives, 3 once he is dead and the
        // zone gives the key.
        EXPECT_EQ(Node("zone_goto_GuardCloseup")->GetTag(), c.cursor) << c.what;
        if (c.dead > 0) {
            // For a vampire already dead the panel is set to a fixed time, so his death isn't
            // played from its start on each visit.
            EXPECT_FLOAT_EQ(guard->GetVampirePanel()->GetTime(), qhAdvCh6_VampireGuard::kDeadPanelTime);
        }
        qhGameManager::Instance()->UnblockInput();
        PanelManager::Instance()->ReleaseAll();
        // The fixture's pointer is cleared along with the released panels, so no helper can use a
        // scene that is gone.
        scene = nullptr;
    }
}

TEST_F(Ch6Guard, VampireDrinksNowAndThenUntilTheStoneSendsHimAway)
{
    qhAdvCh6_VampireGuard* guard = Guard();
    ASSERT_NE(guard, nullptr);
    // The waiting time is chosen by the first Update, so it can't be read before this.
    guard->Update(0.05f);
    const float wait = guard->GetDrinkTimer();
    EXPECT_GE(wait, 8.0f);
    EXPECT_LE(wait, 13.0f);
    EXPECT_FALSE(guard->IsDrinking());
    // Runs a little past the chosen time, in steps of 0.05 seconds, so that rounding can't leave
    // it just short.
    for (float t = 0.0f; t < wait + 0.1f; t += 0.05f)
        guard->Update(0.05f);
    EXPECT_TRUE(guard->IsDrinking());
    // Drinking doesn't change the panel: waiting and drinking both belong to "Main_drink", and
    // only IsDrinking tells them apart.
    EXPECT_EQ(PanelName(guard->GetVampirePanel()), "Main_drink");

    // Without the stone the armour only gives its clue and a remark.
    EXPECT_TRUE(Click("zone_armor"));
    EXPECT_EQ(Clue(8), ClueActive);
    EXPECT_TRUE(Remarked("$ID_CH6_VampG_Armor"));
    // The stone while he drinks: he rises once the drink is over.
    Run(0.2f);
    EXPECT_TRUE(Click("zone_armor", Held("ch6stone")));
    // The story variable is set at once, although the vampire is still drinking. A player who
    // leaves now finds him already risen.
    EXPECT_EQ(GetGlobalVar("ch6ArmorFallen"), 1);
    EXPECT_EQ(Clue(8), ClueActiveDone);
    EXPECT_EQ(guard->GetHeldNode(), nullptr);
    // This Update must change nothing yet, as the drink hasn't ended.
    guard->Update(0.05f);
    EXPECT_EQ(PanelName(guard->GetVampirePanel()), "Main_drink");
    // The reference is taken while the panel is alive. It doesn't keep the panel, so it can show
    // later whether it was released.
    ref<PaneObject> drink(guard->GetVampirePanel());
    PanelEnds("Main_drink");
    // After the drink the change comes with the next Update, while the end of the rising below
    // changes the panel right in its callback.
    guard->Update(0.05f);
    EXPECT_EQ(PanelName(guard->GetVampirePanel()), "Main_levitation_to");
    ref<PaneObject> rising(guard->GetVampirePanel());
    PanelEnds("Main_levitation_to");
    EXPECT_EQ(PanelName(guard->GetVampirePanel()), "Main_levitation_wait");
    // One vampire on the screen: the panels he leaves are gone.
    EXPECT_FALSE(drink.IsValid());
    EXPECT_FALSE(rising.IsValid());
    // No drink again, however long the timer runs.
    for (int frame = 0; frame < 400; ++frame)
        guard->Update(0.05f);
    EXPECT_EQ(PanelName(guard->GetVampirePanel()), "Main_levitation_wait");
    EXPECT_FALSE(guard->IsDrinking());
}

TEST_F(Ch6Guard, HolyWaterEndsTheVampireAndHisKeyIsTakenOnce)
{
    // These two values put him in the "returning" state, so the load starts his last way without a
    // click.
    SetGlobalVar("ch6ArmorFallen", 1);
    SetGlobalVar("ch6SntWhaterOn", 1);
    qhAdvCh6_VampireGuard* guard = Guard();
    ASSERT_NE(guard, nullptr);
    EXPECT_TRUE(guard->IsInputBlocked());
    ref<PaneObject> back(guard->GetVampirePanel());
    // The end of the return brings the death panel at once, and the input must stay blocked across
    // the change.
    PanelEnds("Main_levitation_back");
    EXPECT_EQ(PanelName(guard->GetVampirePanel()), "Main_drink_dead");
    EXPECT_FALSE(back.IsValid());
    EXPECT_TRUE(guard->IsInputBlocked()); // still, while he burns
    PanelEnds("Main_drink_dead");
    // The death is stored only at the end of its animation. The block, the bound and the ways all
    // change in the same call.
    EXPECT_EQ(GetGlobalVar("ch6VampireDead"), 1);
    EXPECT_FALSE(guard->IsInputBlocked());
    EXPECT_LT(guard->GetDeathBound(), 0.0f); // no bound awaited any more
    EXPECT_LE(qhGameManager::Instance()->GetInputBlockTimer(), 0.0f);
    EXPECT_TRUE(Shown("zone_goto_BloodMG"));
    EXPECT_EQ(Node("zone_goto_GuardCloseup")->GetTag(), 3);

    // The zone that led to the close-up now hands over the key and then disappears, so the key
    // can't be taken twice.
    EXPECT_TRUE(Click("zone_goto_GuardCloseup"));
    EXPECT_EQ(GetSceneVar("m_key_finded"), 1);
    EXPECT_TRUE(Given("ch6key"));
    EXPECT_FALSE(Shown("zone_goto_GuardCloseup"));

    // The scene is torn down and built again, so the missing zone below can only come from the
    // stored "m_key_finded".
    PanelManager::Instance()->ReleaseAll();
    scene = nullptr;
    guard = Guard();
    EXPECT_FALSE(Shown("zone_goto_GuardCloseup"));
    PanelEnds("Main_drink_dead"); // the dead vampire's panel ends: nothing changes
    EXPECT_FALSE(guard->IsInputBlocked());
}

// The scene's own block is lifted at the end of "Main_drink_dead":
// without that end (a panel document without the function, an animation
// that never ends) the scene would stay shut for good.
// The game-wide block of 20.5 s bounds it: by then the vampire is dead.
TEST_F(Ch6Guard, MissingEndOfTheDeathIsBoundByTheGameWideBlock)
{
    // In the first round the return never ends, in the second it does but the death doesn't. One
    // bound has to cover both places where the chain can stop.
    for (bool returnEnds : {false, true}) {
        SetGlobalVar("ch6ArmorFallen", 1);
        SetGlobalVar("ch6SntWhaterOn", 1);
        // The first round ends with a dead vampire, so the value is put back or the second would
        // load into the "dead" state.
        SetGlobalVar("ch6VampireDead", -1);
        qhAdvCh6_VampireGuard* guard = Guard();
        ASSERT_NE(guard, nullptr);
        ASSERT_TRUE(guard->IsInputBlocked());
        EXPECT_FLOAT_EQ(guard->GetDeathBound(), qhAdvCh6_VampireGuard::kReturnBlockTime);
        if (returnEnds)
            PanelEnds("Main_levitation_back"); // "Main_drink_dead" then never ends
        // The time runs on from the first loop into the second: checked at about 20 seconds,
        // before the bound of 20.5, and again at about 21, after it.
        float t = 0.0f;
        for (; t < 20.0f; t += 0.05f) {
            // Both clocks have to move: Frame counts down the game-wide block and Update the
            // guard's own bound.
            Frame(0.05f);
            guard->Update(0.05f);
        }
        EXPECT_TRUE(guard->IsInputBlocked()) << returnEnds; // he may still burn
        EXPECT_LE(GetGlobalVar("ch6VampireDead"), 0) << returnEnds;
        for (; t < 21.0f; t += 0.05f) {
            Frame(0.05f);
            guard->Update(0.05f);
        }
        EXPECT_FALSE(guard->IsInputBlocked()) << returnEnds;
        EXPECT_LT(guard->GetDeathBound(), 0.0f) << returnEnds;
        EXPECT_LE(qhGameManager::Instance()->GetInputBlockTimer(), 0.0f) << returnEnds;
        EXPECT_EQ(GetGlobalVar("ch6VampireDead"), 1) << returnEnds;
        // In the round without an end of the return, the death panel has to take its place too, so
        // that the scene looks the same however it got here.
        EXPECT_EQ(PanelName(guard->GetVampirePanel()), "Main_drink_dead") << returnEnds;
        EXPECT_TRUE(Shown("zone_goto_BloodMG")) << returnEnds;
        EXPECT_EQ(Node("zone_goto_GuardCloseup")->GetTag(), 3) << returnEnds;
        // A late end changes nothing more; the key is there to take.
        PanelEnds("Main_drink_dead");
        EXPECT_FALSE(guard->IsInputBlocked()) << returnEnds;
        EXPECT_TRUE(Click("zone_goto_GuardCloseup")) << returnEnds;
        EXPECT_TRUE(Given("ch6key")) << returnEnds;
        // The key and its scene variable are put back, so that the second round can take it again.
        // The scene is selected first, since the variable belongs to it.
        qhInventory::Instance()->RemoveItemByName("ch6key");
        SelectScene("VampireGuard", 6);
        SetSceneVar("m_key_finded", -1);
        PanelManager::Instance()->ReleaseAll();
        scene = nullptr;
    }
}

// The variable has three steps: not set, no door opened yet; 0, the translation is due; 1, it is
// done and the note is shown.
TEST_F(Ch6Guard, OpenedCellDoorStartsTheTranslationOfTheNote)
{
    // The two values around the 0 must not start the dialogue. They differ only in whether the
    // note is seen.
    for (int translated : {-1, 1}) {
        SetGlobalVar("ch6_Blood_Translated", translated);
        qhAdvCh6_VampireGuard* guard = Guard();
        EXPECT_TRUE(guard->GetTutorials().empty()) << translated;
        EXPECT_EQ(Shown("bg_close list"), translated > 0);
    }
    SetGlobalVar("ch6_Blood_Translated", 0);
    qhAdvCh6_VampireGuard* guard = Guard();
    ASSERT_EQ(guard->GetTutorials().size(), 1u);
    EXPECT_EQ(guard->GetTutorials().front(), "dialog_ch6_1");
    EXPECT_FALSE(Shown("bg_close list"));
    // The end of the dialogue stores the 1 and shows the note in the same visit, without a new
    // load.
    guard->Activate(); // the dialogue ended
    EXPECT_EQ(GetGlobalVar("ch6_Blood_Translated"), 1);
    EXPECT_TRUE(Shown("bg_close list"));
    EXPECT_EQ(Switch(), ""); // the scene stays
}

TEST_F(Ch6Guard, CloseupGlassTakesTheHolyWaterOnlyWithTheVampireAway)
{
    const std::vector<std::string> nodes = {"bg_vamp", "bg_glass_ful", "bg_glass_empty", "zone_guard", "zone_glass"};
    auto* closeup = Open<qhAdvCh6_GuardCloseup>("GuardCloseup", nodes);
    ASSERT_NE(closeup, nullptr);
    EXPECT_TRUE(Shown("bg_vamp"));
    EXPECT_TRUE(Click("zone_guard"));
    EXPECT_TRUE(Remarked("$ID_CH6_VampG_Vamp"));
    // The glass clicked with an empty hand activates its clue, even while the vampire sits there.
    EXPECT_TRUE(Click("zone_glass"));
    EXPECT_EQ(Clue(7), ClueActive);
    Click("zone_glass", Held("ch6bottle_full"));
    EXPECT_TRUE(Remarked("$ID_CH6_VampG_Whater"));
    // The vampire is at his table, so the water is refused with a remark and the story doesn't
    // move.
    EXPECT_LE(GetGlobalVar("ch6SntWhaterOn"), 0);
    EXPECT_NE(closeup->GetHeldNode(), nullptr); // the bottle is not used

    // The fallen armour is what takes him away from the table, so the close-up has to be opened
    // anew to read it.
    SetGlobalVar("ch6ArmorFallen", 1);
    Open<qhAdvCh6_GuardCloseup>("GuardCloseup", nodes);
    EXPECT_FALSE(Shown("bg_vamp"));
    EXPECT_FALSE(Click("zone_guard")); // nobody there: the base's
    EXPECT_TRUE(Click("zone_glass", Held("ch6bottle_full")));
    // Two values are written: the global one brings the vampire back in the guard's scene, the
    // scene's own keeps the glass full here.
    EXPECT_EQ(GetGlobalVar("ch6SntWhaterOn"), 1);
    EXPECT_EQ(GetSceneVar("m_glas_full"), 1);
    EXPECT_EQ(Clue(7), ClueActiveDone);
    EXPECT_TRUE(Shown("bg_glass_ful"));

    Open<qhAdvCh6_GuardCloseup>("GuardCloseup", nodes);
    EXPECT_TRUE(Shown("bg_glass_ful"));
    EXPECT_FALSE(Shown("bg_glass_empty"));
}

// Builds the names from the same symbol table the scene uses, so the two can't drift apart. For
// letter 0 that is "letter_0", then its symbols such as "letter_0/1_B", then "zone_l0". The slash
// puts a symbol below its letter, where it is looked up later.
std::vector<std::string> BloodNodes()
{
    std::vector<std::string> nodes = {"bg_list", "zone_text"};
    for (int letter = 0; letter < qhAdvCh3_BloodMG::kLetters; ++letter) {
        const std::string control = "letter_" + std::to_string(letter);
        nodes.push_back(control);
        for (const char* symbol : kBloodLetterSymbols[letter])
            nodes.push_back(control + "/" + symbol);
        nodes.push_back("zone_l" + std::to_string(letter));
    }
    return nodes;
}

// Builds on the guard's fixture because the solved puzzle opens one of its panels and returns to
// the guard's scene.
struct Ch6Blood : Ch6Guard {
    qhAdvCh3_BloodMG* Letters() { return Open<qhAdvCh3_BloodMG>("BloodMG", BloodNodes()); }
    // The symbols of a letter that are shown, or fading out.
    std::vector<std::string> ShownSymbols(int letter) const
    {
        // Symbols come in the order of the table, not in the order of the clicks. Every symbol
        // node has to exist, since the result of FindNode is used without a check.
        std::vector<std::string> shown;
        TransformNode* control = Node(("letter_" + std::to_string(letter)).c_str());
        for (const char* symbol : kBloodLetterSymbols[letter])
            if (scene->FindNode(symbol, control)->IsVisible(false))
                shown.emplace_back(symbol);
        return shown;
    }
    // Writes the chosen symbols as an earlier visit would have left them, so it has to be called
    // before Letters. {2, 1} would set letters 0 and 1 and leave the others alone.
    static void Store(const std::vector<int>& symbols)
    {
        SelectScene("BloodMG", 6);
        for (std::size_t letter = 0; letter < symbols.size(); ++letter)
            SetSceneVar(("m_letter" + std::to_string(letter)).c_str(), symbols[letter]);
    }
};

TEST_F(Ch6Blood, LettersStayShutUntilTheNoteIsTranslated)
{
    Letters();
    EXPECT_FALSE(Shown("bg_list"));
    EXPECT_TRUE(Click("zone_text"));
    EXPECT_TRUE(Remarked("$ID_CH6_Blood_Text_click"));
    // Before the translation a letter answers with a message, and both its symbol and its stored
    // value stay at 0.
    EXPECT_TRUE(Click("zone_l2"));
    EXPECT_TRUE(Told("$ID_CH6_Blood_Before_Translate"));
    EXPECT_EQ(ShownSymbols(2), std::vector<std::string>{"1_E"});
    EXPECT_EQ(GetSceneVar("m_letter2"), 0);
}

TEST_F(Ch6Blood, EachClickShowsTheNextSymbolAndTheFourthTheFirstAgain)
{
    // Set before the load, which decides whether the letters can be turned.
    SetGlobalVar("ch6_Blood_Translated", 1);
    qhAdvCh3_BloodMG* letters = Letters();
    ASSERT_NE(letters, nullptr);
    EXPECT_TRUE(Shown("bg_list"));
    for (int click = 1; click <= 4; ++click) {
        EXPECT_TRUE(Click("zone_l1"));
        Run(0.6f);
        // Three symbols go round: clicks 1 to 4 give 1, 2, 0 and 1.
        const int symbol = click % 3;
        EXPECT_EQ(letters->GetSymbol(1), symbol);
        EXPECT_EQ(GetSceneVar("m_letter1"), symbol);
        // The new symbol fades in over the one it replaces.
        const std::vector<std::string> fading = {kBloodLetterSymbols[1][std::min(symbol, (symbol + 2) % 3)],
                                                 kBloodLetterSymbols[1][std::max(symbol, (symbol + 2) % 3)]};
        EXPECT_EQ(ShownSymbols(1), fading) << click;
    }
    // A click on letter 1 must not turn its neighbour.
    EXPECT_EQ(ShownSymbols(0), std::vector<std::string>{"1_B"});
    EXPECT_LE(GetGlobalVar("ch6_vampire_puzzle_complete"), 0);
}

TEST_F(Ch6Blood, StoredSymbolsComeBackOnTheNextVisit)
{
    // Each letter shows what was chosen last, not the first symbol nor none.
    Store({2, 1, 0, 2, 1});
    SetGlobalVar("ch6_Blood_Translated", 1);
    qhAdvCh3_BloodMG* letters = Letters();
    // The same values as stored, among them a 0, so a letter left on its first symbol is covered
    // as well. Exactly one symbol may show, as no fade runs after a load.
    const int expected[] = {2, 1, 0, 2, 1};
    for (int letter = 0; letter < qhAdvCh3_BloodMG::kLetters; ++letter) {
        EXPECT_EQ(letters->GetSymbol(letter), expected[letter]);
        EXPECT_EQ(ShownSymbols(letter), std::vector<std::string>{kBloodLetterSymbols[letter][expected[letter]]})
            << letter;
    }
}

TEST_F(Ch6Blood, TheWordOpensTheWayAndReturnsToTheGuard)
{
    // This is the right word as symbol numbers, one for each letter.
    Store({0, 2, 2, 1, 0});
    SetGlobalVar("ch6_Blood_Translated", 1);
    // The way back needs the guard's scene laid out before the puzzle ends, and here it ends
    // during the load.
    Lay("VampireGuard", kGuardNodes);
    Letters(); // all right on load: the puzzle ends at once
    EXPECT_EQ(GetGlobalVar("ch6_vampire_puzzle_complete"), 1);
    // The input stays blocked while the closing plays, so no click can turn a letter of the solved
    // word.
    EXPECT_GT(qhGameManager::Instance()->GetInputBlockTimer(), 2.0f);
    // The closing panel comes after a short delay, not with the solution itself.
    EXPECT_FALSE(IsOpen("Main_ch6_puzzle-base-mini-game"));
    Run(0.6f);
    EXPECT_TRUE(IsOpen("Main_ch6_puzzle-base-mini-game"));
    EXPECT_EQ(Switch(3.0f), "VampireGuard");
}

TEST_F(Ch6Blood, LastLetterClickSolvesThePuzzle)
{
    // The right word but for the last letter, which stands on 2. One click takes it on to (2 + 1)
    // % 3 = 0, and the word is complete.
    Store({0, 2, 2, 1, 2});
    SetGlobalVar("ch6_Blood_Translated", 1);
    Lay("VampireGuard", kGuardNodes);
    qhAdvCh3_BloodMG* letters = Letters();
    EXPECT_FALSE(letters->IsRight(4));
    EXPECT_LE(GetGlobalVar("ch6_vampire_puzzle_complete"), 0);
    EXPECT_TRUE(Click("zone_l4"));
    EXPECT_TRUE(letters->IsRight(4));
    // Stored by the click itself, before the closing is played, so leaving early can't lose the
    // solved puzzle.
    EXPECT_EQ(GetGlobalVar("ch6_vampire_puzzle_complete"), 1);
    EXPECT_EQ(Switch(3.5f), "VampireGuard");

    // Back at the guard the way on is open.
    SetGlobalVar("ch6VampireDead", 1);
    SetGlobalVar("ch6ArmorFallen", 1);
    Guard();
    EXPECT_TRUE(Shown("zone_goto_EntranceHall"));
    EXPECT_FALSE(Shown("zone_goto_BloodMG"));
    EXPECT_FALSE(Shown("bg_close"));
}

// The whole chain without setting a variable by hand: the prison door makes the translation due,
// the guard's dialogue completes it, and the letters then react.
TEST_F(Ch6Blood, PrisonKeyLeadsThroughTheTranslationToTheLetters)
{
    Letters();
    EXPECT_TRUE(Click("zone_l0")); // not yet
    EXPECT_EQ(GetSceneVar("m_letter0"), 0);

    auto* prison = Open<qhAdvCh6_Prison>("Prison", {"zone_camera", "bg_door2", "zone_goto_TableHO"});
    // Opening the door stores the 0 that the guard's load waits for. The prison's own dialogue
    // isn't needed for it.
    EXPECT_TRUE(Click("zone_camera", Held("ch6key")));
    EXPECT_EQ(prison->GetHeldNode(), nullptr);
    qhAdvCh6_VampireGuard* guard = Guard();
    ASSERT_EQ(guard->GetTutorials().size(), 1u);
    // Ends the guard's dialogue, which is the step that really unlocks the letters.
    guard->Activate();
    Guard(); // no second translation
    EXPECT_TRUE(scene->GetTutorials().empty());

    Letters();
    EXPECT_TRUE(Shown("bg_list"));
    EXPECT_TRUE(Click("zone_l0"));
    // The same click that left 0 at the start of the test now turns the letter on to symbol 1.
    EXPECT_EQ(GetSceneVar("m_letter0"), 1);
}

} // namespace
