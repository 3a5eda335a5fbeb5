/*
 * Checks the window layer built on SDL: key translation, window classes, the message queue and
 * pointer mapping. One window procedure serves the tests that make windows; it writes what it is
 * sent to a shared string and turns a window's destruction into a quit message. Those tests
 * register a class, create a window, pump messages and then destroy and unregister in that order.
 * They are skipped where no X display is set.
 */
#include "platform/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace platform;

TEST(WindowTest, VirtualKeysOfSdlKeys)
{
    struct Case {
        SDL_Keycode sdl;
        std::uint8_t vk;
    };
    const Case cases[] = {
        {SDLK_a, 'A'},           {SDLK_z, 'Z'},         {SDLK_0, '0'},         {SDLK_9, '9'},
        {SDLK_BACKSPACE, 8},     {SDLK_RETURN, 13},     {SDLK_ESCAPE, 27},     {SDLK_SPACE, 32},
        {SDLK_END, 35},          {SDLK_HOME, 36},       {SDLK_LEFT, 37},       {SDLK_DOWN, 40},
        {SDLK_DELETE, 46},       {SDLK_F1, 0x70},       {SDLK_LALT, VK_MENU},  {SDLK_CAPSLOCK, 0},
    };
    // Letters and digits give their upper-case ASCII code, so the lower-case SDL key for a is
    // expected as 65. A key without a translation, here caps lock, gives 0.
    for (const Case& k : cases)
        EXPECT_EQ(VirtualKeyFromSdl(k.sdl), k.vk) << SDL_GetKeyName(k.sdl);
}

// Grows with each message as "number:wParam ". The queue test compares the whole string, so it
// must be empty when that test creates its window; the tests above it create none.
std::string g_seen;

LResult RecordingProc(WindowHandle, std::uint32_t message, WParam wParam, LParam)
{
    g_seen += std::to_string(message) + ":" + std::to_string(wParam) + " ";
    // Without this the queue test would wait in vain for WM_QUIT after its window is destroyed.
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return 0;
}

// A refused class or window answers its reason instead of printing it.
TEST(WindowTest, FailuresAnswerTheirReason)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X display";
    ASSERT_TRUE(RegisterWindowClass({"ReasonTest", 0, &RecordingProc}));
    struct Case {
        const char* what;
        bool failed;
        std::string reason;
        const char* expected;
    };
    std::vector<Case> cases;
    std::string reason;
    // Values in braces are evaluated left to right, so the call has filled the reason before the
    // next member copies it. Moving the reason ahead of the call would store the text from before
    // it.
    cases.push_back({"no name", !RegisterWindowClass({nullptr, 0, &RecordingProc}, &reason), reason,
                     "a window class needs a name and a procedure"});
    // Cleared so that a call which gives no reason can't pass with the previous one.
    reason.clear();
    cases.push_back({"taken", !RegisterWindowClass({"ReasonTest", 0, &RecordingProc}, &reason), reason,
                     "window class taken: ReasonTest"});
    reason.clear();
    cases.push_back({"no class", !CreateAppWindow("NoSuchClass", "x", 0, 0, 0, 8, 8, nullptr, &reason), reason,
                     "no window class: NoSuchClass"});
    for (const Case& c : cases) {
        EXPECT_TRUE(c.failed) << c.what;
        EXPECT_EQ(c.reason, c.expected) << c.what;
    }
    UnregisterWindowClass("ReasonTest");
}

TEST(WindowTest, QueueDeliversPostedMessagesThenQuit)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X display";
    ASSERT_TRUE(RegisterWindowClass({"QueueTest", CLASS_DOUBLE_CLICKS, &RecordingProc}));
    WindowHandle window = CreateAppWindow("QueueTest", "QueueTest", 0x96CA0000, 10, 10, 64, 48, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(g_seen, "1:0 "); // WM_CREATE while creating
    g_seen.clear();
    PostMessage(window, WM_KEYDOWN, 'A', 0);
    PostMessage(window, WM_KEYUP, 'A', 0);
    Msg msg;
    // Stops with the key-up taken but not dispatched, or when the queue is empty. The check after
    // the loop tells the two apart.
    while (PeekMessage(msg) && msg.message != WM_KEYUP)
        DispatchMessage(msg);
    EXPECT_EQ(msg.message, WM_KEYUP);
    DestroyAppWindow(window); // WM_DESTROY, then the window is gone
    EXPECT_FALSE(IsWindow(window));
    bool quit = false;
    // Other messages may come first and are passed over. The bound of 100 makes a missing quit
    // fail instead of hang.
    for (int i = 0; i < 100 && !quit; ++i)
        quit = PeekMessage(msg) && msg.message == WM_QUIT;
    EXPECT_TRUE(quit);
    UnregisterWindowClass("QueueTest");
}

// A picture drawn scaled into a full-screen window: pointer events arrive in
// picture coordinates and picture points go back to the screen; a window
// that is not scaled maps one to one.
TEST(WindowTest, ScaledPictureMapsThePointer)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X display";
    ASSERT_TRUE(RegisterWindowClass({"ScaleTest", 0, &RecordingProc}));
    WindowHandle window = CreateAppWindow("ScaleTest", "ScaleTest", 0x96CA0000, 10, 10, 64, 48, nullptr);
    ASSERT_NE(window, nullptr);
    SDL_Window* sdl = GetSdlWindow(window);
    struct Case {
        bool scaled;
        int windowX, windowY; // pointer in window pixels
        int x, y;             // in picture coordinates
    };
    // An 800 x 600 picture shown at 1280 x 960, 32 pixels down (a 1280 x
    // 1024 desktop).
    const Case cases[] = {
        {true, 0, 32, 0, 0},       {true, 1279, 991, 799, 599}, {true, 640, 512, 400, 300},
        {true, 8, 40, 5, 5},       {true, 100, 0, 62, -20},     {false, 640, 512, 640, 512},
    };
    // The scale is 1280 / 800 = 1.6. Window point (8, 40) gives 8 / 1.6 = 5 and (40 - 32) / 1.6 =
    // 5. Point (100, 0) lies above the picture: 62.5 is cut to 62, and -32 / 1.6 is -20.
    for (const Case& c : cases) {
        SetPicturePlacement(sdl, c.scaled, 0, 32, 1280, 960, 800, 600);
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        // SDL events name their window by this ID.
        event.motion.windowID = SDL_GetWindowID(sdl);
        event.motion.x = c.windowX;
        event.motion.y = c.windowY;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        Msg msg;
        bool moved = false;
        for (int i = 0; i < 100 && !moved; ++i)
            moved = PeekMessage(msg) && msg.message == WM_MOUSEMOVE;
        ASSERT_TRUE(moved);
        // The low 16 bits hold x and the high 16 bits y. The signed cast matters for points
        // outside the picture: -20 would otherwise read as 65516.
        EXPECT_EQ(std::int16_t(msg.lParam & 0xFFFF), c.x) << c.windowX << "," << c.windowY;
        EXPECT_EQ(std::int16_t((msg.lParam >> 16) & 0xFFFF), c.y) << c.windowX << "," << c.windowY;
    }
    int left = 0, top = 0;
    SDL_GetWindowPosition(sdl, &left, &top);
    SetPicturePlacement(sdl, true, 0, 32, 1280, 960, 800, 600);
    // The answer is in screen coordinates, so the window's own position is taken off below. That
    // leaves 400 * 1.6 = 640 and 300 * 1.6 + 32 = 512.
    const Point corner = ClientToScreen(window, {400, 300});
    EXPECT_EQ(corner.x - left, 640);
    EXPECT_EQ(corner.y - top, 512);
    // The picture's size is told while it is scaled, and only then.
    int width = 0, height = 0;
    EXPECT_TRUE(GetScaledPictureSize(window, width, height));
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    SetPicturePlacement(sdl, false, 0, 0, 800, 600, 800, 600);
    // A value no picture has, to show that a refused call leaves the width as it was.
    width = height = -1;
    EXPECT_FALSE(GetScaledPictureSize(window, width, height));
    EXPECT_EQ(width, -1);
    EXPECT_FALSE(GetScaledPictureSize(nullptr, width, height));
    DestroyAppWindow(window);
    UnregisterWindowClass("ScaleTest");
}

} // namespace
