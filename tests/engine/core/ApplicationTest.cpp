/*
 * Drives an Application without a real window: messages go straight to the static AppProc with a
 * null handle, and frames are stepped by calling Update. The tests check how focus and the global
 * pause act on each other, who receives a key, who deletes updatables and which reader LoadData
 * picks. Events are logged as short strings or counted, so order and repetition show up in one
 * comparison. Pause state and loaders are global, which is why they are reset or unregistered.
 */
#include "engine/app/Application.h"
#include "engine/core/IUpdate.h"
#include "engine/core/Ref.h"
#include "engine/core/SignalManager.h"
#include "engine/render/Gfx.h"
#include "engine/resources/Loader.h"
#include "engine/scene/TransformNode.h"
#include "engine/ui/KeyTargets.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelControl.h"
#include "engine/ui/PanelControlEditBox.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using namespace platform;

// Logs each key that reaches the game as d or u plus its character. The using declaration lets the
// tests call Activate to play the part of a focus change.
struct TestApp : Application {
    std::string keys;
    void OnExit() override {}
    void OnKeyDown(std::int8_t key) override { keys += "d" + std::string(1, char(key)); }
    void OnKeyUp(std::int8_t key) override { keys += "u" + std::string(1, char(key)); }
    using Application::Activate;
};

// Records the emissions of the pause and dim signals.
struct SignalLog {
    std::string text;
    SignalSlot pause, dim;
    // The slots are connected with this object's address, so a SignalLog must stay where it was
    // built and not be copied.
    SignalLog()
    {
        pause.Connect<&SignalLog::OnPause>(GetSignal(SignalPauseChanged), this);
        dim.Connect<&SignalLog::OnDim>(GetSignal(SignalScreenDim), this);
    }
    void OnPause(bool paused) { text += paused ? "P" : "p"; }
    void OnDim(bool dimmed) { text += dimmed ? "D" : "d"; }
};

struct ApplicationTest : ::testing::Test {
    TestApp app;
    SignalLog log;
    // The pause is global and outlives a test's Application, so each test starts by resetting it.
    void SetUp() override { ResetGlobalPause(); }
};

TEST_F(ApplicationTest, StartsPausedUntilTheGameResumes)
{
    app.Activate(true);
    EXPECT_TRUE(IsGlobalPaused());
    SetGlobalPause(false);
    EXPECT_FALSE(IsGlobalPaused());
    // Capitals mean switched on, small letters off: the screen is undimmed before the pause change
    // is reported.
    EXPECT_EQ(log.text, "dp");
}

TEST_F(ApplicationTest, FocusLossPausesOnceAndResumeWithoutFocusStaysPaused)
{
    app.Activate(true);
    SetGlobalPause(false);
    log.text.clear();
    app.Activate(false); // opens the pause panel and dims
    EXPECT_TRUE(IsGlobalPaused());
    app.Activate(false); // already paused: nothing more
    EXPECT_EQ(log.text, "DP");
    log.text.clear();
    SetGlobalPause(false); // no focus: the resume turns into the pause panel
    EXPECT_TRUE(IsGlobalPaused());
    // Only the dim signal comes: the game was paused before and stays so, which leaves no pause
    // change to report.
    EXPECT_EQ(log.text, "D");
    app.Activate(true);
    SetGlobalPause(false);
    EXPECT_FALSE(IsGlobalPaused());
}

// Writes its calls and its destruction to variables of the test, which have to outlive it; that
// way the deletion can be checked after the object is gone.
struct Counter : IUpdate {
    int* updates;
    bool keep;
    bool* deleted;
    Counter(int* u, bool k, bool* d) : updates(u), keep(k), deleted(d) {}
    ~Counter() override { *deleted = true; }
    bool Update(float) override
    {
        ++*updates;
        return keep;
    }
};

TEST_F(ApplicationTest, UpdatablesFinishOrAreRemovedByTheirOwner)
{
    int updates = 0;
    bool finishedDeleted = false, ownedDeleted = false;
    // The pointer is handed to nobody: constructing an IUpdate is enough for the application's
    // Update to reach it.
    new Counter(&updates, false, &finishedDeleted);
    auto* owned = new Counter(&updates, true, &ownedDeleted);
    app.Update();
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(finishedDeleted); // answered false: the frame deleted it
    app.RemoveUpdatable(owned);   // its owner takes it away: not deleted by the frame
    app.Update();
    // Still 2: one object was deleted after the first frame, the other has been taken off the
    // list.
    EXPECT_EQ(updates, 2);
    EXPECT_FALSE(ownedDeleted);
    delete owned;
}

struct Box : PanelControlEditBox {
    std::string typed;
    bool OnChar(char c) override
    {
        typed += c;
        return true;
    }
    void OnKeyDown(std::uint8_t key) override { typed += "<" + std::to_string(key) + ">"; }
};

// m_desc points into the object itself, so a KeyButton must not be copied or moved. Without a pane
// it stays unattached.
struct KeyButton : PanelControlButton {
    BUTTON_DESCRIPTOR desc;
    std::string* log;
    char tag;
    KeyButton(PaneObject* pane, int sort, std::string* l, char t) : log(l), tag(t)
    {
        desc.sort = sort;
        m_desc = &desc;
        if (pane)
            AttachTo(pane, false);
    }
    // The tag is logged even when the key is not taken, so the string shows which buttons were
    // offered it and in what order.
    bool OnHotkey(std::uint8_t key) override
    {
        *log += tag;
        return key == 'X';
    }
};

TEST_F(ApplicationTest, KeysGoToTheEditBoxElseToHotkeysAndTheGame)
{
    PaneObject pane;
    std::string offered;
    // "high" is asked first because of its sort of 5, although "low" was added earlier. It takes
    // the X, so "low" is not asked. "orphan" has the highest sort, yet is passed over for want of
    // a pane.
    KeyButton orphan(nullptr, 9, &offered, 'o'), low(&pane, 1, &offered, 'l'), high(&pane, 5, &offered, 'h');
    KeyTargets::AddHotkeyButton(&low);
    KeyTargets::AddHotkeyButton(&high);
    KeyTargets::AddHotkeyButton(&orphan);
    Application::AppProc(nullptr, WM_KEYDOWN, 'X', 0); // the first taker stops the offer, the game still sees it
    Application::AppProc(nullptr, WM_KEYUP, 'X', 0);
    // A single h after both messages: a key-up is not offered to the hotkeys.
    EXPECT_EQ(offered, "h");
    EXPECT_EQ(app.keys, "dXuX");

    Box box; // an edit box takes the keys while it lives
    Application::AppProc(nullptr, WM_KEYDOWN, VK_BACK, 0);
    // The box does not record key-ups, and the unchanged app.keys shows that the game does not get
    // this one either.
    Application::AppProc(nullptr, WM_KEYUP, 'X', 0);
    // The bounds of what is typed: 31 and 128 are dropped, while 'a' and 127 arrive. VK_BACK is 8,
    // hence the <8> in front.
    for (WParam c : {WParam('a'), WParam(31), WParam(127), WParam(128)})
        Application::AppProc(nullptr, WM_CHAR, c, 0);
    EXPECT_EQ(box.typed, "<8>a\x7f");
    EXPECT_EQ(app.keys, "dXuX");
    EXPECT_EQ(offered, "h");
}

TEST_F(ApplicationTest, AltEnterFollowsTheRenderersRealMode)
{
    Gfx* gfx = Gfx::Instance();
    // Set behind the application's back. The toggle has to start from the renderer's mode; going
    // by a remembered one, it could ask for the mode already shown.
    gfx->SetFullscreen(true); // switched elsewhere, say by the check box
    Application::AppProc(nullptr, WM_SYSKEYDOWN, VK_RETURN, KEY_ALT_CONTEXT);
    EXPECT_TRUE(gfx->IsWindowed());
    EXPECT_TRUE(app.IsWindowed());
    Application::AppProc(nullptr, WM_SYSKEYDOWN, VK_RETURN, 0); // no Alt context bit: nothing
    EXPECT_TRUE(gfx->IsWindowed());
    Application::AppProc(nullptr, WM_SYSKEYDOWN, VK_RETURN, KEY_ALT_CONTEXT);
    EXPECT_FALSE(app.IsWindowed());
}

TEST_F(ApplicationTest, StartPanelAndLanguageTexts)
{
    EXPECT_STREQ(app.GetLanguage(), "EN");
    EXPECT_STREQ(app.GetPausePanelName(), "GlobalPause");
    app.SetStartPanelName("MainMenu");
    app.OnLoadingComplete();
    // Finishing the load uses up the start panel name, so it is null afterwards.
    EXPECT_EQ(app.GetStartPanelName(), nullptr);
    // The answer is false, so failing code can store the text and return the result in one
    // statement.
    EXPECT_FALSE(app.SetErrorText("Can't create window"));
    EXPECT_STREQ(app.GetErrorText(), "Can't create window");
    EXPECT_FALSE(app.LoadData(nullptr, nullptr));
}

} // namespace

namespace {

// Counts the "Probe" elements a document hands to its loaders.
int g_probes = 0;
struct ProbeLoad : ILoadable {
    void Load(ILoadable*, IElementLoad&) override { ++g_probes; }
    static ILoadable* Create() { return new ProbeLoad(); }
};

TEST(ApplicationLoadDataTest, PicksTheReaderByTheExactBinaryEnding)
{
    // The loader has to be registered before the documents are read, because its count is the
    // proof that an element arrived.
    RegisterLoader("Probe", &ProbeLoad::Create);
    const std::string xml = "<Probe/>";
    // All four files hold the same XML text, so success or failure depends on the name alone.
    for (const char* name : {"doc.xml", "doc.XMLB", ".xmlb", "doc.xmlb"}) {
        std::FILE* f = std::fopen(name, "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(xml.data(), 1, xml.size(), f);
        std::fclose(f);
    }
    TestApp app;
    struct Case {
        const char* name;
        bool loads; // XML text only loads through the XML reader
    };
    // The ending is compared with case, so "doc.XMLB" goes to the XML reader, and a name that is
    // nothing but ".xmlb" counts as binary. A missing file and a null name both answer false.
    for (Case c : {Case{"doc.xml", true}, Case{"doc.XMLB", true}, Case{".xmlb", false}, Case{"doc.xmlb", false},
                   Case{"missing.xml", false}, Case{nullptr, false}}) {
        // Reset for each case, so that 1 means exactly one element from this document.
        g_probes = 0;
        EXPECT_EQ(app.LoadData(c.name, nullptr), c.loads) << (c.name ? c.name : "(null)");
        EXPECT_EQ(g_probes, c.loads ? 1 : 0);
    }
    // The loader table is global, so the entry would otherwise stay for later tests.
    UnregisterLoader("Probe");
}

} // namespace

namespace {

TEST(NodeCallbacksTest, HideAndReleaseTheNodeTheyAreGiven)
{
    TransformNode root;
    // On the heap, because ReleaseNodeCallback ends its life; the test must not delete it as well.
    auto* child = new TransformNode();
    child->AttachTo(&root, false);
    // The ref does not keep the child alive. It turns invalid once the node is gone, so the test
    // never has to touch the dead pointer.
    ref<TransformNode> watch(child);
    HideNodeCallback(ToCallbackArg(child));
    EXPECT_FALSE(child->IsVisible(false));
    ReleaseNodeCallback(ToCallbackArg(child));
    EXPECT_FALSE(watch.IsValid());
    HideNodeCallback(0); // no node: nothing happens
    ReleaseNodeCallback(0);
}

} // namespace
