#pragma once
// The window and its message queue: window classes with a window procedure,
// one SDL window per created window, and a Peek/Dispatch queue that turns SDL
// events into the window messages of Message.h.

#include "platform/Message.h"

#include <cstdint>
#include <string>

struct SDL_Window;

namespace platform {

// Class style bit: presses that complete a double click arrive as
// WM_xBUTTONDBLCLK instead of WM_xBUTTONDOWN.
inline constexpr std::uint32_t CLASS_DOUBLE_CLICKS = 0x0008;

// Window style bits the frame uses; a window without WS_CAPTION is a
// borderless full-screen window.
inline constexpr std::uint32_t WS_POPUP = 0x80000000;
inline constexpr std::uint32_t WS_VISIBLE = 0x10000000;
inline constexpr std::uint32_t WS_CAPTION = 0x00C00000;

struct WindowRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct Point {
    int x = 0;
    int y = 0;
};

struct WindowClass {
    const char* name = nullptr;
    std::uint32_t style = 0;
    WindowProc proc = nullptr;
};

// Registers a class by name; false when the name is taken or the video
// system cannot start, with the reason in error.
bool RegisterWindowClass(const WindowClass& windowClass, std::string* error = nullptr);
void UnregisterWindowClass(const char* name);

// Creates a window of a registered class. Position and size are of the
// client area (the desktop draws the frame around it). WM_CREATE is sent to
// the window procedure before this returns; null on failure, with the
// reason in error.
WindowHandle CreateAppWindow(const char* className, const char* caption, std::uint32_t style, int x, int y,
                             int width, int height, void* createParam, std::string* error = nullptr);
// Sends WM_DESTROY, then closes the window. Nothing for a dead handle.
void DestroyAppWindow(WindowHandle window);
// Whether the handle names a live window.
bool IsWindow(WindowHandle window);
void* GetCreateParam(WindowHandle window);

// Shows, restores and raises the window.
void ShowAppWindow(WindowHandle window);
void SetFocus(WindowHandle window);
// Asks for a WM_PAINT; ValidateWindow drops a pending one.
void InvalidateWindow(WindowHandle window);
void ValidateWindow(WindowHandle window);

// Outer rectangle in screen coordinates; false for a dead handle.
bool GetWindowRect(WindowHandle window, WindowRect& rect);
Point ClientToScreen(WindowHandle window, Point point);
// Size of the desktop the windows open on.
void GetScreenSize(int& width, int& height);
// Frame sizes the desktop adds around a client area (0: the window manager
// draws its frame outside the window).
int GetDialogFrameWidth();
int GetDialogFrameHeight();
int GetCaptionHeight();

// The pointer in screen coordinates, and moving it there.
Point GetCursorPos();
void SetCursorPos(int x, int y);
// Keeps the pointer inside the rectangle (client coordinates of the window);
// null frees it.
void ClipCursor(WindowHandle window, const WindowRect* rect);
// The system's standard arrow pointer, visible.
void SetArrowCursor();
// The system pointer shown as the cursor given (an SDL cursor; the arrow
// when null) or hidden. Nothing happens before the video system starts.
void SetSystemCursor(bool shown, void* cursor);

// A colour pointer of width x height pixels 0xAARRGGBB, rows top down, with
// its hot spot; the system keeps its own copy of the pixels. Starts the video
// system when needed; null when a pointer cannot be made. The handle is what
// the renderer's system-cursor service shows.
void* CreateColorCursor(const std::uint32_t* pixels, int width, int height, int hotX, int hotY);
void FreeCursor(void* cursor);

// Takes the next message: posted messages first, then WM_QUIT once quit was
// posted, then a pending WM_PAINT. False when none is waiting.
bool PeekMessage(Msg& msg);
LResult DispatchMessage(const Msg& msg);
void PostMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam);
void PostQuitMessage(int exitCode);
// What a window procedure answers for a message it does not handle.
LResult DefWindowProc(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam);

// The Windows virtual-key byte of an SDL key code, 0 for keys without one.
std::uint8_t VirtualKeyFromSdl(std::int32_t sdlKey);

// A window whose picture is drawn scaled (full screen on the desktop's
// mode) at x, y, width, height in window pixels: pointer positions then
// arrive in picture coordinates, and the client coordinates the window
// functions take (ClientToScreen, ClipCursor) are picture coordinates too.
// The graphics device sets it; scaled false maps one to one again.
void SetPicturePlacement(SDL_Window* window, bool scaled, int x, int y, int width, int height, int pictureWidth,
                         int pictureHeight);
// The picture's size, when the window's picture is drawn scaled (as the
// graphics device last placed it); false, with nothing written, when it is
// drawn one to one or the window is gone.
bool GetScaledPictureSize(WindowHandle window, int& width, int& height);

// The SDL window behind a handle (made with SDL_WINDOW_OPENGL and the
// graphics device's attributes), null for a dead handle.
SDL_Window* GetSdlWindow(WindowHandle window);

} // namespace platform
