/*
 * Checks what the minigames have in common: help, menu buttons, cursors, messages, skip timers,
 * saved tables, creation by name and shuffling. Most tests use a probe minigame that merely counts
 * calls, so they see the shared behaviour without a real puzzle. Menu actions reach a minigame
 * through the level stack, so it must be pushed first. What has to last between visits, such as
 * help already shown or recharge time left, is kept in the player's global variables.
 */
#include "MinigameWorld.h"

#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelControl.h"
#include "game/adventure/qhHint.h"
#include "game/flow/qhLevelStack.h"
#include "game/minigames/qhLamps.h"
#include "game/minigames/qhLockBox.h"
#include "game/minigames/qhMinigame.h"
#include "game/minigames/qhPaperCracked.h"
#include "game/minigames/qhPuzzleCircle.h"

#include <memory>

namespace {

struct ProbeGame : qhMinigame {
    int wins = 0;
    int helps = 0;
    void Win(int) override { ++wins; }
    void ShowHelp() override { ++helps; }
};

using MinigameBase = MinigameWorld;

TEST_F(MinigameBase, HelpShowsOncePerPlayerAndTheMenuButtonsDispatch)
{
    auto game = std::make_unique<ProbeGame>();
    game->ShowHelpOnce("mg_probe");
    // The first call stores 1 under the given key, and that value keeps the second call from
    // showing the help again.
    game->ShowHelpOnce("mg_probe");
    EXPECT_EQ(game->helps, 1);
    EXPECT_EQ(GetGlobalVar("mg_probe"), 1);

    // The menu reaches the top level only when it is a minigame.
    PanelControlButton control;
    control.SetName("Button_skip");
    // The probe is not on the level stack yet, so the skip button has nothing to win.
    OnMinigameMenuAction(&control);
    EXPECT_EQ(game->wins, 0);
    qhLevelStack::Instance()->PushLevel(game.get());
    for (const char* name : {"Button_skip", "Instr", "Other"}) {
        control.SetName(name);
        OnMinigameMenuAction(&control);
    }
    EXPECT_EQ(game->wins, 1);
    // One showing came from ShowHelpOnce and one from "Instr", which shows the help even though
    // the key is already set. "Other" adds to neither count.
    EXPECT_EQ(game->helps, 2);
}

TEST_F(MinigameBase, PointerOverTheMenuModelsAsksForTheirCursors)
{
    auto game = std::make_unique<ProbeGame>();
    Box(root, "mini_back", 50, 50, 100, 100);
    Box(root, "mini_btns", 250, 50, 100, 100);
    game->BindMenuModels(root);
    qhGameManager* manager = qhGameManager::Instance();
    std::vector<std::pair<int, int>> seen; // (hover state, cursor request)
    for (float x : {50.0f, 250.0f, 250.0f, 500.0f}) {
        // The value -5 marks the request as untouched. On the third step the pointer stays over
        // mini_btns, the hover state remains 2 and the -5 survives; a request on every Update
        // would overwrite it.
        manager->SetCursor(-5);
        MoveTo(x, 50);
        ASSERT_TRUE(game->Update(0.01f));
        seen.emplace_back(game->GetHoverState(), manager->GetCursorRequest());
    }
    // Unchanged states ask for nothing.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 10}, {2, 0}, {2, -5}, {0, 0}}));
}

// A button of the minigame's panel that counts its clicks.
struct CountingButton : PanelControlButton {
    // Held by value so that the descriptor m_desc points to lives in the button and needs no
    // separate owner.
    BUTTON_DESCRIPTOR desc;
    int clicks = 0;
    CountingButton()
    {
        m_desc = &desc;
        desc.silence = true;
        SetRect({0.0f, 0.0f}, {100.0f, 40.0f});
    }
    bool Activate() override
    {
        // Counted before the base class runs, so the click is recorded whatever the base returns,
        // and normal activation still follows.
        ++clicks;
        return PanelControlButton::Activate();
    }
};

// A click closes an open message and still clicks the button of the
// minigame's panel under it; a click on the box itself is the box's alone.
TEST_F(MinigameBase, AClickWhileTheMessageIsUpClosesItAndReachesAButtonBesideTheBox)
{
    AddPanel("ProbeGame");
    AddPanel("AdvTutorial");
    struct Case {
        float y;
        int clicks;
    };
    for (const Case c : {Case{20.0f, 1}, Case{220.0f, 0}}) {
        SCOPED_TRACE(c.y);
        auto game = std::make_unique<ProbeGame>();
        qhLevelStack::Instance()->PushLevel(game.get());
        PaneObject* panel = PanelManager::Instance()->AddPanel("ProbeGame", nullptr);
        ASSERT_NE(panel, nullptr);
        auto* button = new CountingButton();
        button->AttachTo(panel, false);
        // The button is 40 high, so moving it up by 20 centres it on the pointer: for y = 220 it
        // spans 200 to 240. It is thus under the pointer in both cases, and only the box decides
        // whether the click arrives.
        button->SetPosition({0.0f, c.y - 20.0f});
        PaneObject* box = PanelManager::Instance()->AddPanel("AdvTutorial", nullptr);
        ASSERT_NE(box, nullptr);
        Node(box, "Text");
        Box(box, "Back", 200, 220, 400, 100);
        game->ShowMessage("$ID_MG_PROBE");
        game->ClearMessageFlag();

        // Panels first, then the top level, as the frame runs them.
        auto frame = [&](bool held) {
            // Sends a press or release only when the button state changes. EndFrame comes last so
            // that the panels and the game see the same input within one frame.
            Pointer()->OnMove({50.0f, c.y});
            if (held)
                Pointer()->OnButtonDown(0);
            else if (Pointer()->IsDown(0))
                Pointer()->OnButtonUp(0);
            PanelManager::Instance()->Update();
            game->Update(0.01f);
            Pointer()->EndFrame();
        };
        frame(false);
        frame(true);
        // The message must be gone after the press alone; the button's clicks are compared after
        // the release.
        EXPECT_EQ(game->GetCurrentMessage(), "");
        frame(false);
        EXPECT_EQ(button->clicks, c.clicks);
        panel->Release();
        // The stack was given a plain pointer, and the game is destroyed at the end of this pass,
        // so it has to be taken off first.
        qhLevelStack::Instance()->RemoveLevel(game.get());
    }
}

TEST_F(MinigameBase, EachMinigameKeepsItsOwnSkipRecharge)
{
    // A "MinigameMenu" with a 20 s skip timer, opened for one minigame.
    auto openMenu = [&] {
        auto* pane = new PaneObject();
        pane->SetName("MinigameMenu");
        SceneRoot()->AddChild(pane);
        // The tag holds the recharge time in milliseconds: 20000 reads back as 20 s.
        Node(pane, "light", 20000);
        qhHintSkipTimer::Setup(new qhHintSkipTimer("mg_skip"), pane);
        return pane;
    };
    auto visit = [&](const char* suffix, float played) {
        // The menu must be open before the restart, since the timer belongs to it. The remaining
        // time is read before Tick, so visit returns what the player finds on arrival.
        PaneObject* pane = openMenu();
        ProbeGame game;
        game.RestartHintSkipTimer(suffix);
        qhHintSkipTimer* timer = FindHintSkipTimer();
        EXPECT_NE(timer, nullptr);
        const float remaining = timer ? timer->GetRemaining() : 0.0f;
        if (timer)
            timer->Tick(played);
        delete pane;
        return remaining;
    };
    EXPECT_FLOAT_EQ(visit("_lb", 5.0f), 20.0f);
    EXPECT_FLOAT_EQ(visit("_pc", 1.0f), 20.0f);
    // The first "_lb" visit left 20 - 5 = 15 s, untouched by the "_pc" visit between. Playing 20 s
    // now runs it out and stores -1, so the next "_lb" visit starts from the full 20 s, while
    // "_pc" keeps 20 - 1 = 19 s.
    EXPECT_FLOAT_EQ(visit("_lb", 20.0f), 15.0f);
    EXPECT_EQ(GetGlobalVar("mg_skip_lb"), -1); // ran out
    EXPECT_FLOAT_EQ(visit("_lb", 0.0f), 20.0f);
    EXPECT_EQ(GetGlobalVar("mg_skip_pc"), 19000);
    // Only the minigames' own keys are stored.
    EXPECT_EQ(GetPlayerData()->GetGlobals().count("mg_skip"), 0u);
}

TEST_F(MinigameBase, TablesBelongToThePlayerFileAndANewGameEmptiesThem)
{
    for (GameBlock b : {GameBlock::LockBox, GameBlock::PaperCracked, GameBlock::PuzzleCircle, GameBlock::Lamps})
        EXPECT_NE(GetGameDataBlock(b), nullptr);
    GetLockBoxState().push_back({"s1", "", 2, true});
    GetPaperCrackedState().push_back({"pp_1", 4, 0, 0, false, 0xFFFFFFFF, ""});
    GetPuzzleCircleState().push_back({"pc_1", 0, 0xFFFFFFFF, 1});
    GetLampsState().valid = true;
    // Nothing clears the four tables directly; resetting the player data alone has to empty them.
    GetPlayerData()->Reset();
    EXPECT_TRUE(GetLockBoxState().empty());
    EXPECT_TRUE(GetPaperCrackedState().empty());
    EXPECT_TRUE(GetPuzzleCircleState().empty());
    EXPECT_FALSE(GetLampsState().valid);
}

TEST_F(MinigameBase, FactoryKnowsTheExactNames)
{
    std::unique_ptr<qhLevel> lamps(CreateMinigameByName("Lamps"));
    EXPECT_NE(dynamic_cast<qhLamps*>(lamps.get()), nullptr);
    std::unique_ptr<qhLevel> box(CreateMinigameByName("LockBox"));
    EXPECT_NE(dynamic_cast<qhLockBox*>(box.get()), nullptr);
    // The name is case-sensitive, and an unknown or null name gives a null pointer, so callers
    // must check the result.
    EXPECT_EQ(CreateMinigameByName("lockbox"), nullptr);
    EXPECT_EQ(CreateMinigameByName(nullptr), nullptr);
}

TEST(MinigameShuffle, AFixedSeedGivesAFixedPermutation)
{
    std::vector<int> a{0, 1, 2, 3, 4, 5, 6, 7}, b = a;
    // Two default-constructed generators start from the same state, so equal input must come out
    // in equal order.
    math::random first, second;
    ShuffleMinigame(a, first);
    ShuffleMinigame(b, second);
    EXPECT_EQ(a, b);
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    // Sorting brings back 0 to 7 only if the shuffle lost and repeated nothing; the next check
    // makes sure that it moved something at all.
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_NE(a, sorted);
}

} // namespace
