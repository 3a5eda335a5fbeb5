/*
 * Sets up a running game around each test from process-wide singletons and takes it down
 * afterwards. SetUp points the timer at `ticks`, so game time stands still until a frame method
 * advances it. Frame then steps the timer, manager, animations and panels itself, while GameFrame
 * leaves the whole step to the application. PlayerClick is built on GameFrame and feeds the mouse
 * its messages between frames.
 */
#include "tests/support/GameWorld.h"

#include "game/main/GameRegistration.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

std::int64_t Now(void* context) { return *static_cast<std::int64_t*>(context); }

} // namespace

void GameWorld::SetUp()
{
    RegisterGame();
    // mkdtemp overwrites the six X characters in place, so it needs this writable copy, which
    // afterwards holds the real folder name.
    std::string home = std::string(::testing::TempDir()) + "qhgameXXXXXX";
    ASSERT_NE(mkdtemp(home.data()), nullptr);
    m_home = home;
    setenv("HOME", m_home.c_str(), 1);
    // An inherited value could point outside the temporary home.
    unsetenv("XDG_CONFIG_HOME");
    Profile::Destroy();
    Profile* profile = Profile::Instance();
    profile->SetCommonFactory(&CreateCommon);
    profile->SetUniqueFactory(&CreateUnique);
    ASSERT_TRUE(profile->Init("somedata", "not used"));
    ASSERT_EQ(profile->SelectOrAddPlayer("Tester"), Profile::kDone);
    ASSERT_NE(GetPlayerData(), nullptr);

    // The frame has the focus, so a resume is not turned into a pause.
    App()->Activate(true);
    ASSERT_TRUE(Levels()->GetLevels().empty());
    SignalManager::Instance();
    Functors::Instance()->Initialize();
    PanelManager::Destroy();
    PanelManager::Instance();
    Mouse::Instance();
    *Timer::Instance() = Timer(TimerClock{&Now, &ticks, 1000});
    Timer::Instance()->Update();
    ResetGlobalPause();
    SetGlobalPause(false); // the frame starts paused until it runs
    qhGameManager::Destroy();
    qhGameManager::Instance();
}

void GameWorld::TearDown()
{
    // Scenes die with their panels; the levels without one go after.
    PanelManager::Destroy();
    // The loop relies on a level's destructor taking it off the stack; otherwise GetTopLevel would
    // return the deleted pointer again.
    while (qhLevel* top = Levels()->GetTopLevel())
        delete top;
    qhGameManager::Destroy();
    ResetGlobalPause();
    SetGlobalPause(false);
    Profile::Destroy();
    // With an error code, remove_all reports a failed removal here instead of throwing out of the
    // teardown.
    std::error_code ignored;
    std::filesystem::remove_all(m_home, ignored);
}

void GameWorld::AddPanel(const char* name)
{
    auto desc = std::make_unique<PanelDesc>();
    desc->name = name;
    PanelManager::Instance()->AddDescriptor(std::move(desc));
}

bool GameWorld::IsOpen(const char* name) { return PanelManager::Instance()->FindPanel(name) != nullptr; }

int& GameWorld::Openings()
{
    static int count = 0;
    return count;
}

void GameWorld::AddCountedPanel(const char* name)
{
    // Counted panels share this one functor name and one counter, so openings of different panels
    // add up, and adding another restarts the count at zero.
    Functors::Instance()->AddPanelCreateFunc("counted", [](PaneObject*) { ++Openings(); });
    auto desc = std::make_unique<PanelDesc>();
    desc->name = name;
    desc->createFunc = Functors::Instance()->GetPanelCreateFuncID("counted");
    PanelManager::Instance()->AddDescriptor(std::move(desc));
    Openings() = 0;
}

void GameWorld::Frame(float dt)
{
    // Adding a half rounds to the nearest millisecond: 0.05 s gives 50.5, cut to 50, and 1/60 s
    // gives about 17.17, cut to 17.
    ticks += std::int64_t(dt * 1000.0f + 0.5f);
    Timer::Instance()->Update();
    qhGameManager::Instance()->Update(dt);
    AnimationManager::Instance()->Update();
    PanelManager::Instance()->Update();
}

void GameWorld::Run(float seconds, float dt)
{
    // Whole frames run until the time is reached, so 0.12 s at 0.05 s takes three frames and
    // covers 0.15 s; zero seconds runs none.
    for (float t = 0.0f; t < seconds; t += dt)
        Frame(dt);
}

void GameWorld::GameFrame(float dt)
{
    ticks += std::int64_t(dt * 1000.0f + 0.5f);
    App()->Update();
}

void GameWorld::RunGame(float seconds, float dt)
{
    for (float t = 0.0f; t < seconds; t += dt)
        GameFrame(dt);
}

void GameWorld::PlayerClick(const math::vector2& press, const math::vector2& release, bool oneFrame, float settle,
                            float after)
{
    auto* mouse = static_cast<WinMouse*>(Mouse::Instance());
    mouse->OnMove(press);
    RunGame(settle);
    mouse->OnButtonDown(0);
    if (!oneFrame)
        GameFrame();
    // A plain click sends no move between press and release.
    if (!release.Equals(press))
        mouse->OnMove(release);
    mouse->OnButtonUp(0);
    RunGame(after);
}
