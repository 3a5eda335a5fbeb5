#include "engine/core/Mouse.h"

#include "engine/core/IApplication.h"
#include "platform/Window.h"

bool Mouse::IsPointAllowed(const math::vector2& point) const
{
    if (m_allowedRects.empty())
        return true;
    for (const math::rect& area : m_allowedRects)
        if (area.Contains(point))
            return true;
    return false;
}

void WinMouse::Init(platform::WindowHandle window, int width, int height)
{
    m_window = window;
    m_width = width;
    m_height = height;
}

const math::vector2& WinMouse::GetPosition() const
{
    static const math::vector2 origin(0.0f, 0.0f);
    return IsPointAllowed(m_position) ? m_position : origin;
}

void WinMouse::SetPosition(const math::vector2& position)
{
    m_position = position;
    platform::Point client{int(position.x / m_scaleX + m_offsetX), int(position.y / m_scaleY + m_offsetY)};
    platform::Point screen = platform::ClientToScreen(IApplication::GetMainWindow(), client);
    platform::SetCursorPos(screen.x, screen.y);
}

void WinMouse::EndFrame()
{
    ++m_frame;
    for (int i = 0; i < kButtons; ++i)
        if (m_doubleClicked[i])
            m_down[i] = 1; // a double click counts as a press still held
    for (int i = 0; i < kButtons; ++i) {
        m_clicked[i] = 0;
        m_doubleClicked[i] = 0;
        m_previousDown[i] = m_down[i];
    }
    // The next frame reads the waiting moves up to the next button message,
    // or, when no move comes first, that message's transition: a drag
    // quicker than a frame reads as a press, a move with the button held and
    // the release.
    bool moved = false;
    while (!m_pending.empty()) {
        const Pending message = m_pending.front();
        if (message.kind != Pending::Move && moved)
            break;
        m_pending.pop_front();
        Apply(message);
        if (message.kind != Pending::Move)
            break;
        moved = true;
    }
}

bool WinMouse::MustWait() const
{
    if (!m_pending.empty())
        return true;
    for (int i = 0; i < kButtons; ++i)
        if (m_down[i] != m_previousDown[i] || m_doubleClicked[i])
            return true;
    return false;
}

void WinMouse::Apply(const Pending& message)
{
    const int button = message.button;
    switch (message.kind) {
    case Pending::Move: m_position = message.position; break;
    case Pending::Down: m_down[button] = 1; break;
    case Pending::Up:
        if (m_down[button])
            m_clicked[button] = 1;
        m_down[button] = 0;
        break;
    case Pending::DoubleClick: m_doubleClicked[button] = 1; break;
    }
}

void WinMouse::Take(const Pending& message)
{
    if (!MustWait()) {
        Apply(message);
        return;
    }
    if (message.kind == Pending::Move && !m_pending.empty() && m_pending.back().kind == Pending::Move) {
        m_pending.back() = message; // only the last of a run of moves matters
        return;
    }
    if (m_pending.size() >= kMaxPending) {
        // A stalled loop: give up the one-transition-a-frame order rather
        // than grow without bound.
        while (!m_pending.empty()) {
            Apply(m_pending.front());
            m_pending.pop_front();
        }
        Apply(message);
        return;
    }
    m_pending.push_back(message);
}

void WinMouse::OnMove(const math::vector2& windowPoint) { Take({Pending::Move, 0, WindowToGame(windowPoint)}); }

void WinMouse::OnButtonDown(int button) { Take({Pending::Down, button, {}}); }

void WinMouse::OnButtonUp(int button) { Take({Pending::Up, button, {}}); }

void WinMouse::OnDoubleClick(int button) { Take({Pending::DoubleClick, button, {}}); }

void WinMouse::SetCoordinateTransform(float scaleX, float scaleY, float offsetX, float offsetY)
{
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    m_offsetX = offsetX;
    m_offsetY = offsetY;
}

math::vector2 WinMouse::WindowToGame(const math::vector2& p) const
{
    return math::vector2((p.x - m_offsetX) * m_scaleX, (p.y - m_offsetY) * m_scaleY);
}

Mouse* CreateWinMouse() { return new WinMouse(); }

bool HandleMouseMessage(platform::WindowHandle window, std::uint32_t message, platform::WParam, platform::LParam lParam)
{
    using namespace platform;
    auto* mouse = static_cast<WinMouse*>(Mouse::Instance());
    switch (message) {
    case WM_MOUSEMOVE:
        mouse->OnMove(math::vector2(float(std::uint32_t(lParam) & 0xFFFF), float((std::uint32_t(lParam) >> 16) & 0xFFFF)));
        return false;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        mouse->OnButtonDown(message == WM_LBUTTONDOWN ? 0 : message == WM_RBUTTONDOWN ? 1 : 2);
        SetFocus(window);
        return false;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        mouse->OnButtonUp(message == WM_LBUTTONUP ? 0 : message == WM_RBUTTONUP ? 1 : 2);
        return false;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        mouse->OnDoubleClick(message == WM_LBUTTONDBLCLK ? 0 : message == WM_RBUTTONDBLCLK ? 1 : 2);
        return false;
    default:
        return true;
    }
}
