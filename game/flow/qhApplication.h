#pragma once
// The game's application: the engine's frame with the game's own set-up,
// update and exit.

#include "engine/core/Application.h"
#include "engine/core/Singleton.h"

class qhApplication : public Application, public Singleton<qhApplication> {
public:
    qhApplication();
    ~qhApplication() override;

    bool InitDevice() override;
    void Run() override;
    void OnExit() override;
    // The measured frame time (not smoothed, not clamped).
    float GetFrameDelta() override;
    void OnInit() override;
    bool Update() override;
    // Opens the main menu once start-up loading has finished.
    void OnLoadingComplete() override;
};
