/*
 * Supplies the renderer with a table of plain functions for time, mouse, screen size, cursor and
 * mode changes, so that it reaches the rest of the engine through pointers. The adapters look up
 * the timer, mouse, application and panels at each call and tolerate their absence, so the table
 * can be installed before those exist.
 */
#include "engine/app/DefaultGfxServices.h"

#include "engine/app/Application.h"
#include "engine/app/LoadingBar.h"
#include "engine/core/Mouse.h"
#include "engine/core/Timer.h"
#include "engine/render/Gfx.h"
#include "engine/ui/PanelManager.h"
#include "platform/Window.h"

namespace {

// Without a timer the frame time is 0.
float FrameTime()
{
    return Timer::Exists() ? Timer::Instance()->GetFrameTime() : 0.0f;
}

void ResetTimerSamples()
{
    if (Timer::Exists())
        Timer::Instance()->ResetSamples();
}

void RawMousePosition(float& x, float& y)
{
    // Cleared first, so the caller gets 0, 0 when there is no mouse.
    x = y = 0;
    if (!Mouse::Exists())
        return;
    const math::vector2& p = Mouse::Instance()->GetRawPosition();
    x = p.x;
    y = p.y;
}

void SetMouseTransform(float scaleX, float scaleY, float offsetX, float offsetY)
{
    // Only a WinMouse has a coordinate transform; another mouse implementation is left as it is.
    if (Mouse::Exists())
        if (auto* mouse = dynamic_cast<WinMouse*>(Mouse::Instance()))
            mouse->SetCoordinateTransform(scaleX, scaleY, offsetX, offsetY);
}

void ClipCursor(const int* rect)
{
    platform::WindowHandle window = Application::GetMainWindow();
    // Null lifts the clipping; otherwise the four values are left, top, right and bottom.
    if (!rect) {
        platform::ClipCursor(window, nullptr);
        return;
    }
    platform::WindowRect r{rect[0], rect[1], rect[2], rect[3]};
    platform::ClipCursor(window, &r);
}

void GetScreenSize(int& width, int& height)
{
    // Without an application both outputs keep the caller's values.
    if (Application* app = Application::GetInstance())
        app->GetScreenSize(width, height);
}

void SetScreenSize(int width, int height)
{
    if (Application* app = Application::GetInstance())
        app->SetScreenSize(width, height);
}

// The application hears of the new mode first, then every "fullscreen"
// check box of the open panels shows it.
void OnModeChanged(bool windowed)
{
    if (Application* app = Application::GetInstance())
        app->OnDisplayModeChanged();
    if (PanelManager::Exists())
        PanelManager::Instance()->SetFullscreenCheckBoxes(!windowed);
}

} // namespace

GfxServices DefaultGfxServices()
{
    GfxServices s;
    s.frameTime = &FrameTime;
    s.resetTimerSamples = &ResetTimerSamples;
    s.rawMousePosition = &RawMousePosition;
    s.setMouseTransform = &SetMouseTransform;
    s.clipCursor = &ClipCursor;
    s.getScreenSize = &GetScreenSize;
    s.setScreenSize = &SetScreenSize;
    s.onModeChanged = &OnModeChanged;
    s.onLoadingProgress = &LoadingBar::OnProgress;
    s.setSystemCursor = &platform::SetSystemCursor;
    s.getDesktopSize = &platform::GetScreenSize;
    return s;
}
