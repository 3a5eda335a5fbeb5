#pragma once
// Named actions that data and the window refer to.
// For now only the "exit" action the window's close request runs.

#include "engine/core/Singleton.h"

class PanelControl;

class Functors : public Singleton<Functors> {
public:
    Functors() = default;
    virtual ~Functors() = default;

    void Initialize();

    // "exit": the game writes its state (Application::OnExit), then the main
    // window is destroyed, which ends the message loop.
    static void ExitAction(PanelControl* control);
};
