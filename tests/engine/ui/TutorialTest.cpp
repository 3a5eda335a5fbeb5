#include "tests/support/PanelWorld.h"

#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelControl.h"
#include "engine/ui/Tutorial.h"

namespace {

// Records the steps shown and the controls switched, without a hint panel.
struct ScriptTutorial : Tutorial {
    std::string log;
    PanelControl text;
    int EventIndex(const char* name) override
    {
        const char* names[] = {"BEGIN", "CLICK", "ANIM"};
        for (int i = 0; i < 3; ++i)
            if (std::string(name) == names[i])
                return i;
        return 0;
    }
    int EventCount() const override { return 3; }
    PanelControl* GetTextNode(int) override { return &text; }
    void ShowOk(bool v) override { log += v ? "O" : ""; }
    void Finish() override { log += "F"; }
};

TutorialStateSource State(const char* val, const char* plus, const char* minus, const char* text)
{
    TutorialStateSource s;
    s.val = val;
    s.plus = plus;
    s.minus = minus;
    s.state.textKey = text;
    return s;
}

using Tutorials = PanelWorld;

TEST_F(Tutorials, PlusMinusAndEnd)
{
    ScriptTutorial t;
    t.Build("$ID_T_", {State("0", "CLICK", "", "a"), State("1", "CLICK", "", "b"), State("2", "CLICK", "ANIM", "c")});
    ASSERT_EQ(t.GetStateCount(), 3);
    const struct {
        int event;
        int state;
        const char* text; // the text control after the event
        const char* log;
    } cases[] = {
        {1, 1, "$ID_T_a", ""},   // CLICK in state 0: step 0, on to state 1
        {2, 1, "$ID_T_a", ""},   // no ANIM transition from state 1
        {1, 2, "$ID_T_b", ""},   // step 1, on to state 2
        {2, 1, "$ID_T_a", ""},   // minus: back to state 1 showing step 0
        {1, 2, "$ID_T_b", ""},
        {1, -1, "$ID_T_c", "F"}, // the highest state's plus ends after its step
        {1, -1, "$ID_T_c", ""},  // ended: further events do nothing
    };
    for (const auto& c : cases) {
        t.log.clear();
        t.OnEvent(c.event);
        EXPECT_EQ(t.GetCurrentState(), c.state) << c.event;
        EXPECT_STREQ(t.text.GetText(), c.text) << c.event;
        EXPECT_EQ(t.log, c.log) << c.event;
    }
}

TEST_F(Tutorials, DegenerateTutorialsAreNoOps)
{
    ScriptTutorial empty;
    empty.Build("", {});
    empty.OnEvent(1); // no states, no table
    empty.ShowStep(0);
    EXPECT_EQ(empty.GetTransition(0, 1), nullptr);

    ScriptTutorial t;
    t.Build("", {State("0", "CLICK", "", "a")});
    EXPECT_EQ(t.GetTransition(0, 7), nullptr); // an event past the row
    t.OnEvent(7);
    EXPECT_EQ(t.GetCurrentState(), 0);
    t.ShowStep(5); // past the steps
    EXPECT_EQ(t.text.GetText(), nullptr);

    ScriptTutorial first;
    first.Build("", {State("0", "CLICK", "ANIM", "a")});
    first.OnEvent(2); // "minus" at the first state: step -2, nothing happens
    EXPECT_EQ(first.GetCurrentState(), 0);
    EXPECT_EQ(first.text.GetText(), nullptr);

    ScriptTutorial unknown;
    unknown.Build("", {State("-3", "NOPE", "", "x")}); // negative val counts as 0, unknown event as BEGIN
    EXPECT_EQ(unknown.GetTransition(0, 0)->step, 0);
}

TEST_F(Tutorials, HintPanelMissingOrWithoutTextControl)
{
    TutorialManager::Destroy();
    TutorialManager* manager = TutorialManager::Instance();
    Tutorial* missing = manager->Create("nopanel");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(manager->Create("nopanel"), nullptr); // taken
    missing->SetPanelName("NoSuchPanel");
    missing->Build("", {State("0", "CLICK", "", "a")});
    EXPECT_TRUE(manager->ActivateAndNotify("nopanel")); // no panel: the step is skipped
    EXPECT_EQ(missing->GetCurrentState(), -1); // the end was still reached
    EXPECT_FALSE(manager->Activate("unknown"));

    auto bare = std::make_unique<PanelDesc>();
    bare->name = "Bare";
    PanelManager::Instance()->AddDescriptor(std::move(bare));
    Tutorial* textless = manager->Create("textless");
    textless->SetPanelName("Bare");
    textless->SetEntries(-1, -1);
    textless->Build("", {State("0", "CLICK", "", "a")});
    EXPECT_TRUE(manager->ActivateAndNotify("textless"));
    ref<PaneObject> hint(PanelManager::Instance()->FindPanel("Bare"));
    ASSERT_TRUE(hint.IsValid()); // opened, though it has no "text_*" control
    EXPECT_EQ(hint->GetCustomData(), dynamic_cast<CustomData*>(textless));
    textless->Deactivate(); // closing entry -1: released at once
    EXPECT_FALSE(hint.IsValid());
    EXPECT_FALSE(textless->IsActive());
    TutorialManager::Destroy();
}

} // namespace

namespace {

TEST_F(Tutorials, DocumentBuildsTheTable)
{
    TutorialManager::Destroy();
    ASSERT_TRUE(LoadXml("tutorial_doc.xml", R"(<Tutorials>
      <Tutorial name="intro" prefix="$ID_T_" panel="Hint">
        <State val="0" plus="CLICK" text="one" click="true"><Object name="arrow" rot="90"/><Object/>
          <Rect xmin="10" ymin="20" xmax="110" ymax="70" sort="3"/><Rect xmax="5" ymax="5"/></State>
        <State val="1" plus="ANIM" minus="CLICK" text="two" ok="true"/>
      </Tutorial>
      <Tutorial name="intro" panel="Other"/>
    </Tutorials>)"));
    Tutorial* t = TutorialManager::Instance()->Find("intro");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetPanelName(), "Hint"); // the second "intro" was refused
    EXPECT_EQ(t->GetOpeningEntry(), 0);   // absent "animin" and "animout" give 0
    EXPECT_EQ(t->GetClosingEntry(), 0);
    ASSERT_EQ(t->GetSteps().size(), 2u);
    EXPECT_EQ(t->GetSteps()[0].textKey, "$ID_T_one");
    ASSERT_EQ(t->GetSteps()[0].objects.size(), 1u); // the nameless object is left out
    EXPECT_FLOAT_EQ(t->GetSteps()[0].objects[0].rotation, 1.5707964f);
    const std::vector<math::rect>& rects = t->GetSteps()[0].mouseRects;
    ASSERT_EQ(rects.size(), 2u);
    auto corners = [](const math::rect& r) { return std::vector<float>{r.min.x, r.min.y, r.max.x, r.max.y}; };
    EXPECT_EQ(corners(rects[0]), (std::vector<float>{10, 20, 110, 70}));
    EXPECT_EQ(corners(rects[1]), (std::vector<float>{0, 0, 5, 5}));
    EXPECT_TRUE(t->GetSteps()[1].mouseRects.empty());
    const Tutorial::Transition* plus = t->GetTransition(1, 2);
    ASSERT_NE(plus, nullptr);
    EXPECT_EQ(plus->next, -2); // no state "2": the end
    EXPECT_EQ(t->GetTransition(1, 1)->next, 0);
    EXPECT_EQ(t->GetTransition(1, 1)->step, -1);
    TutorialManager::Destroy();
}

} // namespace
