/*
 * Turns SDL events into desktop-style messages and delivers them to window procedures. A class is
 * registered first and windows are then created from it by name; live windows, classes and the
 * message queue sit in one shared state. PeekMessage pumps SDL, lets the translators fill the
 * queue and hands out one message, which the caller passes to DispatchMessage to reach the
 * procedure. Mouse positions go through the window's picture placement on the way, so procedures
 * see picture coordinates even when the picture is scaled. The shared state has no lock, so these
 * calls belong on one thread.
 */
#include "platform/Window.h"

#include "platform/SingleInstance.h"
#include "platform/gfx/GfxDevice.h"

#include <SDL.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// One application window: its SDL window, a copy of its class's settings and the placement of the
// scaled picture. The class settings are copied at creation, so unregistering the class leaves
// existing windows working.
class Window {
public:
    SDL_Window* sdl = nullptr;
    std::string className;
    std::uint32_t classStyle = 0;
    WindowProc proc = nullptr;
    void* createParam = nullptr;
    // Repaints are a flag, not queued messages, so many requests before the next paint collapse
    // into one WM_PAINT.
    bool paintPending = false;
    // The scaled picture's place in the window, when scaled.
    bool scaled = false;
    // The four sizes are divisors in the conversions below and must stay at least 1;
    // SetPicturePlacement clamps them.
    int pictureX = 0, pictureY = 0, shownWidth = 1, shownHeight = 1, pictureWidth = 1, pictureHeight = 1;

    // Window pixels to picture coordinates and back.
    Point ToPicture(int x, int y) const
    {
        if (!scaled)
            return Point{x, y};
        // Takes off the picture's offset, then scales. With an 800 x 600 picture shown at 1600 x
        // 1200 from (160, 0), window pixel (560, 300) gives (400 * 800 / 1600, 300 * 600 / 1200) =
        // (200, 150). The product is 64-bit so it cannot overflow an int. Pixels in the border
        // around the picture give values outside it, negative ones included.
        return Point{int(std::int64_t(x - pictureX) * pictureWidth / shownWidth),
                     int(std::int64_t(y - pictureY) * pictureHeight / shownHeight)};
    }
    Point FromPicture(Point p) const
    {
        if (!scaled)
            return p;
        // Scales first and adds the offset last, the reverse of ToPicture: in the same example
        // (200, 150) returns to (160 + 400, 300) = (560, 300). Integer division drops fractions,
        // so a round trip can be off by a pixel at other scales.
        return Point{pictureX + int(std::int64_t(p.x) * shownWidth / pictureWidth),
                     pictureY + int(std::int64_t(p.y) * shownHeight / pictureHeight)};
    }
};

namespace {

struct RegisteredClass {
    std::string name;
    std::uint32_t style = 0;
    WindowProc proc = nullptr;
};

struct WindowState {
    std::vector<RegisteredClass> classes;
    // Owns the windows from CreateAppWindow to DestroyAppWindow, in order of creation; the first
    // one counts as the main window.
    std::vector<Window*> windows;
    std::deque<Msg> queue;
    // Kept apart from the queue so that WM_QUIT comes out after the messages already waiting.
    bool quitPosted = false;
    bool videoStarted = false;
};

// Keeps the reason for the caller; answers false.
bool Fail(std::string* error, const std::string& why)
{
    if (error)
        *error = why;
    return false;
}

WindowState& State()
{
    // Allocated once and never deleted, so it can still be used while static objects are being
    // destroyed at exit.
    static WindowState* state = new WindowState();
    return *state;
}

// False when the video system cannot start, with the reason in error.
bool StartVideo(std::string* error = nullptr)
{
    WindowState& state = State();
    if (state.videoStarted)
        return true;
    // Closing the last window is a close request to the game, not a quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Asks X11 window managers not to switch the compositor off for this window.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // A second press counts towards a double click only within the desktop's
    // usual 4 x 4 pixel box (SDL's own default is 32 pixels around the
    // first): a quick click on something a click has just shown beside the
    // last one is a click of its own.
    SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, "2");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return Fail(error, std::string("no video: ") + SDL_GetError());
    // Set only after success, so a failed start is tried again on the next call.
    state.videoStarted = true;
    return true;
}

Window* FromSdl(std::uint32_t windowId)
{
    // Searches by SDL's id and gives null for a window that is already destroyed, whose late
    // events the translators then drop.
    for (Window* w : State().windows)
        if (SDL_GetWindowID(w->sdl) == windowId)
            return w;
    return nullptr;
}

Window* MainWindow() { return State().windows.empty() ? nullptr : State().windows.front(); }

void Post(Window* window, std::uint32_t message, WParam wParam, LParam lParam)
{
    if (window)
        State().queue.push_back(Msg{window, message, wParam, lParam});
}

// Builds the lParam of a key message: repeat count 1 in the low bits, Alt in bit 29, "was already
// down" in bit 30 and "being released" in bit 31. Without Alt, a first press gives 0x00000001, an
// auto-repeat 0x40000001 and a release 0xC0000001.
LParam KeyParam(const SDL_KeyboardEvent& key, bool up)
{
    LParam param = 1; // repeat count
    if (key.keysym.mod & KMOD_ALT)
        param |= KEY_ALT_CONTEXT;
    if (key.repeat || up)
        param |= LParam(1) << 30;
    if (up)
        param |= LParam(1) << 31;
    return param;
}

void TranslateKey(const SDL_KeyboardEvent& key)
{
    Window* window = FromSdl(key.windowID);
    std::uint8_t vk = VirtualKeyFromSdl(key.keysym.sym);
    if (!window || vk == 0)
        return;
    bool up = key.type == SDL_KEYUP;
    // The Alt key itself is tested as well, because the modifier state may no longer include Alt
    // when its own release arrives; the release then still goes out as WM_SYSKEYUP.
    bool alt = (key.keysym.mod & KMOD_ALT) || vk == VK_MENU;
    std::uint32_t message = alt ? (up ? WM_SYSKEYUP : WM_SYSKEYDOWN) : (up ? WM_KEYUP : WM_KEYDOWN);
    Post(window, message, vk, KeyParam(key, up));
}

void TranslateButton(const SDL_MouseButtonEvent& button)
{
    Window* window = FromSdl(button.windowID);
    // Drops the mouse events SDL makes up from touches.
    if (!window || button.which == SDL_TOUCH_MOUSEID)
        return;
    int index;
    switch (button.button) {
    case SDL_BUTTON_LEFT: index = 0; break;
    case SDL_BUTTON_RIGHT: index = 1; break;
    case SDL_BUTTON_MIDDLE: index = 2; break;
    default: return;
    }
    static constexpr std::uint32_t down[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static constexpr std::uint32_t up[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
    static constexpr std::uint32_t dbl[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
    std::uint32_t message;
    // A release is always a plain up message. Presses in a quick series count 1, 2, 3, 4 and come
    // out as down, double, down, double if the class asks for double clicks, and otherwise as four
    // downs.
    if (button.type == SDL_MOUSEBUTTONUP)
        message = up[index];
    else if ((window->classStyle & CLASS_DOUBLE_CLICKS) && button.clicks >= 2 && button.clicks % 2 == 0)
        message = dbl[index]; // the second press of each pair completes a double click
    else
        message = down[index];
    const Point at = window->ToPicture(button.x, button.y);
    Post(window, message, 0, MakePointParam(at.x, at.y));
}

void TranslateWindowEvent(const SDL_WindowEvent& event)
{
    Window* window = FromSdl(event.windowID);
    if (!window)
        return;
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: Post(window, WM_CLOSE, 0, 0); break;
    case SDL_WINDOWEVENT_MINIMIZED: Post(window, WM_SIZE, SIZE_MINIMIZED, 0); break;
    case SDL_WINDOWEVENT_MAXIMIZED: Post(window, WM_SIZE, SIZE_MAXIMIZED, 0); break;
    case SDL_WINDOWEVENT_RESTORED: Post(window, WM_SIZE, SIZE_RESTORED, 0); break;
    // Only marks the window; PeekMessage makes the WM_PAINT once nothing else is waiting.
    case SDL_WINDOWEVENT_EXPOSED: window->paintPending = true; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: Post(window, WM_ACTIVATEAPP, 1, 0); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: Post(window, WM_ACTIVATEAPP, 0, 0); break;
    default: break;
    }
}

void TranslateText(const SDL_TextInputEvent& text)
{
    Window* window = FromSdl(text.windowID);
    // SDL delivers UTF-8. Bytes above 127 belong to multi-byte characters and are skipped, so a
    // typed "é" sends nothing; control codes below 32 are skipped too. If the window is gone, Post
    // discards the characters.
    for (const char* c = text.text; *c; ++c) {
        auto code = static_cast<unsigned char>(*c);
        if (code >= 32 && code <= 127)
            Post(window, WM_CHAR, code, 1);
    }
}

void Translate(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT: Post(MainWindow(), WM_CLOSE, 0, 0); break; // a termination signal
    case SDL_WINDOWEVENT: TranslateWindowEvent(event.window); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: TranslateKey(event.key); break;
    case SDL_TEXTINPUT: TranslateText(event.text); break;
    case SDL_MOUSEMOTION:
        if (Window* window = FromSdl(event.motion.windowID); window && event.motion.which != SDL_TOUCH_MOUSEID) {
            // The cursor message goes ahead of the move, so the procedure can set the cursor shape
            // before it handles the new position.
            Post(window, WM_SETCURSOR, 0, 0);
            const Point at = window->ToPicture(event.motion.x, event.motion.y);
            Post(window, WM_MOUSEMOVE, 0, MakePointParam(at.x, at.y));
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: TranslateButton(event.button); break;
    default: break;
    }
}

void Pump()
{
    // Returning before TakeRaiseRequest leaves an early raise request set until video is running.
    if (!State().videoStarted)
        return;
    if (TakeRaiseRequest())
        if (Window* main = MainWindow())
            ShowAppWindow(main);
    SDL_Event event;
    while (SDL_PollEvent(&event))
        Translate(event);
}

} // namespace

bool RegisterWindowClass(const WindowClass& windowClass, std::string* error)
{
    if (!windowClass.name || !windowClass.proc)
        return Fail(error, "a window class needs a name and a procedure");
    if (!StartVideo(error))
        return false;
    // Names are unique; a second registration under a taken name fails and leaves the first
    // unchanged.
    for (const RegisteredClass& c : State().classes)
        if (c.name == windowClass.name)
            return Fail(error, "window class taken: " + c.name);
    State().classes.push_back(RegisteredClass{windowClass.name, windowClass.style, windowClass.proc});
    return true;
}

void UnregisterWindowClass(const char* name)
{
    if (!name)
        return;
    auto& classes = State().classes;
    classes.erase(std::remove_if(classes.begin(), classes.end(), [&](const RegisteredClass& c) { return c.name == name; }),
                  classes.end());
}

// Creates the window hidden, registers it, sends WM_CREATE straight to the procedure and shows it
// last if the style asks for that. Returns null, with the reason in error, when the class is
// unknown or SDL fails. The procedure's answer to WM_CREATE is ignored.
WindowHandle CreateAppWindow(const char* className, const char* caption, std::uint32_t style, int x, int y,
                             int width, int height, void* createParam, std::string* error)
{
    const RegisteredClass* found = nullptr;
    for (const RegisteredClass& c : State().classes)
        if (className && c.name == className)
            found = &c;
    if (!found) {
        Fail(error, std::string("no window class: ") + (className ? className : ""));
        return nullptr;
    }

    // The depth bits are asked for always: whether the renderer uses them is
    // decided later, and the visual is chosen with the window.
    GfxDevice::PrepareWindowAttributes(true);
    std::uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    // Without a caption the window has no border, and a width or height of zero or less then means
    // full screen. With a caption, such sizes are merely raised to 1 below.
    if (!(style & WS_CAPTION)) {
        flags |= SDL_WINDOW_BORDERLESS;
        if (width <= 0 || height <= 0) {
            // Full screen: the window covers the display from the start,
            // with or without a window manager to make it do so.
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            // These values stand if the display's bounds cannot be read.
            SDL_Rect bounds{0, 0, 800, 600};
            SDL_GetDisplayBounds(0, &bounds);
            x = bounds.x, y = bounds.y, width = bounds.w, height = bounds.h;
        }
    }
    SDL_Window* sdl = SDL_CreateWindow(caption ? caption : "", x, y, std::max(width, 1), std::max(height, 1), flags);
    if (!sdl) {
        Fail(error, std::string("no window: ") + SDL_GetError());
        return nullptr;
    }
    auto* window = new Window();
    window->sdl = sdl;
    window->className = found->name;
    window->classStyle = found->style;
    window->proc = found->proc;
    window->createParam = createParam;
    // Must come before WM_CREATE: the handle checks look in this list, so calls the procedure
    // makes on its own window would otherwise do nothing.
    State().windows.push_back(window);
    window->proc(window, WM_CREATE, 0, reinterpret_cast<LParam>(createParam));
    if (style & WS_VISIBLE)
        SDL_ShowWindow(sdl);
    return window;
}

void DestroyAppWindow(WindowHandle window)
{
    if (!IsWindow(window))
        return;
    // Sent while the window is still listed and its SDL window exists, so the procedure can use
    // the handle for its last work.
    window->proc(window, WM_DESTROY, 0, 0);
    auto& windows = State().windows;
    windows.erase(std::find(windows.begin(), windows.end(), window));
    auto& queue = State().queue;
    // Messages still queued for this window go with it, so none is handed out later with a dead
    // handle.
    queue.erase(std::remove_if(queue.begin(), queue.end(), [&](const Msg& m) { return m.window == window; }), queue.end());
    SDL_DestroyWindow(window->sdl);
    delete window;
}

bool IsWindow(WindowHandle window)
{
    const auto& windows = State().windows;
    // Compares the pointer with the live windows and never follows it, so an old handle may be
    // passed in.
    return window && std::find(windows.begin(), windows.end(), window) != windows.end();
}

void* GetCreateParam(WindowHandle window) { return IsWindow(window) ? window->createParam : nullptr; }

void ShowAppWindow(WindowHandle window)
{
    if (!IsWindow(window))
        return;
    // Show undoes hiding, restore undoes minimizing and raise brings the window to the front.
    SDL_ShowWindow(window->sdl);
    SDL_RestoreWindow(window->sdl);
    SDL_RaiseWindow(window->sdl);
}

void SetFocus(WindowHandle window)
{
    if (IsWindow(window))
        SDL_SetWindowInputFocus(window->sdl);
}

void InvalidateWindow(WindowHandle window)
{
    if (IsWindow(window))
        window->paintPending = true;
}

void ValidateWindow(WindowHandle window)
{
    if (IsWindow(window))
        window->paintPending = false;
}

// Gives the outer rectangle in screen pixels, frame included. A client area at (100, 100) with a 4
// pixel left and a 30 pixel top border starts at (96, 70). On failure rect is left untouched.
bool GetWindowRect(WindowHandle window, WindowRect& rect)
{
    if (!IsWindow(window))
        return false;
    int x = 0, y = 0, w = 0, h = 0;
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowPosition(window->sdl, &x, &y);
    SDL_GetWindowSize(window->sdl, &w, &h);
    SDL_GetWindowBordersSize(window->sdl, &top, &left, &bottom, &right);
    rect = WindowRect{x - left, y - top, x + w + right, y + h + bottom};
    return true;
}

Point ClientToScreen(WindowHandle window, Point point)
{
    if (!IsWindow(window))
        return point;
    int x = 0, y = 0;
    SDL_GetWindowPosition(window->sdl, &x, &y);
    // The point has to become window pixels before the window's position is added, because the
    // position is not scaled.
    point = window->FromPicture(point);
    return Point{point.x + x, point.y + y};
}

void GetScreenSize(int& width, int& height)
{
    width = 800;
    height = 600;
    SDL_Rect bounds;
    // Starts video if needed, so the size can be asked for before any class is registered; 800 x
    // 600 remains when that fails.
    if (StartVideo() && SDL_GetDisplayBounds(0, &bounds) == 0) {
        width = bounds.w;
        height = bounds.h;
    }
}

int GetDialogFrameWidth() { return 0; }
int GetDialogFrameHeight() { return 0; }
int GetCaptionHeight() { return 0; }

Point GetCursorPos()
{
    Point p;
    if (State().videoStarted)
        SDL_GetGlobalMouseState(&p.x, &p.y);
    return p;
}

void SetCursorPos(int x, int y)
{
    if (State().videoStarted)
        SDL_WarpMouseGlobal(x, y);
}

void ClipCursor(WindowHandle window, const WindowRect* rect)
{
    if (!IsWindow(window))
        return;
    // A null rect lifts the confinement.
    if (!rect) {
        SDL_SetWindowMouseRect(window->sdl, nullptr);
        return;
    }
    const Point from = window->FromPicture({rect->left, rect->top});
    const Point to = window->FromPicture({rect->right, rect->bottom});
    // Both corners are converted and the size is taken from the results, so the limits match the
    // picture's edges as ClientToScreen would place them.
    SDL_Rect r{from.x, from.y, to.x - from.x, to.y - from.y};
    SDL_SetWindowMouseRect(window->sdl, &r);
}

void* CreateColorCursor(const std::uint32_t* pixels, int width, int height, int hotX, int hotY)
{
    // The hot spot must lie inside the image, so for a width of 32 the largest hotX is 31.
    if (!pixels || width <= 0 || height <= 0 || hotX < 0 || hotY < 0 || hotX >= width || hotY >= height ||
        !StartVideo())
        return nullptr;
    // The surface borrows the caller's pixels, rows packed at 4 bytes per pixel. It is freed once
    // the cursor is made, and the cursor goes back to the caller to release through FreeCursor.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return nullptr;
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotX, hotY);
    SDL_FreeSurface(surface);
    return cursor;
}

void FreeCursor(void* cursor)
{
    if (cursor && State().videoStarted)
        SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor));
}

void SetArrowCursor()
{
    if (!State().videoStarted)
        return;
    SDL_SetCursor(SDL_GetDefaultCursor());
    SDL_ShowCursor(SDL_ENABLE);
}

// Hiding takes priority over the cursor passed in; when shown, a null cursor means the arrow.
void SetSystemCursor(bool shown, void* cursor)
{
    if (!shown) {
        if (SDL_WasInit(SDL_INIT_VIDEO))
            SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    if (cursor && SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_SetCursor(static_cast<SDL_Cursor*>(cursor));
        SDL_ShowCursor(SDL_ENABLE);
        return;
    }
    SetArrowCursor();
}

// Hands out at most one message without waiting, in fixed order: queued messages, then a posted
// quit, then paint. False means there is nothing to do now.
bool PeekMessage(Msg& msg)
{
    Pump();
    WindowState& state = State();
    if (!state.queue.empty()) {
        msg = state.queue.front();
        state.queue.pop_front();
        return true;
    }
    if (state.quitPosted) {
        // Cleared as it is delivered, so one PostQuitMessage, or several before this point, yield
        // a single WM_QUIT.
        state.quitPosted = false;
        msg = Msg{nullptr, WM_QUIT, 0, 0};
        return true;
    }
    for (Window* window : state.windows) {
        // Windows are tried in order of creation. A procedure that neither validates its window
        // nor passes WM_PAINT to DefWindowProc gets the message again on each call, and a loop
        // that drains until false never ends.
        if (window->paintPending) {
            // Stays pending until the window procedure validates the window.
            msg = Msg{window, WM_PAINT, 0, 0};
            return true;
        }
    }
    return false;
}

LResult DispatchMessage(const Msg& msg)
{
    // A null window, as WM_QUIT carries, and a window destroyed since the message was taken both
    // end here.
    if (!IsWindow(msg.window))
        return 0;
    return msg.window->proc(msg.window, msg.message, msg.wParam, msg.lParam);
}

void PostMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam)
{
    if (IsWindow(window))
        Post(window, message, wParam, lParam);
}

void PostQuitMessage(int) { State().quitPosted = true; }

LResult DefWindowProc(WindowHandle window, std::uint32_t message, WParam, LParam)
{
    // Clears the pending paint for procedures that do not paint themselves; without it WM_PAINT
    // would keep coming.
    if (message == WM_PAINT)
        ValidateWindow(window);
    return 0;
}

// Maps an SDL key code to a virtual-key code, or 0 for keys without one, which TranslateKey then
// drops. Letters move from SDL's lower case to upper case: SDLK_c gives 'A' + 2 = 'C'. Left and
// right modifiers share one code.
std::uint8_t VirtualKeyFromSdl(std::int32_t key)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return std::uint8_t('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return std::uint8_t(key);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return std::uint8_t(VK_F1 + (key - SDLK_F1));
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return std::uint8_t(0x61 + (key - SDLK_KP_1)); // numeric keypad 1..9
    switch (key) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    // Handled apart from the range above because SDL numbers keypad 0 after keypad 9.
    case SDLK_KP_0: return 0x60;
    default: return 0;
    }
}

// Records where the picture appears in its window, which the mouse translation, ClientToScreen and
// ClipCursor then use. A size of zero or less turns scaling off, and the clamping to 1 keeps the
// stored divisors valid. An unknown SDL window changes nothing.
void SetPicturePlacement(SDL_Window* sdl, bool scaled, int x, int y, int width, int height, int pictureWidth,
                         int pictureHeight)
{
    for (Window* w : State().windows) {
        if (w->sdl != sdl)
            continue;
        w->scaled = scaled && width > 0 && height > 0 && pictureWidth > 0 && pictureHeight > 0;
        w->pictureX = x, w->pictureY = y;
        w->shownWidth = std::max(width, 1), w->shownHeight = std::max(height, 1);
        w->pictureWidth = std::max(pictureWidth, 1), w->pictureHeight = std::max(pictureHeight, 1);
    }
}

bool GetScaledPictureSize(WindowHandle window, int& width, int& height)
{
    // False also when the picture is unscaled; width and height then keep the caller's values.
    if (!IsWindow(window) || !window->scaled)
        return false;
    width = window->pictureWidth;
    height = window->pictureHeight;
    return true;
}

SDL_Window* GetSdlWindow(WindowHandle window)
{
    return IsWindow(window) ? window->sdl : nullptr;
}

} // namespace platform
