#pragma once
// The renderer interface, with the operations the application frame calls.

#include "engine/core/Singleton.h"
#include "platform/Message.h"

#include <cstdint>

struct DisplayMode;

class Gfx : public Singleton<Gfx> {
public:
    Gfx() = default;
    virtual ~Gfx() = default;

    // The main window and the window rectangle and style of each display mode.
    virtual void SetWindowParams(platform::WindowHandle window, const DisplayMode* windowed,
                                 const DisplayMode* fullscreen, const DisplayMode* wide, std::uint32_t windowedStyle,
                                 std::uint32_t fullscreenStyle, std::uint32_t wideStyle);
    virtual bool Init(int width, int height, bool windowed, int colorDepth, bool verticalSync, bool depthBuffer);
    virtual void RenderFrame();
    virtual void UpdateSprites();
    virtual void ShowCursor();
    virtual void HideCursor();
    virtual bool IsCursorShown() const;
    virtual bool IsWide() const;
    virtual void SetFullscreen(bool fullscreen);
    virtual bool IsWindowed() const;
    virtual void Pause();
    virtual void Resume();
    virtual void SetProgress(float progress);

protected:
    platform::WindowHandle m_window = nullptr;
    bool m_windowed = true;
    bool m_cursorShown = true;
};

// Makes the renderer; the factory Singleton<Gfx> uses.
Gfx* CreateGfxDevice();

template <>
struct SingletonFactory<Gfx> {
    static Gfx* Make() { return CreateGfxDevice(); }
};
