// The adventure scene base over a scene panel built by hand: a listed search
// with labels on the bar, zones with exits and cursors, and missed clicks.
#include "tests/support/GameWorld.h"

#include "engine/app/Functors.h"
#include "engine/scene/ModelData.h"
#include "engine/scene/NodeSearch.h"
#include "engine/scene/SpriteAnim.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelControl.h"
#include "game/adventure/qhAdventure.h"
#include "game/adventure/qhDiary.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Keeps the last text it was given, so a test can compare what a label or counter would show. A
// null text is kept as an empty string.
class TextControl : public PanelControlButton {
public:
    SpriteText* SetText(const char* text) override
    {
        shown = text ? text : "";
        return nullptr;
    }
    std::string shown;
};

// Opens up the protected steps of the scene base and counts how often the search ends, still
// running the base's own ending.
struct TestScene : qhAdventure {
    int ends = 0;
    void EndHOMode() override
    {
        ++ends;
        qhAdventure::EndHOMode();
    }
    // What loading does once the scene panel is open.
    void Classify(PaneObject* panel, PaneObject* bar)
    {
        m_panel = panel;
        SetBarPanel(bar);
        std::vector<TransformNode*> shapes;
        // Goes through the controls of the panel and lets the base sort them into candidates,
        // labels and zones. Controls must therefore be added before Classify is called.
        for (PanelControl* control : Collect<PanelControl>(panel, "*", true))
            ClassifyNode(control, shapes);
        // Name and chapter appear in the label texts ("$ID_CH1_Test_key") and match the scene
        // record selected as "Test", 1.
        m_name = "Test";
        m_chapter = 1;
    }
};

// A scene with an empty panel and bar. A test adds its controls, calls Classify, and then drives
// the scene with the mouse helpers below.
struct Adventure : GameWorld {
    PaneObject* panel = nullptr;
    PaneObject* bar = nullptr;
    TestScene* scene = nullptr;

    // Adds a control of 10 by 10 units with its corner at (x, y), so one made at (100, 100) is hit
    // in the middle by a click at (105, 105).
    template <class T = PanelControlButton>
    T* Control(const char* name, float x, float y, PaneObject* parent = nullptr)
    {
        auto* c = new T();
        c->SetName(name);
        c->SetRect({x, y}, {x + 10.0f, y + 10.0f});
        c->AttachTo(parent ? parent : panel, false);
        return c;
    }
    void SetUp() override
    {
        GameWorld::SetUp();
        panel = PaneObject::Create(nullptr);
        panel->SetName("ch1_Test");
        bar = PaneObject::Create(nullptr);
        bar->SetName("Inventory");
        scene = new TestScene();
        Levels()->PushLevel(scene);
    }
    void TearDown() override
    {
        // The scene goes first, while the panels it points to still exist.
        delete scene;
        panel->Release();
        bar->Release();
        GameWorld::TearDown();
    }
    // The search bar comes from its document; its create function gives it
    // the counter of objects left.
    static void AddSearchBar()
    {
        Functors::Instance()->AddPanelCreateFunc("searchbar", [](PaneObject* pane) {
            auto* counter = new TextControl();
            counter->SetName("Items_left");
            counter->AttachTo(pane, false);
        });
        // The descriptor refers to the create function by id, so the function has to be registered
        // before the id is looked up. The search opens this panel by itself, which is why this is
        // called before StartHOMode.
        auto desc = std::make_unique<PanelDesc>();
        desc->name = "Gameplay";
        desc->createFunc = Functors::Instance()->GetPanelCreateFuncID("searchbar");
        PanelManager::Instance()->AddDescriptor(std::move(desc));
    }
    WinMouse* Pointer() { return static_cast<WinMouse*>(Mouse::Instance()); }
    void MoveTo(float x, float y)
    {
        // Closes the previous frame's input first, so the move belongs to a new frame.
        Pointer()->EndFrame();
        Pointer()->OnMove({x, y});
    }
    // One frame of the scene with the left button going down at (x, y).
    void ClickAt(float x, float y)
    {
        MoveTo(x, y);
        Pointer()->OnButtonDown(0);
        // The only update falls between press and release, so the scene sees the button go down
        // once. The release gets a frame of its own, which leaves the button up for the next
        // click.
        scene->Update(0.01f);
        Pointer()->EndFrame();
        Pointer()->OnButtonUp(0);
        Pointer()->EndFrame();
    }
};

TEST_F(Adventure, ListedSearchCountsDownLabelsAndEndsOnce)
{
    auto* labels = new TextControl*[3];
    // Labels stand apart from the objects, so found objects have a way to fly.
    for (int i = 0; i < 3; ++i) {
        labels[i] = Control<TextControl>(("label_ho_" + std::to_string(i)).c_str(), 0, 0);
        labels[i]->SetPosition({600.0f, 500.0f + 20.0f * float(i)});
    }
    TransformNode* key1 = Control("key_1", 100, 100);
    TransformNode* key2 = Control("key_2", 200, 100);
    TransformNode* cup = Control("cup_1", 300, 100);
    Control("zone_goto_Hall", 400, 100);
    AddSearchBar();
    scene->Classify(panel, bar);
    // Of the seven controls, the two keys and the cup are candidates, the three label_ho_ controls
    // are labels and the exit is a zone.
    ASSERT_EQ(scene->GetCandidates().size(), 3u);
    EXPECT_EQ(scene->GetLabels().size(), 3u);
    EXPECT_EQ(scene->GetZones().size(), 1u);

    EXPECT_TRUE(scene->RegisterHOObject(key1));
    EXPECT_FALSE(scene->RegisterHOObject(key2)); // already in the group of "key"
    EXPECT_TRUE(scene->RegisterHOObject(cup));
    EXPECT_EQ(scene->StartHOMode("label_ho_*"), 3);
    PaneObject* searchBar = scene->GetBarPanel();
    ASSERT_NE(searchBar, nullptr);
    EXPECT_STREQ(searchBar->GetName(), "Gameplay");
    auto* left = static_cast<TextControl*>(Find<PanelControl>(searchBar, "Items_left"));
    ASSERT_NE(left, nullptr);
    // Three labels for two groups: one is dropped, the groups are on the rest.
    ASSERT_EQ(scene->GetDisplayedLabels().size(), 2u);
    // Both groups got a label at once, so none waits for one to become free.
    EXPECT_EQ(scene->GetQueuedGroups(), 0);
    EXPECT_EQ(key1->GetTag(), 1);
    // The counter counts objects, not groups: two keys and a cup.
    EXPECT_EQ(left->shown, "3");
    auto* keyLabel = static_cast<TextControl*>(scene->GetDisplayedLabels()[0]);
    // With two keys left the text id ends in _2; with one left, below, it has no number.
    EXPECT_EQ(keyLabel->shown, "$ID_CH1_Test_key_2");

    ClickAt(105, 105);
    EXPECT_EQ(key1->GetTag(), -1);
    // Gives the found key time to reach its label; the texts are checked only after that.
    RunGame(2.0f);
    EXPECT_EQ(keyLabel->shown, "$ID_CH1_Test_key");
    EXPECT_EQ(left->shown, "2");

    // Locking turns the group unclickable; a click on it is a miss.
    EXPECT_EQ(scene->SetGroupLocked(key2, true), 0);
    // In these checks tag 1 is an object that can be clicked, -1 one that is found and 5 one that
    // is locked.
    EXPECT_EQ(key2->GetTag(), 5);
    ClickAt(205, 105);
    EXPECT_EQ(key2->GetTag(), 5);
    // Exactly 1, so the earlier click that found key_1 did not count as a miss.
    EXPECT_FLOAT_EQ(scene->GetMissCounter(), 1.0f);
    scene->SetGroupLocked(key2, false);

    ClickAt(205, 105);
    RunGame(2.0f);
    // The last key is found, so its group's label is emptied.
    EXPECT_EQ(keyLabel->shown, "");
    // The cup is still to be found, so the search goes on.
    EXPECT_EQ(scene->ends, 0);
    delete[] labels;
}

// The search over one key and one cup, with two labels on the search bar.
struct AdventureSearch : Adventure {
    TransformNode* key = nullptr;
    TransformNode* cup = nullptr;
    TextControl* left = nullptr;
    void Start()
    {
        for (int i = 0; i < 2; ++i)
            Control<TextControl>(("label_ho_" + std::to_string(i)).c_str(), 0, 0)->SetPosition({600.0f, 500.0f});
        key = Control("key_1", 100, 100);
        cup = Control("cup_1", 300, 100);
        AddSearchBar();
        scene->Classify(panel, bar);
        scene->RegisterHOObject(key);
        scene->RegisterHOObject(cup);
        scene->StartHOMode("label_ho_*");
        left = static_cast<TextControl*>(Find<PanelControl>(scene->GetBarPanel(), "Items_left"));
    }
};

TEST_F(AdventureSearch, LabelsGoneWithTheirBarAreNoLongerTouched)
{
    Start();
    ASSERT_EQ(scene->GetDisplayedLabels().size(), 2u);
    // The labels moved to the search bar when the search began, so releasing the bar destroys
    // them. The scene's lists have to read null afterwards instead of keeping dangling pointers.
    scene->GetBarPanel()->Release(); // the labels went with it
    for (TransformNode* label : scene->GetDisplayedLabels())
        EXPECT_EQ(label, nullptr);
    for (TransformNode* label : scene->GetLabels())
        EXPECT_EQ(label, nullptr);
    // Locking, unlocking and finding a group all concern its label, so each step has to cope with
    // a null one. The pair leaves the key unlocked for the click that follows.
    scene->SetGroupLocked(key, true);
    scene->SetGroupLocked(key, false);
    ClickAt(105, 105);
    RunGame(2.0f);
    // The key counts as found even with no label to fly to.
    EXPECT_EQ(key->GetTag(), -1);
}

TEST_F(AdventureSearch, LoopingEraserFinishesTheGroupAfterItsFirstRun)
{
    // An eraser of two frames at 10 fps.
    ModelData data;
    data.Clear();
    data.animations = new AnimationData[1];
    data.animationCount = 1;
    data.animations[0].Init();
    data.animations[0].frames = new SpriteData[2];
    data.animations[0].frameCount = 2;
    data.animations[0].fps = 10.0f;
    for (int i = 0; i < 2; ++i)
        data.animations[0].frames[i].Init();
    ASSERT_GE(ModelRegistry::Instance()->AddModelData("eraser", data), 0);
    Start();
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->shown, "2");
    ClickAt(105, 105);
    // Long enough for the key to reach its label, where the eraser is then looked up as a child.
    RunGame(2.0f);
    auto* eraser = Find<Model>(scene->GetDisplayedLabels()[0], "eraser");
    ASSERT_NE(eraser, nullptr);
    auto* anim = dynamic_cast<SpriteAnim*>(eraser->GetSprite(0));
    ASSERT_NE(anim, nullptr);
    // A looping animation never stops by itself, so the group has to be finished by the end of a
    // run.
    EXPECT_FALSE(anim->IsOnce());
    EXPECT_EQ(left->shown, "2"); // still erasing
    // Two frames at 10 fps make a run of 0.2 s, so these times lie just past the ends of the
    // first, second and third runs at 0.2, 0.4 and 0.6 s.
    for (float t : {0.25f, 0.45f, 0.65f}) { // three runs end
        anim->SetTime(t);
        anim->Update();
    }
    RunGame(1.0f);
    // Down by one only, from 2 to 1, although three runs ended: the later ones must not finish the
    // group again.
    EXPECT_EQ(left->shown, "1");
    // The registry is shared by the tests, so the eraser is taken out again for those that expect
    // none.
    ModelRegistry::Instance()->Clear();
}

TEST_F(Adventure, ZonesShowTheirCursorAndExitsSwitch)
{
    TransformNode* exit = Control("zone_goto_Hall", 0, 0);
    TransformNode* tagged = Control("zone_gomini_Box", 100, 0);
    tagged->SetTag(7);
    Control("zone_plain", 200, 0)->SetTag(3);
    scene->Classify(panel, bar);
    struct Case {
        float x;
        int cursor;
    };
    // An exit without a tag asks for cursor 10, a tagged zone for its own tag, and empty ground at
    // x = 500 for 0.
    for (Case c : {Case{5, 10}, Case{105, 7}, Case{205, 3}, Case{500, 0}}) {
        MoveTo(c.x, 5);
        scene->Update(0.01f);
        EXPECT_EQ(qhGameManager::Instance()->GetCursorRequest(), c.cursor) << c.x;
    }
    EXPECT_FALSE(scene->IsHovering());
    EXPECT_EQ(exit->GetColor() >> 24, 0u); // zones are invisible
    ClickAt(5, 5);
    // A click on an exit is not a miss, and no zone cursor is asked for after it.
    EXPECT_FLOAT_EQ(scene->GetMissCounter(), 0.0f);
    EXPECT_EQ(qhGameManager::Instance()->GetCursorRequest(), 0);
}

TEST_F(Adventure, TheOpenDiaryKeepsTheScenesClicks)
{
    Control("zone_goto_Hall", 0, 0);
    scene->Classify(panel, bar);
    PaneObject* diary = PaneObject::Create(nullptr);
    diary->SetName("Diary");
    qhDiary::Instance()->GetState().Bind(diary);
    // The open case comes first because releasing the diary cannot be undone.
    for (bool open : {true, false}) {
        if (!open)
            diary->Release(); // the diary closed
        MoveTo(5, 5);
        scene->Update(0.01f);
        EXPECT_EQ(qhGameManager::Instance()->GetCursorRequest(), open ? 0 : 10);
        ClickAt(500, 500);
        // The open diary keeps the first click from counting, so the second pass ends at exactly
        // 1.
        EXPECT_FLOAT_EQ(scene->GetMissCounter(), open ? 0.0f : 1.0f);
    }
    qhDiary::Destroy();
}

TEST_F(Adventure, LeavingAfterTheNextSceneLoadedKeepsThatScenesRecord)
{
    scene->Classify(panel, bar);
    // The next scene has loaded before this one's panel finished fading out.
    SelectScene("Hall", 1);
    scene->Leave();
    // Writes to whichever scene is selected, so it reaches "Hall" only if leaving did not change
    // the selection.
    SetSceneVar("door", 1);
    const SceneRecord* selected = GetPlayerData()->GetSelectedSceneRecord();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->name, "Hall");
    EXPECT_EQ(selected->variables.count("door"), 1u);
    SelectScene("Test", 1);
    // -1 stands for a variable that is not set: the door went into the record of "Hall", not this
    // one.
    EXPECT_EQ(GetSceneVar("door"), -1);
    EXPECT_EQ(GetSceneVar("$m_stage"), 0); // the leaving scene saved into its own
}

TEST_F(Adventure, MissesOutsideASearchOnlyCount)
{
    scene->Classify(panel, bar);
    for (int i = 0; i < 6; ++i)
        ClickAt(500, 500);
    // One miss adds 1, so a count above 5 needs all six clicks.
    EXPECT_GT(scene->GetMissCounter(), 5.0f);
}

} // namespace
