/*
 * Feeds button and move messages to WinMouse and checks what a reader sees frame by frame. Button
 * changes that arrive faster than frames are held back and shown one per frame, and EndFrame steps
 * to the next one. Positions wait along with them, so a press is read where it happened. Other
 * tests cover the allowed rectangles, the mapping from window to game coordinates, and the message
 * handler that feeds the shared instance.
 */
#include "engine/core/Mouse.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

using namespace platform;

struct MouseTest : ::testing::Test {
    WinMouse mouse;
    // What the message handler does for each message.
    void Send(std::uint32_t message, int x = 0, int y = 0)
    {
        // The coordinates matter just for moves; a button message takes effect at the last
        // position sent. Button 0 is the left one.
        switch (message) {
        case WM_MOUSEMOVE: mouse.OnMove(math::vector2(float(x), float(y))); break;
        case WM_LBUTTONDOWN: mouse.OnButtonDown(0); break;
        case WM_LBUTTONUP: mouse.OnButtonUp(0); break;
        case WM_LBUTTONDBLCLK: mouse.OnDoubleClick(0); break;
        default: break;
        }
    }
};

// What a reader sees of the left button in one frame.
struct Seen {
    // The defaulted comparison covers all five flags, so one EXPECT_EQ checks a whole frame.
    bool down, pressed, released, clicked, doubleClicked;
    bool operator==(const Seen&) const = default;
};

// Reading changes nothing in the mouse, as it takes a const reference; the state moves on in
// EndFrame.
Seen Read(const WinMouse& m)
{
    return {m.IsDown(0), m.WasPressed(0), m.WasReleased(0), m.IsClicked(0), m.IsDoubleClicked(0)};
}

std::ostream& operator<<(std::ostream& out, const Seen& s)
{
    return out << "{down " << s.down << ", pressed " << s.pressed << ", released " << s.released << ", clicked "
               << s.clicked << ", double " << s.doubleClicked << "}";
}

TEST_F(MouseTest, EveryClickGivesBothEdgesWhateverItsLength)
{
    constexpr Seen idle{false, false, false, false, false};
    constexpr Seen press{true, true, false, false, false};
    constexpr Seen held{true, false, false, false, false};
    // In the release frame the button is already up, and released and clicked are set together.
    constexpr Seen release{false, false, true, true, false};
    // Messages delivered before each frame (0 = none), and what that frame reads.
    struct Case {
        const char* name;
        std::vector<std::vector<std::uint32_t>> framesMessages;
        std::vector<Seen> seen;
    };
    // A press and release sent before frame 0 read as press in frame 0, release in frame 1 and
    // idle in frame 2. Two whole clicks sent at once fill frames 0 to 3. A double click has a
    // frame of its own in which neither down nor pressed is set; the next frame shows held if the
    // button is still down, or the release if that is already waiting.
    const Case cases[] = {
        {"press and release before one frame",
         {{WM_LBUTTONDOWN, WM_LBUTTONUP}, {}, {}},
         {press, release, idle}},
        {"press and release a frame apart", {{WM_LBUTTONDOWN}, {WM_LBUTTONUP}, {}}, {press, release, idle}},
        {"held press", {{WM_LBUTTONDOWN}, {}, {WM_LBUTTONUP}, {}}, {press, held, release, idle}},
        {"two quick clicks in two frames",
         {{WM_LBUTTONDOWN, WM_LBUTTONUP}, {WM_LBUTTONDOWN, WM_LBUTTONUP}, {}, {}, {}},
         {press, release, press, release, idle}},
        {"two clicks before one frame", {{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}, {}, {}, {}, {}},
         {press, release, press, release, idle}},
        {"a release with no press", {{WM_LBUTTONUP}, {}}, {idle, idle}},
        {"double click, its press and release before one frame",
         {{WM_LBUTTONDOWN, WM_LBUTTONUP}, {}, {WM_LBUTTONDBLCLK, WM_LBUTTONUP}, {}, {}},
         {press, release, {false, false, false, false, true}, {false, false, true, true, false}, idle}},
        {"double click held", {{WM_LBUTTONDBLCLK}, {}, {WM_LBUTTONUP}, {}},
         {{false, false, false, false, true}, held, release, idle}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new mouse, so changes still waiting from one case cannot leak into the
        // next.
        WinMouse m;
        for (std::size_t frame = 0; frame < c.seen.size(); ++frame) {
            for (std::uint32_t message : c.framesMessages[frame]) {
                if (message == WM_LBUTTONDOWN) m.OnButtonDown(0);
                if (message == WM_LBUTTONUP) m.OnButtonUp(0);
                if (message == WM_LBUTTONDBLCLK) m.OnDoubleClick(0);
            }
            // The order is messages, read, EndFrame. Calling EndFrame before the read would skip
            // the change that belongs to this frame.
            EXPECT_EQ(Read(m), c.seen[frame]) << "frame " << frame;
            m.EndFrame();
        }
    }
    WinMouse m;
    // Indexes outside the known buttons, on either side, read as not pressed.
    EXPECT_FALSE(m.IsDown(3));
    EXPECT_FALSE(m.IsDown(-1));
}

TEST_F(MouseTest, AQuickDragPressesWhereItStartsAndReleasesWhereItEnds)
{
    Send(WM_MOUSEMOVE, 100, 100);
    Send(WM_LBUTTONDOWN);
    Send(WM_MOUSEMOVE, 300, 200);
    Send(WM_LBUTTONUP);
    Send(WM_MOUSEMOVE, 310, 210);
    // All five messages came before this read, yet the position is still that of the press, 100,
    // and not the latest, 310.
    EXPECT_TRUE(mouse.WasPressed(0));
    EXPECT_EQ(mouse.GetRawPosition().x, 100.0f);
    mouse.EndFrame();
    // The drag gets a frame between the two edges: the button is still down and the position is
    // already 300, so a reader sees the movement before the release.
    EXPECT_TRUE(mouse.IsDown(0)); // dragged with the button held
    EXPECT_FALSE(mouse.WasReleased(0));
    EXPECT_EQ(mouse.GetRawPosition().x, 300.0f);
    mouse.EndFrame();
    EXPECT_TRUE(mouse.WasReleased(0));
    EXPECT_EQ(mouse.GetRawPosition().x, 300.0f);
    mouse.EndFrame();
    // The move made after the release becomes visible only when the release frame has ended.
    EXPECT_EQ(mouse.GetRawPosition().x, 310.0f);
    // Nothing waits any more: a move now is read at once.
    Send(WM_MOUSEMOVE, 50, 60);
    EXPECT_EQ(mouse.GetRawPosition().y, 60.0f);
}

TEST_F(MouseTest, AllowedRectanglesFilterThePosition)
{
    Send(WM_MOUSEMOVE, 300, 200);
    EXPECT_EQ(mouse.GetPosition().x, 300.0f);
    math::rect area;
    area.Set(0, 0, 100, 100);
    mouse.AddAllowedRect(area);
    // With a rectangle set, a position outside it reads as (0, 0). The raw position is not
    // filtered, and clearing the rectangles restores the normal reading.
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
    // The offset is subtracted before scaling: (160 - 160) * 800 / 960 = 0 at the left edge of the
    // picture and (1120 - 160) * 800 / 960 = 800 at its right edge.
    EXPECT_FLOAT_EQ(mouse.WindowToGame(math::vector2(160, 0)).x, 0.0f);
    EXPECT_FLOAT_EQ(mouse.WindowToGame(math::vector2(1120, 720)).x, 800.0f);
    EXPECT_FLOAT_EQ(mouse.WindowToGame(math::vector2(1120, 720)).y, 600.0f);
}

TEST(HandleMouseMessageTest, TakesMouseMessagesOnly)
{
    // This test works on the shared instance, since that is where the handler delivers. It is
    // destroyed at the end so that no button state stays behind for other tests.
    auto* mouse = static_cast<WinMouse*>(Mouse::Instance());
    mouse->EndFrame();
    // The handler answers false for the mouse messages it takes and true for one it does not, such
    // as the key press below.
    EXPECT_FALSE(HandleMouseMessage(nullptr, WM_MOUSEMOVE, 0, MakePointParam(12, 34)));
    EXPECT_EQ(mouse->GetRawPosition().x, 12.0f);
    EXPECT_EQ(mouse->GetRawPosition().y, 34.0f);
    EXPECT_FALSE(HandleMouseMessage(nullptr, WM_RBUTTONDOWN, 0, 0));
    EXPECT_TRUE(mouse->IsDown(1));
    mouse->EndFrame();
    EXPECT_FALSE(HandleMouseMessage(nullptr, WM_MBUTTONDBLCLK, 0, 0));
    EXPECT_TRUE(mouse->IsDoubleClicked(2));
    EXPECT_TRUE(HandleMouseMessage(nullptr, WM_KEYDOWN, 'A', 0));
    Mouse::Destroy();
}

} // namespace
