#pragma once
// A scaled screen for the readers of the application's screen size: a
// window of the platform made the application's main window, whose 800 x
// 600 picture is shown scaled to 1280 x 960, 32 pixels down, on a 1280 x
// 1024 screen (full screen on a display without an 800 x 600 mode, as the
// graphics device places it), with the renderer's record of the screen
// left at the desktop's 1280 x 1024. Gone again at the end of its scope.
// Needs an X display; Ready() is false without one (the test then skips).
//
//     ScaledScreen screen(*app);
//     if (!screen.Ready())
//         GTEST_SKIP() << "no X display";
//     int w = 0, h = 0;
//     app->GetScreenSize(w, h); // 800 x 600 while scaled

#include "engine/app/Application.h"
#include "platform/Window.h"

#include <cstdlib>

class ScaledScreen {
public:
    static constexpr int kScreenWidth = 1280, kScreenHeight = 1024;
    static constexpr int kPictureWidth = 800, kPictureHeight = 600;

    explicit ScaledScreen(Application& app) : m_app(app)
    {
        m_app.GetScreenSize(m_oldWidth, m_oldHeight);
        m_oldWindow = Application::GetMainWindow();
        if (!std::getenv("DISPLAY") || !platform::RegisterWindowClass({kClass, 0, &Proc}))
            return;
        m_window = platform::CreateAppWindow(kClass, kClass, 0x96CA0000, 10, 10, 64, 48, nullptr);
        if (!m_window)
            return;
        MainWindow::Set(m_window);
        m_app.SetScreenSize(kScreenWidth, kScreenHeight);
        Scale(true);
    }
    ~ScaledScreen()
    {
        if (m_window) {
            MainWindow::Set(m_oldWindow);
            platform::DestroyAppWindow(m_window);
            m_app.SetScreenSize(m_oldWidth, m_oldHeight);
        }
        platform::UnregisterWindowClass(kClass);
    }
    ScaledScreen(const ScaledScreen&) = delete;
    ScaledScreen& operator=(const ScaledScreen&) = delete;

    bool Ready() const { return m_window != nullptr; }
    // Shown scaled, or one to one (the same window, the same record).
    void Scale(bool scaled)
    {
        platform::SetPicturePlacement(platform::GetSdlWindow(m_window), scaled, 0, 32, kScreenWidth, 960, kPictureWidth,
                                      kPictureHeight);
    }

private:
    static constexpr const char* kClass = "ScaledScreenTest";
    // The main window is the frame's to set.
    struct MainWindow : Application {
        static void Set(platform::WindowHandle window) { SetMainWindow(window); }
    };
    static platform::LResult Proc(platform::WindowHandle, std::uint32_t, platform::WParam, platform::LParam)
    {
        return 0;
    }

    Application& m_app;
    platform::WindowHandle m_window = nullptr;
    platform::WindowHandle m_oldWindow = nullptr;
    int m_oldWidth = 0, m_oldHeight = 0;
};
