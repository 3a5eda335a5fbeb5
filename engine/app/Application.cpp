/*
 * Takes the program from claiming its profile folder, through window, renderer and mouse set-up,
 * to a loop that handles one waiting message or else runs one update-and-draw step. The static
 * window procedure finds the application through GetInstance and turns messages into focus
 * changes, key routing and the quit flag. Losing focus opens the pause panel and raises a
 * file-level pause counter, which SetGlobalPause also guards against resuming in the background.
 * Start-up phases gather in a list on the way and are logged after the first presented frame.
 */
#include "engine/app/Application.h"

#include "engine/app/Functors.h"
#include "engine/audio/MusicManager.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/IUpdate.h"
#include "engine/core/Log.h"
#include "engine/core/Mouse.h"
#include "engine/core/SignalManager.h"
#include "engine/core/Timer.h"
#include "engine/core/TraceScope.h"
#include "engine/render/Gfx.h"
#include "engine/resources/BinaryDocument.h"
#include "engine/resources/DocumentLoading.h"
#include "engine/resources/File.h"
#include "engine/resources/OnlineScores.h"
#include "engine/resources/Profile.h"
#include "engine/resources/XmlDocument.h"
#include "engine/scene/AnimationManager.h"
#include "engine/scene/ParticleManager.h"
#include "engine/scene/TransformNode.h"
#include "engine/ui/KeyTargets.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelControl.h"
#include "engine/ui/PanelControlEditBox.h"
#include "engine/ui/PanelManager.h"
#include "platform/SingleInstance.h"
#include "platform/System.h"
#include "platform/Window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

namespace {

// The start-up phases, timed from the program's load. They go to the log
// once, after the first frame, so that writing them costs start-up nothing.
std::vector<std::pair<const char*, double>>& StartPhases()
{
    // Allocated once and not deleted, so no destructor runs at exit and the list stays usable for
    // as long as phases may be logged.
    static auto* phases = new std::vector<std::pair<const char*, double>>();
    return *phases;
}

// The default time is evaluated at each call, so a call without one records the moment of the call
// itself.
void LogStartPhase(const char* phase, double at = platform::MillisecondsSinceStart())
{
    StartPhases().emplace_back(phase, at);
}

void WriteStartPhases()
{
    for (const auto& [phase, at] : StartPhases())
        Out_log("Start-up: %s at %.1f ms", phase, at);
    StartPhases().clear();
}

// g_paused mirrors g_pauseCount > 0, so the two start values belong together: the first resume
// takes 1 to 0 and starts the game.
int g_pauseCount = 1;
bool g_paused = true;
// Set when the application's own window is destroyed; RunStep reads it to stop drawing.
bool g_quit = false;

void EmitSignal(int index, bool value)
{
    // An index without a signal is skipped silently, so callers need not check that it exists.
    if (Signal* signal = GetSignal(index))
        signal->EmitBool(value);
}

// Opens the pause panel and dims the screen.
void OpenPausePanel(Application& app)
{
    PanelManager::Instance()->AddPanel(app.GetPausePanelName(), nullptr);
    EmitSignal(SignalScreenDim, true);
}

// Keeps the order of first registration. A second registration of the same object changes nothing,
// so it is updated once per frame and cannot be deleted twice from the list.
template <class T>
void AppendOnce(std::vector<T*>& list, T* item)
{
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

} // namespace

ProfileSettings Application::CurrentSettings()
{
    ProfileSettings settings;
    settings.soundVolume = SoundManager::Instance()->GetMasterVolume();
    settings.musicVolume = MusicManager::Instance()->GetVolume();
    settings.hasSoundVolume = settings.hasMusicVolume = true;
    const bool renderer = Gfx::Exists();
    // Without a renderer this is 0, not a negative value, so ApplySettings would treat the
    // snapshot as a stored choice of windowed mode.
    settings.fullscreen = renderer && !Gfx::Instance()->IsWindowed() ? 1 : 0;
    settings.wide = renderer && Gfx::Instance()->IsWide();
    settings.hasWide = true;
    return settings;
}

void Application::ApplySettings(const ProfileSettings& settings)
{
    if (settings.hasSoundVolume)
        SoundManager::Instance()->SetMasterVolume(settings.soundVolume);
    if (settings.hasMusicVolume)
        MusicManager::Instance()->SetVolume(settings.musicVolume);
    // A negative fullscreen value means that none was stored. The application's own flag is set
    // even before a renderer exists, because window creation and InitDevice read it later.
    if (settings.fullscreen >= 0)
        if (Application* app = GetInstance())
            app->SetWindowed(settings.fullscreen == 0);
    if (settings.hasWide && Gfx::Exists())
        Gfx::Instance()->SetWide(settings.wide);
    if (Gfx::Exists() && settings.fullscreen >= 0)
        Gfx::Instance()->SetFullscreen(settings.fullscreen != 0);
}

Application::Application(void* instanceHandle) : m_instanceHandle(instanceHandle)
{
    TraceScope trace("Application::Application");
    SetDocumentObserver(&Application::OnDocumentRead);
}

Application::~Application()
{
    TraceScope trace("Application::~Application");
    SetDocumentObserver(nullptr);
    Unregister();
    // m_window is set only for a window made by CreateMainWindow, the one case in which a class
    // was registered. A window handed in by the caller leaves it null.
    if (m_window)
        platform::UnregisterWindowClass(m_name.c_str());
}

// The cast is unchecked and relies on the registered IApplication being an Application.
Application* Application::GetInstance() { return static_cast<Application*>(IApplication::GetInstance()); }

bool Application::SetErrorText(const char* text)
{
    m_errorText = text ? text : "";
    return false;
}

const char* Application::GetLanguage() const { return m_language.empty() ? "EN" : m_language.c_str(); }

void Application::SetLanguage(const char* language) { m_language = language ? language : ""; }

// Null and an empty string stay distinct through the flag: after null GetStartPanelName returns
// null, after "" it returns an empty name.
void Application::SetStartPanelName(const char* name)
{
    m_hasStartPanel = name != nullptr;
    m_startPanelName = name ? name : "";
}

void Application::SetPausePanelName(const char* name)
{
    // Keeps at most 63 characters: a name of 70 loses its last 7, a shorter one is stored whole.
    m_pausePanelName = std::string(name ? name : "").substr(0, 63);
}

// Null keeps the earlier folder. Begin looks up the default folder only while this is empty, so a
// custom one must be set before Begin.
void Application::SetUserFolder(const char* folder)
{
    if (folder)
        m_userFolder = folder;
}

void Application::GetScreenSize(int& width, int& height) const
{
    // Full screen on a display without a mode of the picture's size shows
    // the picture scaled into the desktop's mode: the screen every reader
    // places things on is then the picture (the pointer too arrives in its
    // coordinates), not the desktop the renderer recorded.
    if (platform::GetScaledPictureSize(GetMainWindow(), width, height))
        return;
    width = m_logicalWidth;
    height = m_logicalHeight;
}

void Application::SetScreenSize(int width, int height)
{
    m_logicalWidth = width;
    m_logicalHeight = height;
    // The size can serve directly as right and bottom because ComputeDisplayModes puts the wide
    // mode's corner at 0, 0.
    m_wideMode.right = width;
    m_wideMode.bottom = height;
}

void Application::AddUpdatable(IUpdate* object) { AppendOnce(m_updatables, object); }

// The slot is cleared rather than erased because Update may be walking the list by index; erasing
// here would shift the later entries and make the walk skip one.
void Application::RemoveUpdatable(IUpdate* object)
{
    auto found = std::find(m_updatables.begin(), m_updatables.end(), object);
    if (found != m_updatables.end())
        *found = nullptr;
}


bool Application::LoadData(const char* name, IData* context) { return ReadDocument(name, context); }

void Application::OnDocumentRead(const char* name)
{
    Application* app = GetInstance();
    if (!app)
        return;
    // Documents without an entry in the progress table leave the bar where it is.
    auto shown = app->m_progress.find(name);
    if (shown != app->m_progress.end() && Gfx::Exists())
        Gfx::Instance()->SetProgress(shown->second);
}

bool Application::Begin(const char* name)
{
    // A repeated call neither claims the folder nor restarts the log. The flag is set only after a
    // successful claim, so a refused start can be tried again.
    if (m_begun)
        return true;
    const char* appName = (name && *name) ? name : "Test";
    if (m_userFolder.empty())
        m_userFolder = GetSaveDirectory(appName);
    // With the folder "save" and the name "Demo" this gives "save/Demo_log.txt".
    const std::string logPath = m_userFolder + "/" + appName + "_log.txt";

    // One game at a time per profile folder, whatever else differs between
    // the two starts: the running one is asked to show its window.
    std::string profiles = Profile::DefaultFolder();
    if (profiles.empty())
        profiles = m_userFolder;
    std::string reason;
    const platform::InstanceClaim claim = platform::ClaimSingleInstance(profiles, name, reason);
    // Both results end this start. Raised ends it quietly, since the running game's window came
    // forward; Held also leaves a log line and an error text for the caller to show.
    if (claim == platform::InstanceClaim::Raised || claim == platform::InstanceClaim::Held) {
        m_otherInstance = true;
        if (claim == platform::InstanceClaim::Held) {
            // The running game's log gets the line; it is not started afresh.
            SetLogPath(logPath);
            Out_log("Another start found the profile folder %s in use and ended: %s", profiles.c_str(),
                    reason.c_str());
            SetErrorText(FormatText("%s is already running with the profile folder %s, and its window cannot be "
                                    "brought forward: %s",
                                    appName, profiles.c_str(), reason.c_str()));
        }
        return false;
    }
    m_begun = true;
    TraceScope trace("Application::Begin");
    LogStartPhase("initialising");
    StartLog(logPath, "E:$WCREV$ A:$WCREV$");
    // An unchecked claim does not stop the start. The line has to follow StartLog to land in this
    // run's log.
    if (claim == platform::InstanceClaim::Unchecked)
        Out_log("Profile folder not locked, a second game is not kept out: %s", reason.c_str());
    return true;
}

// The order matters: Begin claims the folder, the window exists before the renderer is made, and
// OnInit runs before InitDevice, so an override can still change the size, colour depth or sync
// values that the device is initialised with.
bool Application::Initialize(const char* name, CreateRendererFunction createRenderer, platform::WindowHandle parent)
{
    if (!Begin(name))
        return false;
    TraceScope trace("Application::Initialize");
    const char* appName = (name && *name) ? name : "Test";

    // Serves as both window class name and title, so it must be set before CreateMainWindow.
    m_name = appName;

    // A supplied window dictates the size: a rectangle from 100, 50 to 900, 650 gives 800 by 600.
    // m_window stays null, which marks the window as not created here, so its destruction does not
    // set g_quit.
    if (parent) {
        SetMainWindow(parent);
        platform::WindowRect rect;
        platform::GetWindowRect(parent, rect);
        m_windowedMode = DisplayMode{rect.left, rect.top, rect.right, rect.bottom, kWindowedStyle};
        m_width = rect.right - rect.left;
        m_height = rect.bottom - rect.top;
        m_windowed = true;
    } else if (!CreateMainWindow()) {
        return false;
    }
    LogStartPhase("window created");

    if (createRenderer)
        createRenderer();
    OnInit();
    bool ready = InitDevice();
    LogStartPhase("configuration read");
    return ready;
}

void Application::ComputeDisplayModes()
{
    int screenWidth = 0;
    int screenHeight = 0;
    platform::GetScreenSize(screenWidth, screenHeight);
    // The frame counts on both sides, the caption once. For 800 by 600 with a frame of 3 and a
    // caption of 20 the outer size is 806 by 626; on a 1920 by 1080 screen that centres at left
    // 557, top 227.
    int outerWidth = m_width + 2 * platform::GetDialogFrameWidth();
    int outerHeight = m_height + 2 * platform::GetDialogFrameHeight() + platform::GetCaptionHeight();
    int left = (screenWidth - outerWidth) / 2;
    int top = (screenHeight - outerHeight) / 2;
    m_windowedMode = DisplayMode{left, top, left + outerWidth, top + outerHeight, kWindowedStyle};
    m_fullscreenMode = DisplayMode{0, 0, m_width, m_height, kFullscreenStyle};
    int logicalWidth = 0;
    int logicalHeight = 0;
    // This is the member function, giving the logical picture size, not the desktop query used
    // above.
    GetScreenSize(logicalWidth, logicalHeight);
    m_wideMode = DisplayMode{0, 0, logicalWidth, logicalHeight, kFullscreenStyle};
}

bool Application::CreateMainWindow()
{
    platform::WindowClass windowClass;
    windowClass.name = m_name.c_str();
    windowClass.style = 0x2B; // own device context, double clicks, redraw on resize
    windowClass.proc = &Application::AppProc;
    std::string reason;
    if (!platform::RegisterWindowClass(windowClass, &reason)) {
        Out_log("Can't register window class");
        Out_log("%s", reason.c_str());
        return SetErrorText("Can't register window class");
    }

    // Has to come before the window is created, which takes its style and position from these
    // modes.
    ComputeDisplayModes();
    platform::WindowHandle window;
    if (m_windowed) {
        window = platform::CreateAppWindow(m_name.c_str(), m_name.c_str(), m_windowedMode.style, m_windowedMode.left,
                                           m_windowedMode.top, m_width, m_height, this, &reason);
    } else {
        window =
            platform::CreateAppWindow(m_name.c_str(), m_name.c_str(), m_fullscreenMode.style, 0, 0, 0, 0, this, &reason);
    }
    if (!window) {
        // Unregistered here because m_window is still null, so the destructor would leave the
        // class registered.
        platform::UnregisterWindowClass(m_name.c_str());
        Out_log("Can't create window");
        Out_log("%s", reason.c_str());
        return SetErrorText("Can't create window");
    }
    // Stored only after creation succeeded, so a destroy message from a failed attempt does not
    // set g_quit.
    m_window = window;
    SetMainWindow(window);
    platform::ShowAppWindow(window);
    return true;
}

bool Application::InitDevice()
{
    Gfx* gfx = Gfx::Instance();
    // The renderer receives the addresses of the mode members, so the modes have to be filled in
    // before this point.
    gfx->SetWindowParams(GetMainWindow(), &m_windowedMode, &m_fullscreenMode, &m_wideMode, m_windowedMode.style,
                         m_fullscreenMode.style, m_wideMode.style);
    if (!gfx->Init(m_width, m_height, m_windowed, m_colorDepth, m_verticalSync, m_depthBuffer))
        return false;
    LogStartPhase("graphics device ready");
    Functors::Instance()->Initialize();
    Mouse::Instance()->Init(GetMainWindow(), m_width, m_height);
    return true;
}

void Application::Run()
{
    TraceScope trace("Application::Run");
    for (;;) {
        platform::Msg msg;
        // Messages come first: a frame is updated and drawn only when none is waiting. The quit
        // message ends the loop without being dispatched.
        if (platform::PeekMessage(msg)) {
            if (msg.message == platform::WM_QUIT)
                break;
            // Characters arrive from the platform's text input as their own
            // messages; only edit boxes take them (OnCharMessage).
            platform::DispatchMessage(msg);
        } else if (!RunStep()) {
            // A false step means that the window is gone; the loop idles in 10 ms sleeps until the
            // quit message is taken.
            platform::SleepMs(10);
        }
    }
}

bool Application::RunStep()
{
    TraceScope trace("Application::RunStep");
    // One short sleep per step while in the background; the state only
    // changes through messages, which the loop takes between steps.
    if (!m_active)
        platform::SleepMs(1);
    Update();
    // Tested after the update, so a window that was destroyed by then is not drawn to.
    if (g_quit)
        return false;
    Gfx* gfx = Gfx::Instance();
    gfx->RenderFrame();
    gfx->UpdateSprites();
    // The present time is negative until a frame has been shown. The phase takes the renderer's
    // recorded time, not the later moment of this check.
    if (!m_firstFramePresented && gfx->GetFirstPresentTime() >= 0) {
        m_firstFramePresented = true;
        LogStartPhase("first frame presented", gfx->GetFirstPresentTime());
        WriteStartPhases();
    }
    return true;
}

float Application::GetFrameDelta() { return Timer::Instance()->GetDelta(); }

void Application::OnLoadingComplete()
{
    // The name is cleared only after the panel is opened; the other way round NewPanel would be
    // given null.
    PanelManager::Instance()->NewPanel(GetStartPanelName(), nullptr);
    SetStartPanelName(nullptr);
}

// Runs a fixed order: PreUpdate on the registered objects, the engine's managers, Update on the
// objects, then timer and mouse. The delta is read once, so everything in the frame receives the
// same value.
bool Application::Update()
{
    TraceScope trace("Application::Update");
    float dt = GetFrameDelta();
    // The index and the size re-read on each pass keep the loop valid when PreUpdate registers
    // more objects; those are reached in the same pass.
    for (std::size_t i = 0; i < m_updatables.size(); ++i)
        if (IUpdate* object = m_updatables[i])
            object->PreUpdate(dt);
    PanelManager::Instance()->Update();
    AnimationManager::Instance()->Update();
    ParticleManager::Instance()->Update(dt);
    SoundManager::Instance()->Update(dt);
    MusicManager* music = MusicManager::Instance();
    if (music->TakeFinishedFlag())
        music->Invoke(0);
    if (OnlineScores::Exists())
        OnlineScores::Instance()->Update();
    // Returning false from Update gives the object up for deletion. With entries A, null, B: A
    // stays, the null is erased (deleting null does nothing), B moves into index 1 and is updated
    // next, so i advances only for entries that stay.
    for (std::size_t i = 0; i < m_updatables.size();) {
        IUpdate* object = m_updatables[i];
        if (object && object->Update(dt)) {
            ++i;
            continue;
        }
        // Erased before the delete, so the destructor's removal finds nothing.
        m_updatables.erase(m_updatables.begin() + std::ptrdiff_t(i));
        delete object;
    }
    // Timer and mouse move on last, after the updates above have used this frame's state.
    Timer::Instance()->Update();
    Mouse::Instance()->EndFrame();
    return true;
}

void Application::Activate(bool active)
{
    // The window's create message arrives here before Initialize has made the renderer, hence the
    // Exists checks below. Regaining focus does not lower the pause count, so the game stays
    // paused until something resumes it.
    m_active = active;
    if (active) {
        if (MusicManager::Exists())
            MusicManager::Instance()->Resume();
        if (SoundManager::Exists())
            SoundManager::Instance()->ResumeAll();
        if (Gfx::Exists())
            Gfx::Instance()->Resume();
        EmitSignal(SignalAppActivated, true);
        return;
    }
    // Skipped when already paused, so minimising and then losing focus, two calls in a row, opens
    // one panel and raises the count from 0 to 1 only. One resume is then enough.
    if (!IsGlobalPaused()) {
        OpenPausePanel(*this);
        SetGlobalPause(true);
    }
    EmitSignal(SignalAppActivated, false);
    if (MusicManager::Exists())
        MusicManager::Instance()->StopAll();
    if (SoundManager::Exists())
        SoundManager::Instance()->PauseAll();
    if (Gfx::Exists())
        Gfx::Instance()->Pause();
}

void Application::ToggleFullscreen()
{
    // The renderer's real mode decides, so a switch made elsewhere (the
    // "fullscreen" check box) is not undone by the next Alt+Enter.
    Gfx* gfx = Gfx::Instance();
    bool windowed = gfx->IsWindowed();
    // The current windowed state is the wanted full-screen state: true while windowed switches to
    // full screen. The result is read back below because the renderer decides which mode it ends
    // up in.
    gfx->SetFullscreen(windowed);
    m_windowed = gfx->IsWindowed();
}

void Application::OnKeyDownMessage(std::uint8_t key)
{
    // An active edit box takes the key alone; neither hotkeys nor the game's OnKeyDown see what is
    // typed into it.
    if (PanelControlEditBox* box = KeyTargets::ActiveEditBox()) {
        box->OnKeyDown(key);
        return;
    }
    KeyTargets::DispatchHotkey(key);
    // Codes above 127 reach the game as negative numbers: 188 arrives as -68.
    OnKeyDown(std::int8_t(key));
}

void Application::OnKeyUpMessage(std::uint8_t key)
{
    // What counts is whether an edit box is active at the release, not at the press.
    if (!KeyTargets::ActiveEditBox())
        OnKeyUp(std::int8_t(key));
}

void Application::OnCharMessage(std::uint8_t character)
{
    PanelControlEditBox* box = KeyTargets::ActiveEditBox();
    // Control characters such as backspace (8) and Enter (13) stop here; an edit box gets those
    // keys through OnKeyDown instead.
    if (box && character >= 32 && character <= 127)
        box->OnChar(char(character));
}

void Application::OnSetCursor()
{
    int farX = m_width;
    int farY = m_height;
    Gfx* gfx = Gfx::Instance();
    if (gfx->IsWide())
        GetScreenSize(farX, farY);
    // Both corners are converted because the cursor position is in screen coordinates. The far
    // edges are exclusive: with an origin of 100 and a corner of 900, x = 899 is inside and 900 is
    // not. Outside, over the frame or caption, the arrow is shown whatever the game has chosen.
    platform::Point origin = platform::ClientToScreen(GetMainWindow(), {0, 0});
    platform::Point corner = platform::ClientToScreen(GetMainWindow(), {farX, farY});
    platform::Point cursor = platform::GetCursorPos();
    bool inside = cursor.x >= origin.x && cursor.y >= origin.y && cursor.x < corner.x && cursor.y < corner.y;
    if (!inside)
        platform::SetArrowCursor();
    else if (gfx->IsCursorShown())
        gfx->ShowCursor();
    else
        gfx->HideCursor();
}

platform::LResult Application::AppProc(platform::WindowHandle window, std::uint32_t message, platform::WParam wParam,
                                       platform::LParam lParam)
{
    using namespace platform;
    TraceScope trace("Application::AppProc");
    Application* app = GetInstance();
    switch (message) {
    case WM_CREATE:
        if (app)
            app->Activate(true);
        return 0;
    case WM_DESTROY:
        // Only a window created by the application itself sets the flag; the quit message is
        // posted in either case.
        if (app && app->m_window)
            g_quit = true;
        if (window == GetMainWindow())
            SetMainWindow(nullptr);
        PostQuitMessage(0);
        return 0;
    case WM_SIZE:
        if (app && (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED))
            app->Activate(true);
        else if (app && wParam == SIZE_MINIMIZED)
            app->Activate(false);
        return 0;
    case WM_PAINT:
        // Marks the window as painted first; otherwise the system would keep sending paint
        // messages.
        ValidateWindow(window);
        // The window's picture was damaged: draw it again even unchanged.
        Gfx::Instance()->InvalidateFrame();
        Gfx::Instance()->RenderFrame();
        Gfx::Instance()->UpdateSprites();
        return 0;
    case WM_CLOSE:
        // The message is not passed on, because default handling would destroy the window at once;
        // the exit action runs instead.
        if (app && app->CanClose())
            Functors::ExitAction(nullptr);
        return 0;
    case WM_ACTIVATEAPP:
        if (!app)
            return 0;
        if (wParam != 0) {
            app->Activate(true);
            InvalidateWindow(window);
        } else {
            app->Activate(false);
        }
        return 0;
    case WM_SETCURSOR:
        if (app)
            app->OnSetCursor();
        return 0;
    case WM_KEYDOWN:
        if (app)
            app->OnKeyDownMessage(std::uint8_t(wParam & 0xFF));
        return 0;
    case WM_KEYUP:
        if (app)
            app->OnKeyUpMessage(std::uint8_t(wParam & 0xFF));
        return 0;
    case WM_CHAR:
        if (app)
            app->OnCharMessage(std::uint8_t(wParam & 0xFF));
        return 0;
    case WM_SYSKEYDOWN:
        // Only Enter with the Alt bit set toggles the mode. The break lets other system keys, such
        // as Alt+F4, go on to the default handling below.
        if (app && (lParam & KEY_ALT_CONTEXT) && wParam == VK_RETURN)
            app->ToggleFullscreen();
        break;
    default:
        break;
    }
    // A true result sends the message on to default processing; false means that it was dealt
    // with, and 0 is returned.
    if (HandleMouseMessage(window, message, wParam, lParam))
        return DefWindowProc(window, message, wParam, lParam);
    return 0;
}

// Pauses nest: from 1, another pause gives 2 and it takes two resumes to run again. A resume from
// 1 in the background goes to 0, opens the panel and returns to 1, so g_paused ends unchanged and
// no pause signal is sent.
void SetGlobalPause(bool pause)
{
    Application* app = Application::GetInstance();
    bool wasPaused = g_paused;
    g_pauseCount += pause ? 1 : -1;
    g_paused = g_pauseCount > 0;
    if (!g_paused && app && !app->IsActive()) {
        // A resume while the window has no focus becomes the pause panel.
        OpenPausePanel(*app);
        ++g_pauseCount;
        g_paused = true;
    }
    if (g_pauseCount == 0)
        EmitSignal(SignalScreenDim, false);
    // Sent only when the state flips; going from 1 to 2 tells the listeners nothing.
    if (g_paused != wasPaused)
        EmitSignal(SignalPauseChanged, g_paused);
}

bool IsGlobalPaused() { return g_paused; }

void ReleaseNodeCallback(CallbackArg node)
{
    // A null node is ignored, here and in HideNodeCallback.
    if (auto* target = FromCallbackArg<TransformNode*>(node))
        target->Release();
}

void HideNodeCallback(CallbackArg node)
{
    if (auto* target = FromCallbackArg<TransformNode*>(node))
        target->SetVisible(false);
}

int GetGlobalPauseCount() { return g_pauseCount; }

// Sends no signals, so listeners are not told of the change.
void ResetGlobalPause()
{
    g_pauseCount = 1;
    g_paused = true;
}
