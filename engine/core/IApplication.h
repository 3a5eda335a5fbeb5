#pragma once
// The application frame as the engine's lower folders reach it: documents,
// the language, the screen size, the main window and the objects the frame
// updates and routes keys to. The frame (engine/app's Application)
// registers itself while it lives; callers check for none.

#include "platform/Message.h"

class IUpdate;

class IApplication {
public:
    // The living frame, or null.
    static IApplication* GetInstance();
    // The window the frame draws into, null before it exists.
    static platform::WindowHandle GetMainWindow();

    // Two-letter language code, "EN" while none is set.
    virtual const char* GetLanguage() const = 0;
    virtual void GetScreenSize(int& width, int& height) const = 0;
    virtual void AddUpdatable(IUpdate* object) = 0;
    // Leaves a null entry, dropped by the next update.
    virtual void RemoveUpdatable(IUpdate* object) = 0;
    // The panel opened once the start-up has finished; null clears it.
    virtual void SetStartPanelName(const char* name) = 0;
    // The current logo has finished: the next one, or the second pass.
    virtual void NextLogo() = 0;

protected:
    IApplication();
    virtual ~IApplication();
    IApplication(const IApplication&) = delete;
    IApplication& operator=(const IApplication&) = delete;

    // Unregisters early (a frame being destroyed is no longer reachable).
    void Unregister();
    static void SetMainWindow(platform::WindowHandle window);
};
