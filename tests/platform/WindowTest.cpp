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
    for (const Case& k : cases)
        EXPECT_EQ(VirtualKeyFromSdl(k.sdl), k.vk) << SDL_GetKeyName(k.sdl);
}

std::string g_seen;

LResult RecordingProc(WindowHandle, std::uint32_t message, WParam wParam, LParam)
{
    g_seen += std::to_string(message) + ":" + std::to_string(wParam) + " ";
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
    cases.push_back({"no name", !RegisterWindowClass({nullptr, 0, &RecordingProc}, &reason), reason,
                     "a window class needs a name and a procedure"});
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
    while (PeekMessage(msg) && msg.message != WM_KEYUP)
        DispatchMessage(msg);
    EXPECT_EQ(msg.message, WM_KEYUP);
    DestroyAppWindow(window); // WM_DESTROY, then the window is gone
    EXPECT_FALSE(IsWindow(window));
    bool quit = false;
    for (int i = 0; i < 100 && !quit; ++i)
        quit = PeekMessage(msg) && msg.message == WM_QUIT;
    EXPECT_TRUE(quit);
    UnregisterWindowClass("QueueTest");
}

} // namespace
