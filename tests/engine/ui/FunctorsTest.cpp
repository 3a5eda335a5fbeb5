/*
 * Runs button actions by id and checks what they do: signals sent, panels opened or closed, and
 * buttons freed halfway through their own action list. Panels are described in code, registered
 * with the panel manager and opened by name; activating a panel's button then runs its actions in
 * order. Signals are recorded as letters in one string, so a comparison covers both their order
 * and their number.
 */
#include "tests/support/PanelWorld.h"

#include "engine/app/Application.h"
#include "engine/render/Gfx.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelControl.h"
#include "engine/ui/Tutorial.h"

namespace {

// Constructing one is enough to make it the application that the exit action reaches; it counts
// the call.
struct ExitApp : Application {
    int exits = 0;
    void OnExit() override { ++exits; }
};

// Upper case stands for on and lower case for off; a tutorial event adds "t" and its number. The
// slots are connected to this, so the object has to stay at its address.
struct Recorder {
    std::string text;
    SignalSlot dim, tutorial, pause;
    Recorder()
    {
        dim.Connect<&Recorder::Dim>(GetSignal(SignalScreenDim), this);
        tutorial.Connect<&Recorder::Tutorial>(GetSignal(SignalTutorialEvent), this);
        pause.Connect<&Recorder::Pause>(GetSignal(SignalPauseChanged), this);
    }
    void Dim(bool on) { text += on ? "D" : "d"; }
    void Tutorial(int event) { text += "t" + std::to_string(event); }
    void Pause(bool on) { text += on ? "P" : "p"; }
};

struct Actions : PanelWorld {
    Functors* functors = nullptr;
    void SetUp() override
    {
        PanelWorld::SetUp();
        functors = Functors::Instance();
        // The pause state is global, so each test starts by resetting it.
        ResetGlobalPause();
    }
    // Describes a panel with a single button, which becomes the first child that ButtonOf looks
    // for.
    std::unique_ptr<PanelDesc> Panel(const char* name, std::vector<BUTTON_DESCRIPTOR::Action> actions)
    {
        auto desc = std::make_unique<PanelDesc>();
        desc->name = name;
        auto button = std::make_unique<BUTTON_DESCRIPTOR>();
        button->type = ControlButton;
        button->name = "btn";
        button->hasName = true;
        button->actions = std::move(actions);
        desc->firstControl = std::move(button);
        return desc;
    }
    static PanelControlButton* ButtonOf(PaneObject* pane)
    {
        return pane ? dynamic_cast<PanelControlButton*>(pane->GetFirstChild()) : nullptr;
    }
};

TEST_F(Actions, BuiltInIdsAndDuplicates)
{
    // The names stand in id order, so the loop index is the expected id; a new built-in action
    // needs its name at the same place here.
    const char* names[] = {"close",   "addpanel", "newpanel", "pause",      "resume",    "forceresume",
                           "fadein",  "fadeout",  "exit",     "fullscreen", "tut_close", "tut_click"};
    for (int id = 0; id < Functors::BuiltInCount; ++id) {
        EXPECT_EQ(functors->GetActionFuncID(names[id]), id);
        EXPECT_STREQ(functors->GetActionName(id), names[id]);
    }
    EXPECT_EQ(functors->GetActionFuncID("Close"), -1); // exact case
    EXPECT_EQ(functors->GetActionName(-1), nullptr);
    functors->AddActionFunc("close", nullptr); // refused: the first stays
    EXPECT_EQ(functors->GetActionFuncID("close"), 0);
    EXPECT_EQ(functors->GetPanelCreateFuncID(nullptr), -1);
    EXPECT_EQ(functors->CreateMorphClass("nosuchclass", nullptr), nullptr);
}

TEST_F(Actions, SignalFreeActions)
{
    Recorder recorder;
    // The rows run in order on one global pause state. Both resume actions say dim off before
    // pause off, while "pause" leaves the dim alone. An empty text means that none of the three
    // signals was sent.
    const struct {
        const char* action;
        const char* said;
    } cases[] = {{"resume", "dp"},  {"pause", "P"},    {"forceresume", "dp"}, {"pause", "P"},
                 {"fadein", "D"},  {"fadeout", "d"},  {"tut_click", "t1"}, {"close", ""},
                 {"tut_close", ""}, {"fullscreen", ""}};
    PanelControl loose; // a control without pane: "close" and "tut_close" do nothing
    for (const auto& c : cases) {
        recorder.text.clear();
        functors->RunAction(functors->GetActionFuncID(c.action), &loose);
        EXPECT_EQ(recorder.text, c.said) << c.action;
    }
    ExitApp app;
    functors->RunAction(Functors::ActionExit, nullptr);
    EXPECT_EQ(app.exits, 1);

    PanelControlCheckBox box;
    Gfx::Instance()->SetFullscreen(true);
    functors->RunAction(Functors::ActionFullscreen, &box);
    EXPECT_TRUE(box.IsChecked());
    EXPECT_TRUE(Gfx::Instance()->IsWindowed()); // called with the state it had
}

TEST_F(Actions, PauseThenNewPanelOpensItAlone)
{
    PanelManager* manager = PanelManager::Instance();
    manager->AddDescriptor(Panel("Game", {{Functors::ActionPause, "", false}, {Functors::ActionNewPanel, "Menu", true}}));
    manager->AddDescriptor(Panel("Menu", {}));
    PaneObject* game = manager->AddPanel("Game", nullptr);
    // Held by reference because the button is freed during its own Activate.
    ref<PanelControlButton> button(ButtonOf(game));
    ASSERT_TRUE(button.IsValid());
    SetGlobalPause(false);
    EXPECT_FALSE(button->Activate()); // the new panel released the button's panel
    EXPECT_TRUE(IsGlobalPaused());
    EXPECT_EQ(manager->FindPanels("*").size(), 1u);
    EXPECT_NE(manager->FindPanel("Menu"), nullptr);
}

TEST_F(Actions, CloseIsNotRunOnAButtonThatAnEarlierActionFreed)
{
    // "newpanel" then "close" (the loader's order): the panel that holds the
    // button dies in the first action; the loop must stop there.
    PanelManager* manager = PanelManager::Instance();
    manager->AddDescriptor(Panel("Game", {{Functors::ActionNewPanel, "Menu", true}, {Functors::ActionClose, "", false}}));
    manager->AddDescriptor(Panel("Menu", {}));
    PaneObject* game = manager->AddPanel("Game", nullptr);
    // This raw pointer is dead once Activate returns, so only the new panel is looked at
    // afterwards.
    PanelControlButton* button = ButtonOf(game);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->Activate());
    PaneObject* menu = manager->FindPanel("Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->IsClosing());
}

TEST_F(Actions, AddPanelOpensTheNamedPanelAndCloseClosesItsOwn)
{
    PanelManager* manager = PanelManager::Instance();
    manager->AddDescriptor(Panel("Menu", {{Functors::ActionAddPanel, "Options", true}}));
    manager->AddDescriptor(Panel("Options", {{Functors::ActionClose, "", false}}));
    PaneObject* menu = manager->AddPanel("Menu", nullptr);
    // "addpanel" leaves the button's own panel open, so the button survives and Activate returns
    // true.
    EXPECT_TRUE(ButtonOf(menu)->Activate());
    EXPECT_TRUE(ButtonOf(menu)->HasOpenedPanel());
    ref<PaneObject> options(manager->FindPanel("Options"));
    ASSERT_TRUE(options.IsValid());
    ButtonOf(options.Get())->Activate();
    EXPECT_FALSE(options.IsValid()); // no FadeOut entry: released at once
    EXPECT_EQ(manager->FindPanel("Menu"), menu);
}

} // namespace
