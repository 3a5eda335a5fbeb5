#include "engine/render/Gfx.h"

#include "platform/Window.h"

// Stand-in until the renderer lands: it only clears the window each frame
// and keeps the flags it is given.

void Gfx::SetWindowParams(platform::WindowHandle window, const DisplayMode*, const DisplayMode*, const DisplayMode*,
                          std::uint32_t, std::uint32_t, std::uint32_t)
{
    m_window = window;
}

bool Gfx::Init(int, int, bool windowed, int, bool, bool)
{
    m_windowed = windowed;
    return true;
}

void Gfx::RenderFrame() { platform::PresentBlank(m_window); }
void Gfx::UpdateSprites() {}
void Gfx::ShowCursor() { m_cursorShown = true; }
void Gfx::HideCursor() { m_cursorShown = false; }
bool Gfx::IsCursorShown() const { return m_cursorShown; }
bool Gfx::IsWide() const { return false; }
void Gfx::SetFullscreen(bool fullscreen) { m_windowed = !fullscreen; }
bool Gfx::IsWindowed() const { return m_windowed; }
void Gfx::Pause() {}
void Gfx::Resume() {}
void Gfx::SetProgress(float) {}

Gfx* CreateGfxDevice() { return new Gfx(); }
