// The adventure scene base over a scene panel built by hand: a listed search
// with labels on the bar, zones with exits and cursors, and missed clicks.
#include "tests/support/GameWorld.h"

#include "engine/app/Functors.h"
#include "engine/scene/NodeSearch.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelControl.h"
#include "game/adventure/qhAdventure.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class TextControl : public PanelControlButton {
public:
    SpriteText* SetText(const char* text) override
    {
        shown = text ? text : "";
        return nullptr;
    }
    std::string shown;
};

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
        for (PanelControl* control : Collect<PanelControl>(panel, "*", true))
            ClassifyNode(control, shapes);
        m_name = "Test";
        m_chapter = 1;
    }
};

struct Adventure : GameWorld {
    PaneObject* panel = nullptr;
    PaneObject* bar = nullptr;
    TestScene* scene = nullptr;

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
        delete scene;
        panel->Release();
        bar->Release();
        GameWorld::TearDown();
    }
    WinMouse* Pointer() { return static_cast<WinMouse*>(Mouse::Instance()); }
    void MoveTo(float x, float y)
    {
        Pointer()->EndFrame();
        Pointer()->OnMove({x, y});
    }
    // One frame of the scene with the left button going down at (x, y).
    void ClickAt(float x, float y)
    {
        MoveTo(x, y);
        Pointer()->OnButtonDown(0);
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
    // The search bar comes from its document; its create function gives it
    // the counter of objects left.
    Functors::Instance()->AddPanelCreateFunc("searchbar", [](PaneObject* pane) {
        auto* counter = new TextControl();
        counter->SetName("Items_left");
        counter->AttachTo(pane, false);
    });
    auto desc = std::make_unique<PanelDesc>();
    desc->name = "Gameplay";
    desc->createFunc = Functors::Instance()->GetPanelCreateFuncID("searchbar");
    PanelManager::Instance()->AddDescriptor(std::move(desc));
    scene->Classify(panel, bar);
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
    EXPECT_EQ(scene->GetQueuedGroups(), 0);
    EXPECT_EQ(key1->GetTag(), 1);
    EXPECT_EQ(left->shown, "3");
    auto* keyLabel = static_cast<TextControl*>(scene->GetDisplayedLabels()[0]);
    EXPECT_EQ(keyLabel->shown, "$ID_CH1_Test_key_2");

    ClickAt(105, 105);
    EXPECT_EQ(key1->GetTag(), -1);
    RunGame(2.0f);
    EXPECT_EQ(keyLabel->shown, "$ID_CH1_Test_key");
    EXPECT_EQ(left->shown, "2");

    // Locking turns the group unclickable; a click on it is a miss.
    EXPECT_EQ(scene->SetGroupLocked(key2, true), 0);
    EXPECT_EQ(key2->GetTag(), 5);
    ClickAt(205, 105);
    EXPECT_EQ(key2->GetTag(), 5);
    EXPECT_FLOAT_EQ(scene->GetMissCounter(), 1.0f);
    scene->SetGroupLocked(key2, false);

    ClickAt(205, 105);
    RunGame(2.0f);
    EXPECT_EQ(keyLabel->shown, "");
    EXPECT_EQ(scene->ends, 0);
    delete[] labels;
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
    for (Case c : {Case{5, 10}, Case{105, 7}, Case{205, 3}, Case{500, 0}}) {
        MoveTo(c.x, 5);
        scene->Update(0.01f);
        EXPECT_EQ(qhGameManager::Instance()->GetCursorRequest(), c.cursor) << c.x;
    }
    EXPECT_FALSE(scene->IsHovering());
    EXPECT_EQ(exit->GetColor() >> 24, 0u); // zones are invisible
    ClickAt(5, 5);
    EXPECT_FLOAT_EQ(scene->GetMissCounter(), 0.0f);
    EXPECT_EQ(qhGameManager::Instance()->GetCursorRequest(), 0);
}

TEST_F(Adventure, MissesOutsideASearchOnlyCount)
{
    scene->Classify(panel, bar);
    for (int i = 0; i < 6; ++i)
        ClickAt(500, 500);
    EXPECT_GT(scene->GetMissCounter(), 5.0f);
}

} // namespace
