#pragma once
// What the game-flow tests share: panels and animations stepped by a frame
// clock of their own, a fresh game manager, the application's level stack
// (empty at the start of each test), a current player in a home folder of
// the test's own, and a level that records what the manager asks of it.

#include "engine/core/Application.h"
#include "engine/core/Functors.h"
#include "engine/core/Mouse.h"
#include "engine/core/SignalManager.h"
#include "engine/core/Timer.h"
#include "engine/resources/Profile.h"
#include "engine/scene/AnimationManager.h"
#include "engine/ui/PanelManager.h"
#include "game/adventure/qhLevel.h"
#include "game/flow/qhApplication.h"
#include "game/flow/qhGameData.h"
#include "game/flow/qhGameManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct RecordingLevel : qhLevel {
    std::vector<int> pendingChanges; // 1 block started, 0 ended
    float reviewDelay = -1.0f;
    int reviewTransition = -1;
    int resumes = 0;
    void RunPendingChange(bool blocked) override { pendingChanges.push_back(blocked ? 1 : 0); }
    void ReviewCommand(CommandRecord& record) override
    {
        if (reviewDelay >= 0.0f)
            record.delay = reviewDelay;
        if (reviewTransition >= 0)
            record.transition = reviewTransition;
    }
    void Resume() override { ++resumes; }
    // What each frame's update saw: the log entry and whether the left
    // button had gone down this frame.
    std::vector<std::string>* log = nullptr;
    std::vector<bool> pressesSeen;
    bool Update(float dt) override
    {
        if (log)
            log->push_back("level");
        pressesSeen.push_back(Mouse::Instance()->WasPressed(0));
        return qhLevel::Update(dt);
    }
};

struct GameWorld : ::testing::Test {
    static std::int64_t Now(void* context) { return *static_cast<std::int64_t*>(context); }
    std::int64_t ticks = 0;

    static qhApplication* App() { return qhApplication::Instance(); }

    void SetUp() override
    {
        std::string home = std::string(::testing::TempDir()) + "qhgameXXXXXX";
        ASSERT_NE(mkdtemp(home.data()), nullptr);
        m_home = home;
        setenv("HOME", m_home.c_str(), 1);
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
        ASSERT_TRUE(App()->GetLevels().empty());
        SignalManager::Instance();
        Functors::Instance()->Initialize();
        PanelManager::Destroy();
        PanelManager::Instance();
        Mouse::Instance();
        *Timer::Instance() = Timer(TimerClock{&GameWorld::Now, &ticks, 1000});
        Timer::Instance()->Update();
        ResetGlobalPause();
        SetGlobalPause(false); // the frame starts paused until it runs
        qhGameManager::Destroy();
        qhGameManager::Instance();
    }
    void TearDown() override
    {
        // Scenes die with their panels; the levels without one go after.
        PanelManager::Destroy();
        while (qhLevel* top = App()->GetTopLevel())
            delete top;
        qhGameManager::Destroy();
        ResetGlobalPause();
        SetGlobalPause(false);
        Profile::Destroy();
        std::error_code ignored;
        std::filesystem::remove_all(m_home, ignored);
    }
    std::string m_home;

    // A panel document of that name (empty) so the panel opens.
    static void AddPanel(const char* name)
    {
        auto desc = std::make_unique<PanelDesc>();
        desc->name = name;
        PanelManager::Instance()->AddDescriptor(std::move(desc));
    }
    static bool IsOpen(const char* name) { return PanelManager::Instance()->FindPanel(name) != nullptr; }
    // A panel document of that name whose panels count how often one opens.
    static int& Openings()
    {
        static int count = 0;
        return count;
    }
    static void AddCountedPanel(const char* name)
    {
        Functors::Instance()->AddPanelCreateFunc("counted", [](PaneObject*) { ++Openings(); });
        auto desc = std::make_unique<PanelDesc>();
        desc->name = name;
        desc->createFunc = Functors::Instance()->GetPanelCreateFuncID("counted");
        PanelManager::Instance()->AddDescriptor(std::move(desc));
        Openings() = 0;
    }

    // One frame: the timer, the manager, animations and panels.
    void Frame(float dt = 0.05f)
    {
        ticks += std::int64_t(dt * 1000.0f + 0.5f);
        Timer::Instance()->Update();
        qhGameManager::Instance()->Update(dt);
        AnimationManager::Instance()->Update();
        PanelManager::Instance()->Update();
    }
    // One frame as the message loop runs it: the game manager, the bar and
    // the top level on the smoothed frame time, then the engine's update
    // (updatables such as movers, panels, animations, the clock, the mouse).
    void GameFrame(float dt = 0.05f)
    {
        ticks += std::int64_t(dt * 1000.0f + 0.5f);
        App()->Update();
    }
    void RunGame(float seconds, float dt = 0.05f)
    {
        for (float t = 0.0f; t < seconds; t += dt)
            GameFrame(dt);
    }
    void Run(float seconds, float dt = 0.05f)
    {
        for (float t = 0.0f; t < seconds; t += dt)
            Frame(dt);
    }
};
