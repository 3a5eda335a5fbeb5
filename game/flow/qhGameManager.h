#pragma once
// The game-wide switcher: adventure scenes, zoom scenes, minigames, story
// movies and panels, each at once or through a command record that waits for
// a fade, a delay or a chapter loading screen. Also the game-wide input
// block, the bar-panel switch, timed calls of the scenes, the music between
// scenes, the cursor table, hover texts and the difficulty.

#include "engine/core/Callback.h"
#include "engine/core/Ref.h"
#include "engine/core/SignalManager.h"
#include "engine/core/Singleton.h"
#include "engine/scene/Model.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>

class PaneObject;
class TransformNode;
class qhLevel;

// One pending switch.
struct CommandRecord {
    static constexpr int kNoTransition = 0;
    static constexpr int kBlackScreen = 1;
    static constexpr int kPanelCrossFade = 2;

    std::string type; // "StartAdventure", "StartMiniAdventure", "StartMinigame", "StartMovie", "NewPanel", "AddPanel"
    std::string name;
    std::string extra; // "skip" / "noskip" for movies
    int chapter = 0;
    float fadeTime = 0.0f;
    float delay = -1.0f; // -1: none
    int transition = kNoTransition;
    bool blockWhileWaiting = false;
    bool blockAtStart = false;

    static std::unique_ptr<CommandRecord> Make(const char* type, const char* name, int chapter, float fadeTime,
                                               float delay, int transition);
};

// A scene callback run after a delay (not counted down while paused).
struct TimedCall {
    Callback callback;
    float delay = 0.0f;
    CallbackArg argument = 0;
    bool removed = false; // run or dropped; swept after the running pass
};

// The eight cursors: index, cursor model, program resource id.
struct CursorRow {
    const char* model;
    int resource;
};
inline constexpr int kCursorCount = 8;
extern const CursorRow CursorTable[kCursorCount];

class qhGameManager : public Singleton<qhGameManager> {
public:
    qhGameManager();
    ~qhGameManager();

    // Switching. Each answers null when refused, deferred or faded.
    qhLevel* StartAdventure(const char* scene, int chapter, bool fade);
    qhLevel* StartMiniAdventure(const char* scene, int chapter, bool fade);
    void StartMinigame(const char* name, int chapter, bool fade);
    PaneObject* StartMovie(const char* name, int chapter, bool fade, bool skippable);
    PaneObject* StartMovieWithFollowUp(const char* name, int chapter, std::unique_ptr<CommandRecord> record, bool fade,
                                       bool skippable);
    PaneObject* StartMovieThenAdventure(const char* movie, int movieChapter, int sceneChapter, const char* scene,
                                        bool fade, bool skippable);
    // A movie panel's animation completed or its skip button was pressed.
    void OnMovieEnded(PaneObject* moviePanel);
    void PlayIntroNext();

    // The scene factory (through the game hooks): creates the scene class
    // of (chapter, name), pushes and loads it and gives back the remembered
    // held item.
    qhLevel* CreateScene(const char* name, int chapter, const char* previousName, int previousChapter);

    // The command machinery.
    void RunCommand(std::unique_ptr<CommandRecord> record, bool useTransition);
    void ExecuteCommand(const CommandRecord& record);
    void BeginTransition(std::unique_ptr<CommandRecord> record);
    void QueueCommand(std::unique_ptr<CommandRecord> record);
    void UpdateDelayedCommands(float dt);
    // True when the chapter's textures are loaded; else the loading screen
    // shows and the record waits for it.
    bool CheckChapter(int chapter, const CommandRecord& record);
    void OnLoadingScreenShown(TransformNode* loadingPanel);
    void OnChapterLoaded(CallbackArg unused);
    void OnBlackScreenShown(TransformNode* blackScreen);

    // Input block and bar panels.
    void BlockInput(float seconds);
    void UnblockInput();
    void SetPanelsBlocked(bool blocked);
    void BlockTopLevel(float seconds);
    void SwitchPanel(const char* from, const char* to, float fadeTime, bool newPanel);
    void HideGameplayPanels();
    void RememberHeldItem();

    // Once per frame.
    void Update(float dt);
    void RunTimedCalls(float dt);
    // The function is called with the argument after the delay, as a member
    // of the object when one is given.
    void AddDelayedCall(float delay, CallbackArg argument, Callback::PlainFunction function);
    void AddDelayedCall(float delay, CallbackArg argument, const Callback& callback);
    // Drops the timed calls bound to an object that goes away.
    void RemoveDelayedCalls(const void* object);

    // Cursors.
    void SetCursor(int index);
    int GetCursorRequest() const { return m_cursorRequest; }
    int GetAppliedCursor() const { return m_cursorApplied; }
    void ApplyCursor(int index);
    // The eight system cursors of the table, from their pictures.
    void LoadCursors(void* moduleInstance);
    void* GetCursorHandle(int row) const { return row >= 0 && row < kCursorCount ? m_cursors[row] : nullptr; }

    // Music between scenes.
    void PlayNextTune();
    void StopMusic();
    bool IsMusicPlaying() const { return m_musicPlaying; }
    float GetSilenceTimer() const { return m_silenceTimer; }
    float GetTuneTimeLeft() const { return m_tuneTimeLeft; }

    // Hover texts.
    void ConnectSignals();
    void OnControlHoverIn(TransformNode* control);
    void OnControlHoverOut(TransformNode* control);

    // Difficulty of the current player: -1 unset, 1 "Piece of Cake", 2 "Nightmare".
    int GetDifficulty() const;
    void SetDifficulty(int difficulty);

    bool IsDebug() const { return m_debug; }
    void SetDebug(bool on) { m_debug = on; }
    int GetCurrentChapter() const { return m_currentChapter; }
    float GetInputBlockTimer() const { return m_inputBlockTimer; }
    const std::string& GetHeldItemName() const { return m_heldItemName; }
    const CommandRecord* GetPendingCommand() const { return m_pendingCommand.get(); }
    const CommandRecord* GetFollowUpCommand() const { return m_followUpCommand.get(); }
    const std::list<std::unique_ptr<CommandRecord>>& GetDelayedCommands() const { return m_delayedCommands; }
    Model* GetBlackScreen() const { return m_blackScreen.Get(); }

private:
    // Requests are dropped while the game-wide block runs, except those the
    // manager makes itself: from its records and its timed calls.
    bool IsRefused() const;
    void SwitchChapterTextures(TransformNode* loadingPanel, std::uint32_t mask);
    void FreeCursors();
    // A faded request: the black screen over the fade time, after the top
    // level has reviewed it.
    void RunFaded(std::unique_ptr<CommandRecord> record, float fadeTime);

    int m_currentChapter = -1;
    std::unique_ptr<CommandRecord> m_pendingCommand;
    ref<Model> m_blackScreen;
    std::unique_ptr<CommandRecord> m_blackScreenCommand;
    std::list<TimedCall> m_timedCalls;
    std::list<std::unique_ptr<CommandRecord>> m_delayedCommands;
    std::unique_ptr<CommandRecord> m_followUpCommand;
    float m_inputBlockTimer = -1.0f;
    bool m_runningOwnCall = false; // a record or a timed call is running
    bool m_runningTimedCalls = false;
    SignalSlot m_hoverInSlot;
    SignalSlot m_hoverOutSlot;
    std::string m_heldItemName;
    int m_cursorRequest = 0;
    int m_cursorApplied = 0;
    int m_framesSinceRequest = 0;
    bool m_debug = false;
    float m_silenceTimer = 0.0f;
    float m_tuneTimeLeft = 0.0f;
    bool m_musicPlaying = false;
    void* m_cursors[kCursorCount] = {};
    // Leans the choice of the next tune against repeats.
    int m_musicBalance = 0;
};

// Panel functions of this family, registered by the application.
class PanelControl;
void DifficultyAction(PanelControl* control);
void OnVideoOverAction(PanelControl* control);
void OnVideoOverAnimCompleted(PaneObject* panel);
void IntroAction(PanelControl* control);
void IntroAnimCompleted(PaneObject* panel);
void StartMovieAction(PanelControl* control);
void OnMGDestroy(PaneObject* panel);
