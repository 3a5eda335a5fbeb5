#pragma once
// Window messages and key codes as the engine's window procedure sees them.
// The values follow the classic desktop message numbering so that code
// written against it (mouse handler, keyboard routing) reads naturally.

#include <cstdint>

namespace platform {

class Window;

using WindowHandle = Window*;
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

// Window procedure: called for every message dispatched to a window.
using WindowProc = LResult (*)(WindowHandle, std::uint32_t message, WParam, LParam);

struct Msg {
    WindowHandle window = nullptr;
    std::uint32_t message = 0;
    WParam wParam = 0;
    LParam lParam = 0;
};

inline constexpr std::uint32_t WM_NULL = 0x0000;
inline constexpr std::uint32_t WM_CREATE = 0x0001;
inline constexpr std::uint32_t WM_DESTROY = 0x0002;
inline constexpr std::uint32_t WM_SIZE = 0x0005;
inline constexpr std::uint32_t WM_SETFOCUS = 0x0007;
inline constexpr std::uint32_t WM_KILLFOCUS = 0x0008;
inline constexpr std::uint32_t WM_PAINT = 0x000F;
inline constexpr std::uint32_t WM_CLOSE = 0x0010;
inline constexpr std::uint32_t WM_QUIT = 0x0012;
inline constexpr std::uint32_t WM_ACTIVATEAPP = 0x001C;
inline constexpr std::uint32_t WM_SETCURSOR = 0x0020;
inline constexpr std::uint32_t WM_KEYDOWN = 0x0100;
inline constexpr std::uint32_t WM_KEYUP = 0x0101;
inline constexpr std::uint32_t WM_CHAR = 0x0102;
inline constexpr std::uint32_t WM_SYSKEYDOWN = 0x0104;
inline constexpr std::uint32_t WM_SYSKEYUP = 0x0105;
inline constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr std::uint32_t WM_RBUTTONDBLCLK = 0x0206;
inline constexpr std::uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr std::uint32_t WM_MBUTTONUP = 0x0208;
inline constexpr std::uint32_t WM_MBUTTONDBLCLK = 0x0209;
inline constexpr std::uint32_t WM_MOUSEWHEEL = 0x020A;

// WM_SIZE wParam values.
inline constexpr WParam SIZE_RESTORED = 0;
inline constexpr WParam SIZE_MINIMIZED = 1;
inline constexpr WParam SIZE_MAXIMIZED = 2;

// Bit 29 of a key message's lParam: the Alt key was held.
inline constexpr LParam KEY_ALT_CONTEXT = LParam(1) << 29;

// Virtual-key codes ('A'..'Z' and '0'..'9' are their ASCII values).
inline constexpr std::uint8_t VK_BACK = 8;
inline constexpr std::uint8_t VK_TAB = 9;
inline constexpr std::uint8_t VK_RETURN = 13;
inline constexpr std::uint8_t VK_SHIFT = 16;
inline constexpr std::uint8_t VK_CONTROL = 17;
inline constexpr std::uint8_t VK_MENU = 18;
inline constexpr std::uint8_t VK_PAUSE = 19;
inline constexpr std::uint8_t VK_ESCAPE = 27;
inline constexpr std::uint8_t VK_SPACE = 32;
inline constexpr std::uint8_t VK_PRIOR = 33;
inline constexpr std::uint8_t VK_NEXT = 34;
inline constexpr std::uint8_t VK_END = 35;
inline constexpr std::uint8_t VK_HOME = 36;
inline constexpr std::uint8_t VK_LEFT = 37;
inline constexpr std::uint8_t VK_UP = 38;
inline constexpr std::uint8_t VK_RIGHT = 39;
inline constexpr std::uint8_t VK_DOWN = 40;
inline constexpr std::uint8_t VK_INSERT = 45;
inline constexpr std::uint8_t VK_DELETE = 46;
inline constexpr std::uint8_t VK_F1 = 0x70;
inline constexpr std::uint8_t VK_F12 = 0x7B;

// Packs a client point into an lParam as mouse messages carry it.
constexpr LParam MakePointParam(int x, int y)
{
    return LParam((std::uint32_t(std::uint16_t(x))) | (std::uint32_t(std::uint16_t(y)) << 16));
}

} // namespace platform
