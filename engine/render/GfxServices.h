#pragma once
// The services of the application frame that the renderer calls: the frame
// time and its samples, the mouse, the screen size, the clocks, the system
// pointer and the window; and the events that leave the renderer (a new
// display mode, the preload's progress), which the frame hands on to the
// interface. The frame installs them (DefaultGfxServices); each one left
// empty does nothing.

#include <cstdint>

struct GfxServices {
    // Measured frame time in seconds.
    float (*frameTime)() = nullptr;
    // Drops the frame-time samples after a long loading frame.
    void (*resetTimerSamples)() = nullptr;
    // The pointer in game coordinates, unmapped.
    void (*rawMousePosition)(float& x, float& y) = nullptr;
    void (*setMouseTransform)(float scaleX, float scaleY, float offsetX, float offsetY) = nullptr;
    // Keeps the pointer inside the rectangle of the main window; null frees it.
    void (*clipCursor)(const int* rect) = nullptr;
    // The size of the screen the wide mode fills, and where it is recorded.
    void (*getScreenSize)(int& width, int& height) = nullptr;
    void (*setScreenSize)(int width, int height) = nullptr;
    // Event: the display mode has been set (windowed or full screen).
    void (*onModeChanged)(bool windowed) = nullptr;
    // Event: the loading progress (0 to 1 and on, from the base given to
    // Gfx::SetProgress), sent while Gfx::ReportLoadingProgress is on.
    void (*onLoadingProgress)(float value) = nullptr;
    // Seconds on a monotonic clock (the preload budget); the performance
    // counter when empty.
    double (*seconds)() = nullptr;
    // The system pointer: shown (as the cursor given, the arrow when null)
    // or hidden.
    void (*setSystemCursor)(bool shown, void* cursor) = nullptr;
    // The desktop's size in pixels (the wide-mode decision).
    void (*getDesktopSize)(int& width, int& height) = nullptr;
    // Places the main window for a screen mode (0 windowed, 1 full screen,
    // 2 wide full screen) at its rectangle with its style (null: none given).
    void (*placeWindow)(int mode, const int* rect, std::uint32_t style) = nullptr;
    // A pause of the given length (lost-device probing).
    void (*sleepMs)(unsigned milliseconds) = nullptr;
};
