#pragma once
// What the game tests share: panels and animations stepped by a frame clock
// of their own, a fresh game manager, the level stack (empty
// at the start of each test) and a current player in a home folder of the
// test's own.

#include "engine/app/Application.h"
#include "engine/app/Functors.h"
#include "engine/core/Mouse.h"
#include "engine/core/SignalManager.h"
#include "engine/core/Timer.h"
#include "engine/resources/Profile.h"
#include "engine/scene/AnimationManager.h"
#include "engine/ui/PanelManager.h"
#include "game/flow/qhGameData.h"
#include "game/flow/qhGameManager.h"
#include "game/flow/qhLevel.h"
#include "game/flow/qhLevelStack.h"
#include "game/main/qhApplication.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

struct GameWorld : ::testing::Test {
    static qhApplication* App() { return qhApplication::Instance(); }
    static qhLevelStack* Levels() { return qhLevelStack::Instance(); }

    void SetUp() override;
    void TearDown() override;

    // A panel document of that name (empty) so the panel opens.
    static void AddPanel(const char* name);
    static bool IsOpen(const char* name);
    // A panel document of that name whose panels count how often one opens.
    static int& Openings();
    static void AddCountedPanel(const char* name);

    // One frame: the timer, the manager, animations and panels.
    void Frame(float dt = 0.05f);
    void Run(float seconds, float dt = 0.05f);
    // One frame as the message loop runs it: the game manager, the bar and
    // the top level on the smoothed frame time, then the engine's update
    // (updatables such as movers, panels, animations, the clock, the mouse).
    void GameFrame(float dt = 0.05f);
    void RunGame(float seconds, float dt = 0.05f);
    // A click of the player's through the mouse's messages and the frame
    // loop (GameFrame): the pointer comes to `press` and the frames run for
    // `settle` seconds; the button goes down there, the pointer moves on to
    // `release` (a drag, when it is another point) and the button comes up,
    // all before one frame (oneFrame) or with the press's frame between;
    // then the frames run for `after` seconds.
    void PlayerClick(const math::vector2& press, const math::vector2& release, bool oneFrame, float settle = 0.3f,
                     float after = 1.0f);

    std::int64_t ticks = 0; // the frame clock, in milliseconds
    std::string m_home;     // the player's home folder, removed at the end
};
