#include "engine/core/Mouse.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

struct MouseTest : ::testing::Test {
    WinMouse mouse;
    // What the message handler does for each message.
    void Send(std::uint32_t message, int x = 0, int y = 0)
    {
        switch (message) {
        case WM_MOUSEMOVE: mouse.OnMove(math::vector2(float(x), float(y))); break;
        case WM_LBUTTONDOWN: mouse.OnButtonDown(0); break;
        case WM_LBUTTONUP: mouse.OnButtonUp(0); break;
        case WM_LBUTTONDBLCLK: mouse.OnDoubleClick(0); break;
        default: break;
        }
    }
};

TEST_F(MouseTest, ClickSequences)
{
    // Press and release between two frames: a click, but no press edges.
    Send(WM_LBUTTONDOWN);
    Send(WM_LBUTTONUP);
    EXPECT_TRUE(mouse.IsClicked(0));
    EXPECT_FALSE(mouse.IsDown(0));
    EXPECT_FALSE(mouse.WasPressed(0));
    EXPECT_FALSE(mouse.WasReleased(0));
    mouse.EndFrame();
    EXPECT_FALSE(mouse.IsClicked(0));

    // A release without a recorded press is no click.
    Send(WM_LBUTTONUP);
    EXPECT_FALSE(mouse.IsClicked(0));

    // A held press: pressed in its first frame only, released in the frame after.
    Send(WM_LBUTTONDOWN);
    EXPECT_TRUE(mouse.WasPressed(0));
    mouse.EndFrame();
    EXPECT_FALSE(mouse.WasPressed(0));
    EXPECT_TRUE(mouse.IsDown(0));
    Send(WM_LBUTTONUP);
    EXPECT_TRUE(mouse.WasReleased(0));
    mouse.EndFrame();
    EXPECT_FALSE(mouse.WasReleased(0));
    EXPECT_FALSE(mouse.IsDown(3));
}

TEST_F(MouseTest, DoubleClickCountsAsAHeldPress)
{
    Send(WM_LBUTTONDOWN);
    Send(WM_LBUTTONUP);
    mouse.EndFrame();
    Send(WM_LBUTTONDBLCLK);
    EXPECT_TRUE(mouse.IsDoubleClicked(0));
    EXPECT_FALSE(mouse.IsDown(0));
    mouse.EndFrame();
    EXPECT_FALSE(mouse.IsDoubleClicked(0));
    EXPECT_TRUE(mouse.IsDown(0));
    Send(WM_LBUTTONUP);
    EXPECT_TRUE(mouse.IsClicked(0));
}

TEST_F(MouseTest, AllowedRectanglesFilterThePosition)
{
    Send(WM_MOUSEMOVE, 300, 200);
    EXPECT_EQ(mouse.GetPosition().x, 300.0f);
    math::rect area;
    area.Set(0, 0, 100, 100);
    mouse.AddAllowedRect(area);
    EXPECT_EQ(mouse.GetPosition().x, 0.0f);
    EXPECT_EQ(mouse.GetPosition().y, 0.0f);
    EXPECT_EQ(mouse.GetRawPosition().x, 300.0f);
    Send(WM_MOUSEMOVE, 100, 100); // borders are inside
    EXPECT_EQ(mouse.GetPosition().x, 100.0f);
    mouse.ClearAllowedRects();
    Send(WM_MOUSEMOVE, 300, 200);
    EXPECT_EQ(mouse.GetPosition().y, 200.0f);
}

TEST_F(MouseTest, WideScreenMapping)
{
    // A 1280 x 720 back buffer with the 800 x 600 picture 960 pixels wide.
    mouse.SetCoordinateTransform(800.0f / 960.0f, 600.0f / 720.0f, 160.0f, 0.0f);
    EXPECT_FLOAT_EQ(mouse.WindowToGame(math::vector2(160, 0)).x, 0.0f);
    EXPECT_FLOAT_EQ(mouse.WindowToGame(math::vector2(1120, 720)).x, 800.0f);
    EXPECT_FLOAT_EQ(mouse.WindowToGame(math::vector2(1120, 720)).y, 600.0f);
}

TEST(HandleMouseMessageTest, TakesMouseMessagesOnly)
{
    auto* mouse = static_cast<WinMouse*>(Mouse::Instance());
    mouse->EndFrame();
    EXPECT_FALSE(HandleMouseMessage(nullptr, WM_MOUSEMOVE, 0, MakePointParam(12, 34)));
    EXPECT_EQ(mouse->GetRawPosition().x, 12.0f);
    EXPECT_EQ(mouse->GetRawPosition().y, 34.0f);
    EXPECT_FALSE(HandleMouseMessage(nullptr, WM_RBUTTONDOWN, 0, 0));
    EXPECT_TRUE(mouse->IsDown(1));
    EXPECT_FALSE(HandleMouseMessage(nullptr, WM_MBUTTONDBLCLK, 0, 0));
    EXPECT_TRUE(mouse->IsDoubleClicked(2));
    EXPECT_TRUE(HandleMouseMessage(nullptr, WM_KEYDOWN, 'A', 0));
    Mouse::Destroy();
}

} // namespace
