#include "game/flow/qhApplication.h"

#include "engine/core/SignalManager.h"
#include "engine/core/Timer.h"
#include "engine/ui/PanelManager.h"

qhApplication::qhApplication()
{
    m_windowIconId = 101;
    m_width = 800;
    m_height = 600;
    m_verticalSync = true;
    // Windowed until the profiles carry the player's screen setting.
    m_windowed = true;
}

qhApplication::~qhApplication() = default;

bool qhApplication::InitDevice()
{
    if (!Application::InitDevice())
        return SetErrorText("Can't init app");
    // The game's own actions and panel functions come with the game.
    return LoadConfig("Data/config.xml", true);
}

void qhApplication::OnLoadingComplete() { PanelManager::Instance()->NewPanel("MainMenu", nullptr); }

void qhApplication::Run() { Application::Run(); }

void qhApplication::OnExit() {}

float qhApplication::GetFrameDelta() { return Timer::Instance()->GetFrameTime(); }

void qhApplication::OnInit()
{
    // Two signals of the game's own, added before anything connects.
    SignalManager::Instance()->AddSignals(2);
}

bool qhApplication::Update()
{
    Application::Update();
    return true;
}
