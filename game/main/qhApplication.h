#pragma once
// The game's application: the engine's frame over the game's level stack,
// its vocabulary of named actions and panel functions, the player
// profiles, the per-frame game update, the hidden debug key sequence and
// the program's exit.

#include "engine/app/Application.h"
#include "engine/core/SignalManager.h"
#include "engine/core/Singleton.h"

#include <string>

class qhApplication : public Application, public Singleton<qhApplication> {
public:
    // The keys whose releases, in this order, toggle the debug flag.
    static constexpr int kDebugSequenceLength = 3;
    static const std::uint8_t kDebugSequence[kDebugSequenceLength];

    qhApplication();
    ~qhApplication() override;

    // Profiles, the base device, the game's vocabulary, "Data/config.xml"
    // and the signal connections.
    bool InitDevice() override;
    void Run() override;
    // Every level writes its state, the player is saved, "link.txt" opens.
    void OnExit() override;
    // The timer's clamped frame time, not the smoothed one.
    float GetFrameDelta() override;
    void OnInit() override;
    void OnKeyUp(std::int8_t key) override;
    // The cursor, then the main menu.
    void OnLoadingComplete() override;
    // Game manager, inventory and top level, then the engine.
    bool Update() override;

    // Registers the game's actions and panel functions with Functors.
    static void RegisterGameFunctions();

private:
    SignalSlot m_hoverInSlot;
    SignalSlot m_hoverOutSlot;
};

// How far the releases have followed the debug key sequence.
int GetDebugSequencePosition();

// The first line of "link.txt" in the current folder, line feed kept; empty
// when there is no such file.
std::string ReadLinkLine(const char* path);
// The address to hand to the system's opener: the line without line breaks
// and surrounding spaces when that is a well-formed http or https address,
// else empty.
std::string LinkToOpen(const std::string& line);
