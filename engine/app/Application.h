#pragma once
// The application frame: window, message loop, per-frame update order,
// focus handling, pause counter, keyboard routing and start-up state.

#include "engine/core/Callback.h"
#include "engine/core/IApplication.h"
#include "engine/render/DisplayModes.h"
#include "platform/Message.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

struct ProfileSettings;
class IUpdate;
class IData;
class CustomData;
class PanelControlProgress;
class TransformNode;

// A logo of the start-up queue.
struct LogoRecord {
    std::string name;
    float time = 0.0f;
    float hold = 0.0f;
    bool panel = false;
};

// The data version of the "Version" element (0.1 before one).
struct DataVersion {
    int major = 0;
    int minor = 1;
};
DataVersion& GetDataVersion();

class Application : public IApplication {
public:
    // Makes the renderer singleton; handed to Initialize.
    using CreateRendererFunction = void (*)();

    static constexpr std::uint32_t kWindowedStyle = 0x96CA0000;
    static constexpr std::uint32_t kFullscreenStyle = 0x90000000;

    explicit Application(void* instanceHandle = nullptr);
    ~Application() override;

    // Renderer, actions and mouse; called last by Initialize.
    virtual bool InitDevice();
    // The first steps of a start, before anything is read: the profile
    // folder is claimed for this game alone, then the log is started (the
    // previous run's log is kept as the older copy). False when another
    // game holds the folder: its window is asked to come forward, and when
    // that cannot be done a log line and the error text say so. Initialize
    // runs it when it has not run.
    bool Begin(const char* name);
    // Log, window and renderer. False when another instance runs (its window
    // is shown), or on a failure (the error text says which).
    virtual bool Initialize(const char* name, CreateRendererFunction createRenderer,
                            platform::WindowHandle parent);
    // The message loop; returns when the quit message arrives.
    virtual void Run();
    // The game writes its state; called by the "exit" action.
    virtual void OnExit() = 0;
    virtual void ReservedHook() {}
    virtual void OnDisplayModeChanged() {}
    // One idle step: update, then draw unless the window is gone.
    virtual bool RunStep();
    // The frame time handed to every update of the frame.
    virtual float GetFrameDelta();
    virtual void OnInit() {}
    virtual void OnKeyDown(std::int8_t key) {}
    virtual void OnKeyUp(std::int8_t key) {}
    // Opens the start panel once a loading screen has finished.
    virtual void OnLoadingComplete();
    // The engine's frame update.
    virtual bool Update();
    virtual void Activate(bool active);

    // The window procedure of the main window.
    static platform::LResult AppProc(platform::WindowHandle window, std::uint32_t message, platform::WParam wParam,
                                     platform::LParam lParam);

    // The one application, or null before it is made and after it is gone.
    static Application* GetInstance();

    void SetInstance(void* instanceHandle) { m_instanceHandle = instanceHandle; }
    const char* GetErrorText() const { return m_errorText.empty() ? nullptr : m_errorText.c_str(); }
    // Keeps a copy of the text; answers false so a failing step can return it.
    bool SetErrorText(const char* text);
    // Whether Initialize found another instance of the program running.
    bool IsOtherInstanceRunning() const { return m_otherInstance; }
    bool IsActive() const { return m_active; }
    bool IsWindowed() const { return m_windowed; }
    // The player's stored setting, before the renderer is made.
    void SetWindowed(bool windowed) { m_windowed = windowed; }
    // Two-letter language code, "EN" while none is set.
    const char* GetLanguage() const override;
    void SetLanguage(const char* language);
    void SetStartPanelName(const char* name) override;
    const char* GetStartPanelName() const { return m_hasStartPanel ? m_startPanelName.c_str() : nullptr; }
    void SetPausePanelName(const char* name);
    const char* GetPausePanelName() const { return m_pausePanelName.c_str(); }
    void SetUserFolder(const char* folder);
    const char* GetUserFolder() const { return m_userFolder.c_str(); }
    // The screen the game is shown on: the picture's size while the
    // picture is shown scaled (full screen on a display without a mode of
    // its size), else the size the renderer recorded (the wide mode's).
    void GetScreenSize(int& width, int& height) const override;
    void SetScreenSize(int width, int height);
    const char* GetName() const { return m_name.c_str(); }

    void AddUpdatable(IUpdate* object) override;
    // Leaves a null entry, dropped by the next update.
    void RemoveUpdatable(IUpdate* object) override;

    // Reads one document with the XML or binary reader; a progress value
    // given for its name is shown once it has loaded.
    // Reads one document with the XML or binary reader (ReadDocument).
    bool LoadData(const char* name, IData* context);

    // One pass over the configuration document: with logos only its "Logo"
    // elements (then the logos show), else everything else.
    bool LoadConfig(const char* path, bool withLogos);
    // The current logo has finished: the next one, or the second pass.
    void NextLogo() override;
    void QueueLogo(const char* name, float time, float hold, bool panel);
    std::size_t GetLogoCount() const { return m_logos.size(); }
    // Progress shown after the named document has loaded.
    void SetProgressValue(const char* name, float value);
    const std::map<std::string, float>& GetProgressTable() const { return m_progress; }
    // The control named "progress" below the panel, or null.
    static PanelControlProgress* FindProgressBar(TransformNode* panel);
    // A document read: the loading bar takes the value given for it.
    static void OnDocumentRead(const char* name);
    void SetOnline(bool online) { m_online = online; }
    bool IsOnline() const { return m_online; }
    bool CanClose() const { return true; }

    void OnKeyDownMessage(std::uint8_t key);
    void OnKeyUpMessage(std::uint8_t key);
    void OnCharMessage(std::uint8_t character);
    void ToggleFullscreen();

    // The settings the player's common file keeps, as the program has them
    // now, and the settings read from it put in place (the volumes, the
    // window mode of the next start and the renderer's mode).
    static ProfileSettings CurrentSettings();
    static void ApplySettings(const ProfileSettings& settings);

protected:
    void* m_instanceHandle = nullptr;
    bool m_active = false;
    std::string m_name;
    int m_width = 800;
    int m_height = 600;
    int m_colorDepth = 32;
    bool m_verticalSync = false;
    bool m_windowed = true;
    bool m_depthBuffer = true;
    std::string m_classIconName;
    int m_windowIconId = 101;
    bool m_online = false;
    std::vector<IUpdate*> m_updatables;
    platform::WindowHandle m_window = nullptr;
    DisplayMode m_windowedMode;
    DisplayMode m_fullscreenMode;
    DisplayMode m_wideMode;
    std::string m_errorText;
    std::string m_userFolder;
    std::string m_pausePanelName = "GlobalPause";
    std::string m_language;
    std::string m_startPanelName;
    bool m_hasStartPanel = false;
    int m_logicalWidth = 1280;
    int m_logicalHeight = 720;
    bool m_otherInstance = false;
    bool m_begun = false; // Begin has claimed the profile folder and started the log
    bool m_firstFramePresented = false; // the start-up phases are logged once
    std::deque<LogoRecord> m_logos;
    std::string m_configPath;
    std::map<std::string, float> m_progress;

private:
    void ComputeDisplayModes();
    bool CreateMainWindow();
    void OnSetCursor();
};

// The program-wide pause counter: starts at 1 (paused) until the game
// resumes. Pause counts up, resume down; paused while the count is above 0.
void SetGlobalPause(bool pause);
bool IsGlobalPaused();
// The counter itself (it may go below zero after unmatched resumes).
int GetGlobalPauseCount();
// Puts the counter back to its start value (for tests and restarts).
void ResetGlobalPause();

// Animation-end functions for game code; the argument is the node.
void ReleaseNodeCallback(CallbackArg node); // releases the node and its children
void HideNodeCallback(CallbackArg node);    // hides the node
