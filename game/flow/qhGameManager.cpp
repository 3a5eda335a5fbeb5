/*
 * Carries out requests to change scene, minigame, movie or panel, and keeps what outlasts a single
 * level: fades, chapter loading, music, cursors, timed calls and the game-wide input block. A
 * request becomes a CommandRecord that runs at once, waits in the delayed list or waits behind a
 * black screen; ExecuteCommand then calls the matching Start method again without a fade. A change
 * of chapter parks the record until the chapter's textures are loaded. Update advances the timers,
 * while animation end callbacks carry the transitions on.
 */
#include "game/flow/qhGameManager.h"

#include "engine/app/Application.h"
#include "engine/app/LoadingBar.h"
#include "engine/audio/MusicManager.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/render/Gfx.h"
#include "engine/resources/Localisation.h"
#include "engine/render/ImageDecoder.h"
#include "engine/resources/Profile.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelControl.h"
#include "engine/ui/PanelControlProgress.h"
#include "engine/ui/PanelManager.h"
#include "game/flow/qhGameData.h"
#include "game/flow/qhGameHooks.h"
#include "game/flow/qhLevel.h"
#include "game/flow/qhLevelStack.h"
#include "platform/Rand.h"
#include "platform/System.h"
#include "platform/Window.h"

#include <cstring>

// The row number is the cursor index ApplyCursor ends up with, and the model name also names the
// picture LoadCursors reads, so rows can't be reordered alone: kCursorHotSpots and m_cursors use
// the same index.
const CursorRow CursorTable[kCursorCount] = {
    {"Cursor", 102},    {"Cursor_use", 103},  {"Cursor_zoom", 104},  {"Cursor_take", 105},
    {"ArrowDown", 106}, {"ArrowLeftUp", 107}, {"ArrowRightUp", 108}, {"ArrowUp", 101},
};

namespace {

// The hot spots of the cursor pictures, by row of the cursor table: the
// pointer's tip, the lens centre, the palm, the tips of the arrows.
struct HotSpot {
    int x, y;
};
constexpr HotSpot kCursorHotSpots[kCursorCount] = {
    {0, 0}, {0, 0}, {12, 12}, {16, 16}, {16, 31}, {0, 0}, {31, 0}, {16, 0},
};

constexpr float kSceneFade = 0.3f;
constexpr float kLoadingScreenTime = 3.0f;
constexpr int kBlackScreenDepth = 9000;
// Bit 9, set in every texture mask. It stays clear of bits 0 to 6, which CheckChapter uses for
// chapters 1 to 7.
constexpr std::uint32_t kCommonTextures = 0x200;

bool Same(const std::string& a, const char* b) { return a == b; }

// Raised when a faded start is requested and lowered when that start is carried out. Meanwhile
// Update skips the timed calls but still runs delayed commands, so the pause can't hold up its own
// end.
void RaiseGamePause(const char* where)
{
    SetGlobalPause(true);
    platform::DebugOutput(FormatText("qhGameManager::%s pause:true\n", where));
}

void LowerGamePause(const char* where)
{
    SetGlobalPause(false);
    platform::DebugOutput(FormatText("qhGameManager::%s pause:false\n", where));
}

} // namespace

// Copies type and name, so the caller's strings need not outlive the call. A null name becomes
// empty; type must not be null.
std::unique_ptr<CommandRecord> CommandRecord::Make(const char* type, const char* name, int chapter, float fadeTime,
                                                   float delay, int transition)
{
    auto record = std::make_unique<CommandRecord>();
    record->type = type;
    record->name = name ? name : "";
    record->chapter = chapter;
    record->fadeTime = fadeTime;
    record->delay = delay;
    record->transition = transition;
    return record;
}

namespace {

// Silence between two tunes: 30 to 70 seconds.
float DrawSilence() { return 30.0f + 40.0f * float(platform::Rand() % 10000) / 10000.0f; }

PaneObject* FindPanel(const char* name) { return PanelManager::Instance()->FindPanel(name); }

// End callbacks of the animations the manager plays (the node is the argument).
void ReleaseNodeAtEnd(CallbackArg node)
{
    if (auto* n = FromCallbackArg<TransformNode*>(node))
        n->Release();
}

// Takes back the extra layer SwitchPanel gave the incoming bar panel for its fade.
void LowerLayerAtEnd(CallbackArg node)
{
    if (auto* n = FromCallbackArg<TransformNode*>(node))
        n->SetLayer(n->GetLayer() - 1, true);
}

// The animation can end after the manager has been destroyed, hence the Exists test here and in
// the next callback.
void BlackScreenShownAtEnd(CallbackArg node)
{
    if (qhGameManager::Exists())
        qhGameManager::Instance()->OnBlackScreenShown(FromCallbackArg<TransformNode*>(node));
}

void LoadingScreenShownAtEnd(CallbackArg node)
{
    if (qhGameManager::Exists())
        qhGameManager::Instance()->OnLoadingScreenShown(FromCallbackArg<TransformNode*>(node));
}

// The chapter loading screens of chapters 2 to 7: "back" model, caption, text.
struct LoadingScreenTexts {
    const char* back;
    const char* caption;
    const char* text;
};
// Indexed by chapter - 2. The text ids don't follow the chapter numbers: chapter 3 reads row 1 and
// shows $ID_CHL4_0, chapter 5 reads row 3 and shows $ID_CHL1_0.
constexpr LoadingScreenTexts kLoadingTexts[] = {
    {"LCDay", "$ID_CHL2_0", "$ID_CHL2_1"},   {"LCDay", "$ID_CHL4_0", "$ID_CHL4_1"},
    {"LCDay", "$ID_CHL3_0", "$ID_CHL3_1"},   {"LCDay", "$ID_CHL1_0", "$ID_CHL1_1"},
    {"LCNight", "$ID_CHL6_0", "$ID_CHL6_1"}, {"LCDay", "$ID_CHL5_0", "$ID_CHL5_1"},
};

void SetPanelText(TransformNode* panel, const char* path, const char* text)
{
    if (Model* model = panel->FindModel(path))
        model->SetText(text);
}

} // namespace

qhGameManager::qhGameManager() : m_silenceTimer(DrawSilence()) {}

qhGameManager::~qhGameManager()
{
    FreeCursors();
    if (Model* black = m_blackScreen.Get())
        black->Release();
}

// ---- executing records ----

void qhGameManager::ExecuteCommand(const CommandRecord& record)
{
    // A record that got this far was accepted when it was made: a block
    // started since then must not drop it (a faded request still holds the
    // pause that only its execution lowers).
    const bool wasRunning = m_runningOwnCall;
    m_runningOwnCall = true;
    const char* name = record.name.c_str();
    // The Start methods are called with fade false, so they do the work now; with true they would
    // make another faded record and never get to it. A type not listed here does nothing.
    if (Same(record.type, "StartAdventure"))
        StartAdventure(name, record.chapter, false);
    else if (Same(record.type, "StartMiniAdventure"))
        StartMiniAdventure(name, record.chapter, false);
    else if (Same(record.type, "StartMinigame"))
        StartMinigame(name, record.chapter, false);
    else if (Same(record.type, "StartMovie"))
        StartMovie(name, record.chapter, false, true);
    else if (Same(record.type, "NewPanel"))
        PanelManager::Instance()->NewPanel(name, nullptr);
    else if (Same(record.type, "AddPanel"))
        PanelManager::Instance()->AddPanel(name, nullptr);
    m_runningOwnCall = wasRunning;
}

// The game-wide block turns requests away, except those made while the manager itself runs a
// record or a timed call.
bool qhGameManager::IsRefused() const { return m_inputBlockTimer > 0.0f && !m_runningOwnCall; }

// Takes the record over and picks one of three ways: queue it, begin its transition, or execute
// it. The delay counts only together with a transition; a record with kNoTransition, or a call
// without useTransition, executes at once whatever its delay says.
void qhGameManager::RunCommand(std::unique_ptr<CommandRecord> record, bool useTransition)
{
    if (!record)
        return;
    if (useTransition && record->transition != CommandRecord::kNoTransition) {
        if (record->delay > 0.0f) {
            if (record->blockWhileWaiting)
                BlockTopLevel(-1.0f);
            QueueCommand(std::move(record));
        } else {
            BeginTransition(std::move(record));
        }
        return;
    }
    ExecuteCommand(*record);
}

void qhGameManager::RunFaded(std::unique_ptr<CommandRecord> record, float fadeTime)
{
    record->fadeTime = fadeTime;
    record->transition = CommandRecord::kBlackScreen;
    // The top level is shown the record once fade and transition are set and before anything acts
    // on it.
    if (qhLevel* top = qhLevelStack::Instance()->GetTopLevel())
        top->ReviewCommand(*record);
    RunCommand(std::move(record), true);
}

void qhGameManager::QueueCommand(std::unique_ptr<CommandRecord> record)
{
    if (record)
        m_delayedCommands.push_back(std::move(record));
}

void qhGameManager::BeginTransition(std::unique_ptr<CommandRecord> record)
{
    if (!record)
        return;
    if (record->blockAtStart)
        if (qhLevel* top = qhLevelStack::Instance()->GetTopLevel())
            top->SetInputBlocked(true);

    if (record->transition == CommandRecord::kBlackScreen) {
        Model* black = m_blackScreen.Get();
        if (!black) {
            black = Model::Create(nullptr);
            black->SetModelByName("Black_screen");
            black->SetName("Black_screen");
            m_blackScreen = black;
        }
        // Read before the record is moved away. The record is parked in m_blackScreenCommand
        // before the fade-in starts, because the end callback picks it up there.
        const float fade = record->fadeTime;
        m_blackScreenCommand = std::move(record);
        black->PlayAnimationNameCb("fadein", fade, &BlackScreenShownAtEnd);
        black->SetDepth(kBlackScreenDepth, false, true);
    } else if (record->transition == CommandRecord::kPanelCrossFade) {
        PanelManager* panels = PanelManager::Instance();
        // Works on refs, not plain pointers, because closing a panel can destroy it or others in
        // the list; that is why each ref is read again after Close.
        for (const ref<PaneObject>& pane : panels->FindPanelRefs("*")) {
            if (PaneObject* p = pane.Get())
                p->Close(true, false);
            if (PaneObject* p = pane.Get())
                p->PlayAnimationNameCb("fadeout", record->fadeTime, &ReleaseNodeAtEnd);
        }
        ExecuteCommand(*record);
        // Looks the panels up afresh, after the command has run, so those it opened fade in. The
        // ones closed above are still fading out and are skipped.
        for (const ref<PaneObject>& pane : panels->FindPanelRefs("*"))
            if (PaneObject* p = pane.Get(); p && !p->IsClosing())
                p->PlayAnimation("fadein", record->fadeTime);
    } else if (Same(record->type, "StartAdventure") || Same(record->type, "StartMinigame")) {
        // Any other transition drops the record; the pause its execution
        // would have lowered goes down here.
        LowerGamePause(record->type.c_str());
    }
}

void qhGameManager::OnBlackScreenShown(TransformNode* blackScreen)
{
    // Moved out first, which leaves the member free should the command start another black screen
    // transition. An empty member means there is nothing to run, and the screen is left as it is.
    std::unique_ptr<CommandRecord> record = std::move(m_blackScreenCommand);
    if (!record)
        return;
    ExecuteCommand(*record);
    if (Model* black = m_blackScreen.Get())
        black->PlayAnimation("fadeout", record->fadeTime);
    // Asked for after the command has run, so a level it put on the stack is the one blocked.
    // Input stays off for the length of the fade-out; with a fade time of zero the block has no
    // time limit.
    if (qhLevel* top = qhLevelStack::Instance()->GetTopLevel()) {
        if (record->fadeTime > 0.0f)
            top->BlockInputFor(record->fadeTime);
        else
            top->SetInputBlocked(true);
    }
}

void qhGameManager::UpdateDelayedCommands(float dt)
{
    for (auto it = m_delayedCommands.begin(); it != m_delayedCommands.end();) {
        CommandRecord& record = **it;
        // A record queued with a negative delay is passed over and stays in the list. One with a
        // positive delay goes in the frame that takes it below zero: 0.03 at 0.016 per frame falls
        // to 0.014, then to -0.002, and runs.
        if (record.delay < 0.0f) {
            ++it;
            continue;
        }
        record.delay -= dt;
        if (record.delay >= 0.0f) {
            ++it;
            continue;
        }
        // Taken out of the list before it runs, so the command is no longer queued while it is
        // being carried out.
        std::unique_ptr<CommandRecord> due = std::move(*it);
        it = m_delayedCommands.erase(it);
        if (due->transition != CommandRecord::kNoTransition)
            BeginTransition(std::move(due));
        else
            ExecuteCommand(*due);
    }
}

// ---- switching ----

qhLevel* qhGameManager::StartAdventure(const char* scene, int chapter, bool fade)
{
    // Null comes back for a refused request, for a faded one and for one that waits on a chapter
    // change; the level is returned only when it is created within this call.
    if (IsRefused())
        return nullptr;
    auto record = CommandRecord::Make("StartAdventure", scene, chapter, 0.0f, -1.0f, CommandRecord::kNoTransition);
    if (fade) {
        RaiseGamePause("StartAdventure");
        RunFaded(std::move(record), kSceneFade);
        return nullptr;
    }

    // On a change of chapter the request stops here and CheckChapter keeps a copy. When that copy
    // is run later the chapter is already current, so it passes this test and goes on.
    if (!CheckChapter(chapter, *record))
        return nullptr;
    const qhLevel* top = qhLevelStack::Instance()->GetTopLevel();
    // Copied before CreateScene puts a new level on top. Without a level the scene gets an empty
    // name and chapter -1.
    const std::string previousName = top ? top->GetName() : "";
    const int previousChapter = top ? top->GetChapter() : -1;
    // Has to come before the bar panels are hidden and replaced, while the old scene is still on
    // top and can give up its held item.
    RememberHeldItem();
    Gfx::Instance()->ShowCursor();
    HideGameplayPanels();
    SwitchPanel(nullptr, "Inventory", kSceneFade, true);
    if (qhUnique* player = GetPlayerData())
        player->SetResumeScene(record->name.c_str(), chapter);
    qhLevel* level = CreateScene(record->name.c_str(), chapter, previousName.c_str(), previousChapter);
    // Saved last, so the file holds the new resume scene set above and whatever creating the scene
    // changed in the player data.
    if (Profile::Exists())
        Profile::Instance()->Save();
    LowerGamePause("StartAdventure");
    return level;
}

qhLevel* qhGameManager::StartMiniAdventure(const char* scene, int chapter, bool)
{
    if (IsRefused())
        return nullptr;
    auto record = CommandRecord::Make("StartMiniAdventure", scene, chapter, 0.0f, -1.0f, CommandRecord::kNoTransition);
    if (!CheckChapter(chapter, *record))
        return nullptr;
    RememberHeldItem();
    // Blocks the scene underneath without a time limit. It must precede CreateScene, after which
    // the top level would be the new one. Unlike StartAdventure, this start sets no resume scene
    // and does not save.
    BlockTopLevel(-1.0f);
    Gfx::Instance()->ShowCursor();
    qhLevel* level = CreateScene(record->name.c_str(), chapter, "", -1);
    PaneObject* frame = PanelManager::Instance()->AddPanel("Minigame", nullptr);
    if (level && frame)
        if (PaneObject* own = level->GetPanel()) {
            // Placed first, then attached to the frame panel. If the level, its panel or the frame
            // is missing, the rest stays as created.
            own->SetPosition({-266.0f, -199.0f});
            own->AttachTo(frame, false);
        }
    return level;
}

// Follows the same two steps as StartAdventure, a faded request and then the real start, but
// leaves the resume scene alone and does not save.
void qhGameManager::StartMinigame(const char* name, int chapter, bool fade)
{
    if (IsRefused())
        return;
    auto record = CommandRecord::Make("StartMinigame", name, chapter, 0.0f, -1.0f, CommandRecord::kNoTransition);
    if (fade) {
        RaiseGamePause("StartMinigame");
        RunFaded(std::move(record), kSceneFade);
        return;
    }

    if (!CheckChapter(chapter, *record))
        return;
    const qhLevel* top = qhLevelStack::Instance()->GetTopLevel();
    const std::string previousName = top ? top->GetName() : "";
    const int previousChapter = top ? top->GetChapter() : -1;
    Gfx::Instance()->ShowCursor();
    HideGameplayPanels();
    SwitchPanel(nullptr, "MinigameMenu", kSceneFade, true);
    auto create = GetGameHooks().createMinigame;
    if (qhLevel* level = create ? create(record->name.c_str()) : nullptr) {
        // The minigame is loaded before it is pushed, so during Load the previous level is still
        // on top of the stack.
        level->Load(record->name.c_str(), chapter, previousName.c_str(), previousChapter);
        qhLevelStack::Instance()->PushLevel(level);
    }
    LowerGamePause("StartMinigame");
}

// True means the caller may go on now. False means a chapter change has begun and the caller must
// stop; its record runs again from OnChapterLoaded. Chapters of zero or less never cause a change.
bool qhGameManager::CheckChapter(int chapter, const CommandRecord& record)
{
    if (chapter <= 0 || chapter == m_currentChapter)
        return true;
    StopMusic();
    if (auto startChapter = GetGameHooks().startChapter)
        startChapter(chapter);
    // Set before the parked record runs again; otherwise that run would see a new chapter once
    // more and load without end.
    m_currentChapter = chapter;
    m_pendingCommand = std::make_unique<CommandRecord>(record);

    PanelManager* panels = PanelManager::Instance();
    PaneObject* loading = nullptr;
    if (chapter == 1) {
        loading = panels->NewPanel("GameLoading", nullptr);
    } else {
        loading = panels->NewPanel("CHLoading", nullptr);
        PlaySound("inter-chapter", -1.0f);
        // Chapter is at least 2 here, and the upper bound keeps chapter - 2 inside the six rows.
        // Later chapters get the panel with its own texts.
        if (loading && chapter <= 7) {
            const LoadingScreenTexts& texts = kLoadingTexts[chapter - 2];
            if (Model* back = loading->FindModel("back"))
                back->SetModelByName(texts.back);
            SetPanelText(loading, "caption", texts.caption);
            SetPanelText(loading, "text", texts.text);
        }
    }
    // One bit per chapter on top of the common one: chapter 3 gives 0x200 | 1 << 2 = 0x204. A
    // chapter above 7 loads the common group alone.
    std::uint32_t mask = kCommonTextures;
    if (chapter <= 7)
        mask |= 1u << (chapter - 1);
    Gfx::Instance()->HideCursor();
    if (!loading) {
        // Without the loading panel the textures are switched straight away.
        Out_log("Can't open loading screen for chapter %i", chapter);
        SwitchChapterTextures(nullptr, mask);
        return false;
    }
    // The end callback receives just the node, so the mask travels in the panel's tag.
    loading->SetTag(int(mask));
    loading->PlayAnimationIdCb(-1, kLoadingScreenTime, &LoadingScreenShownAtEnd);
    return false;
}

void qhGameManager::OnLoadingScreenShown(TransformNode* loadingPanel)
{
    if (!loadingPanel)
        return;
    SwitchChapterTextures(loadingPanel, std::uint32_t(loadingPanel->GetTag()));
}

void qhGameManager::SwitchChapterTextures(TransformNode* loadingPanel, std::uint32_t mask)
{
    Gfx* gfx = Gfx::Instance();
    // Set before the switch starts, so its completion can't be missed. Both ways out of
    // CheckChapter, with and without a loading panel, rely on it to run the parked record.
    gfx->SetGroupDone(Callback::Member<&qhGameManager::OnChapterLoaded>(this));
    if (loadingPanel) {
        LoadingBar::Follow(Application::FindProgressBar(loadingPanel));
        // The loading panel's own textures stay loaded.
        loadingPanel->AddTextureRefs(int(mask));
    }
    gfx->SwitchTextureGroup(mask);
}

void qhGameManager::OnChapterLoaded(CallbackArg)
{
    Gfx::Instance()->ShowCursor();
    // The parked records are made with kNoTransition, so this executes them directly. An empty
    // pointer is ignored by RunCommand.
    RunCommand(std::move(m_pendingCommand), true);
}

// ---- bar panels and the game-wide block ----

void qhGameManager::SwitchPanel(const char* from, const char* to, float fadeTime, bool newPanel)
{
    PaneObject* old = nullptr;
    if (from) {
        old = FindPanel(from);
    } else {
        // Without a name, the first of these three found open counts as the old bar.
        for (const char* bar : {"Inventory", "MinigameMenu", "Gameplay"})
            if ((old = FindPanel(bar)) != nullptr)
                break;
    }
    if (old) {
        if (fadeTime > 0.0f)
            old->PlayAnimationNameCb("fadeout", fadeTime, &ReleaseNodeAtEnd);
        else
            old->Release();
    }

    // Asked before the target is opened. A bar that was already there gets no fade-in, so
    // switching to the same bar does not make it appear anew.
    const bool wasMissing = FindPanel(to) == nullptr;
    PanelManager* panels = PanelManager::Instance();
    PaneObject* target = nullptr;
    if (newPanel) {
        target = panels->NewPanel(to, nullptr);
    } else {
        if (PaneObject* open = FindPanel(to))
            open->Release();
        target = panels->AddPanel(to, nullptr);
    }
    if (target && wasMissing && fadeTime > 0.0f) {
        // One layer up during the fade, while the old bar may still be fading out, and back again
        // in LowerLayerAtEnd: layer 5 becomes 6, then 5.
        target->SetLayer(target->GetLayer() + 1, true);
        target->PlayAnimationNameCb("fadein", fadeTime, &LowerLayerAtEnd);
    }
    if (qhLevel* top = qhLevelStack::Instance()->GetTopLevel())
        top->SetBarPanel(target);
    if (!FindPanel("GameplayBackground"))
        panels->AddPanel("GameplayBackground", nullptr);
}

void qhGameManager::HideGameplayPanels()
{
    // The panels are hidden but not released; that is left to SwitchPanel, which the callers run
    // next.
    for (const char* name : {"Inventory", "Gameplay", "MinigameMenu"})
        if (PaneObject* pane = FindPanel(name))
            pane->SetVisible(false);
}

void qhGameManager::RememberHeldItem()
{
    // Cleared first, so an empty name means nothing was held. The name is copied before the item
    // is released, as the node may not survive that.
    m_heldItemName.clear();
    qhLevel* scene = qhLevelStack::Instance()->GetTopLevel();
    TransformNode* held = scene ? scene->GetHeldNode() : nullptr;
    if (!held)
        return;
    m_heldItemName = held->GetName() ? held->GetName() : "";
    scene->ReleaseHeldItem(true);
}

void qhGameManager::BlockInput(float seconds)
{
    if (seconds <= 0.0f)
        return;
    // A negative timer means no block is running, so the level's pending change is triggered when
    // a block begins and not when one is extended.
    if (m_inputBlockTimer < 0.0f)
        if (qhLevel* top = qhLevelStack::Instance()->GetTopLevel())
            top->RunPendingChange(true);
    // A block can be lengthened but not shortened: with 0.5 seconds left, a request for 0.3
    // changes nothing and one for 1.0 takes over.
    if (seconds > m_inputBlockTimer) {
        SetPanelsBlocked(true);
        m_inputBlockTimer = seconds;
    }
}

void qhGameManager::UnblockInput()
{
    SetPanelsBlocked(false);
    // Tells a block that has just run out from the idle value -1: 0.010 left minus a frame of
    // 0.016 gives -0.006, which still runs the pending change. Calling this with no block running
    // does not.
    if (m_inputBlockTimer > -0.5f)
        if (qhLevel* top = qhLevelStack::Instance()->GetTopLevel())
            top->RunPendingChange(false);
    m_inputBlockTimer = -1.0f;
}

void qhGameManager::SetPanelsBlocked(bool blocked)
{
    for (PaneObject* pane : PanelManager::Instance()->FindPanels("*"))
        pane->SetActive(!blocked);
}

void qhGameManager::BlockTopLevel(float seconds)
{
    qhLevel* top = qhLevelStack::Instance()->GetTopLevel();
    if (!top)
        return;
    // Zero or a negative time means a block without a time limit, which is what callers passing -1
    // ask for.
    if (seconds > 0.0f)
        top->BlockInputFor(seconds);
    else
        top->SetInputBlocked(true);
}

// ---- per frame ----

void qhGameManager::Update(float dt)
{
    // The global pause holds back just the timed calls; music, input block, delayed commands and
    // cursor go on below.
    if (!IsGlobalPaused())
        RunTimedCalls(dt);

    // One of two clocks runs: the silence between tunes, or the time left of the current tune,
    // whose end calls StopMusic and so begins the next silence.
    if (!m_musicPlaying) {
        if (m_silenceTimer >= 0.0f)
            m_silenceTimer -= dt;
    } else if (m_tuneTimeLeft >= 0.0f) {
        m_tuneTimeLeft -= dt;
        if (m_tuneTimeLeft < 0.0f)
            StopMusic();
    }

    if (m_inputBlockTimer >= 0.0f) {
        m_inputBlockTimer -= dt;
        if (m_inputBlockTimer < 0.0f)
            UnblockInput();
    }

    UpdateDelayedCommands(dt);

    // A new cursor appears in the fifth update after the last SetCursor. Each call restarts the
    // count, so brief changes while the pointer crosses several controls don't show.
    if (m_cursorRequest != m_cursorApplied && ++m_framesSinceRequest > 4) {
        ApplyCursor(m_cursorRequest);
        m_cursorApplied = m_cursorRequest;
    }
}

void qhGameManager::RunTimedCalls(float dt)
{
    // A callback may delete levels whose calls are further down the list, or
    // add new calls: while the pass runs, removed calls are only marked, the
    // calls added by it wait for the next pass, and the marked ones go after.
    const bool nested = m_runningTimedCalls;
    m_runningTimedCalls = true;
    // Counted before the loop, so calls appended by a callback lie beyond the end of this pass.
    std::size_t count = m_timedCalls.size();
    for (auto it = m_timedCalls.begin(); count > 0; ++it, --count) {
        if (it->removed)
            continue;
        it->delay -= dt;
        if (it->delay >= 0.0f)
            continue;
        // Marked before it is invoked, so a nested pass started by the callback can't fire it
        // again.
        it->removed = true;
        const TimedCall due = *it;
        // A scene's timed call (a chapter end starting its movie) is no
        // player input: the game-wide block does not drop what it asks for.
        const bool wasOwn = m_runningOwnCall;
        m_runningOwnCall = true;
        due.callback.Invoke(due.argument);
        m_runningOwnCall = wasOwn;
    }
    // Only the outermost pass erases; a nested one would otherwise pull entries from under the
    // iterator of the pass around it.
    m_runningTimedCalls = nested;
    if (!nested)
        m_timedCalls.remove_if([](const TimedCall& call) { return call.removed; });
}

void qhGameManager::AddDelayedCall(float delay, CallbackArg argument, const Callback& callback)
{
    // A delay of 0 fires in the next unpaused pass, not at once, as the call has to fall below
    // zero first.
    m_timedCalls.push_back(TimedCall{callback, delay, argument});
}

void qhGameManager::AddDelayedCall(float delay, CallbackArg argument, Callback::PlainFunction function)
{
    Callback callback;
    callback.SetFunction(function);
    AddDelayedCall(delay, argument, callback);
}

// An object with pending calls has to come here before it is deleted. Calls are matched by the
// callback's object, so one that merely has the object as its argument stays.
void qhGameManager::RemoveDelayedCalls(const void* object)
{
    for (TimedCall& call : m_timedCalls)
        if (call.callback.GetObject() == object)
            call.removed = true;
    if (!m_runningTimedCalls)
        m_timedCalls.remove_if([](const TimedCall& call) { return call.removed; });
}

// ---- cursors ----

void qhGameManager::SetCursor(int index)
{
    // Index 14 would become 8 in ApplyCursor, one past the last row, so it is turned into the
    // plain cursor here.
    m_cursorRequest = index == 14 ? 0 : index;
    m_framesSinceRequest = 0;
}

void qhGameManager::ApplyCursor(int index)
{
    Gfx* gfx = Gfx::Instance();
    if (index == -1) {
        gfx->HideCursor();
        return;
    }
    // Indexes from 10 on are a second numbering of the arrows: 10 becomes row 4, ArrowDown, and 13
    // becomes row 7, ArrowUp. What still falls outside the table leaves the cursor unchanged, and
    // -1 hides it.
    if (index >= 10)
        index -= 6;
    if (index < 0 || index >= kCursorCount)
        return;
    gfx->SetCursorSprite(CursorTable[index].model, m_cursors[index]);
    gfx->ShowCursor();
}

void qhGameManager::LoadCursors(void* moduleInstance)
{
    // The system cursors are pictures of the data set named after the
    // cursor models; there is no module to take resources from.
    (void)moduleInstance;
    // Releases an earlier set first, so loading again doesn't leak handles, and leaves null where
    // a picture can't be decoded.
    FreeCursors();
    for (int i = 0; i < kCursorCount; ++i) {
        const std::string path = std::string("Data/Cursors/") + CursorTable[i].model + ".png";
        const DecodedImage image = DecodeImageFile(path.c_str(), false);
        if (image.IsValid())
            m_cursors[i] = platform::CreateColorCursor(image.pixels.get(), image.width, image.height,
                                                       kCursorHotSpots[i].x, kCursorHotSpots[i].y);
        if (!m_cursors[i])
            Out_log("qhGameManager::LoadCursors: no system cursor from %s", path.c_str());
    }
}

void qhGameManager::FreeCursors()
{
    // Taken by reference, so the null goes into the array and a second call does not free a handle
    // twice.
    for (void*& cursor : m_cursors) {
        platform::FreeCursor(cursor);
        cursor = nullptr;
    }
}

// ---- music ----

void qhGameManager::PlayNextTune()
{
    // Also keeps a running tune from being replaced: the timer is redrawn to at least 30 when a
    // tune starts and doesn't count down while it plays.
    if (m_silenceTimer > 0.0f)
        return;
    const int r = platform::Rand() % 200;
    // The balance counts how often the same tune came in a row, negative for game1 and positive
    // for menu. At 0 the chance of game1 is 100 in 200; after one game1 it is 80, and after five
    // it is 0, so menu must follow. Five menus raise it to 200, which makes game1 certain.
    if (r < 100 + 20 * m_musicBalance) {
        PlayMusic("game1", -1.0f);
        m_tuneTimeLeft = 134.0f;
        // A run of the other tune is cut to zero first: from 3 the balance goes to -1, not to 2.
        m_musicBalance = (m_musicBalance <= 0 ? m_musicBalance : 0) - 1;
    } else {
        PlayMusic("menu", -1.0f);
        m_tuneTimeLeft = 148.0f;
        m_musicBalance = (m_musicBalance >= 0 ? m_musicBalance : 0) + 1;
    }
    m_musicPlaying = true;
    m_silenceTimer = DrawSilence();
}

void qhGameManager::StopMusic()
{
    m_musicPlaying = false;
    PlayMusic("null", -1.0f);
    m_silenceTimer = DrawSilence();
}

// ---- hover texts ----

void qhGameManager::ConnectSignals()
{
    m_hoverInSlot.Connect<&qhGameManager::OnControlHoverIn>(GetSignal(SignalControlHoverIn), this);
    m_hoverOutSlot.Connect<&qhGameManager::OnControlHoverOut>(GetSignal(SignalControlHoverOut), this);
}

namespace {

// Shows the description of the difficulty under the pointer; a missing root or node is skipped.
void ShowDifficultyNodes(bool normal, bool advance)
{
    TransformNode* root = TransformNode::GetRoot();
    if (!root)
        return;
    if (TransformNode* n = root->FindNode("dif_normal"))
        n->SetVisible(normal);
    if (TransformNode* n = root->FindNode("dif_advance"))
        n->SetVisible(advance);
}

} // namespace

void qhGameManager::OnControlHoverIn(TransformNode* control)
{
    const char* name = control ? control->GetName() : nullptr;
    if (!name)
        return;
    if (std::strcmp(name, "mg_back") == 0) {
        // Index 10 is ArrowDown once ApplyCursor has mapped it.
        SetCursor(10);
    } else if (std::strcmp(name, "bg_note_close") == 0) {
        const float position[2] = {20.0f, 50.0f};
        Gfx::Instance()->SetCaption(Localisation::Instance()->GetLocalisedText("ID_CURSOR_EXIT"), "and_22",
                                    position);
    } else if (std::strcmp(name, "Nightmare") == 0) {
        ShowDifficultyNodes(false, true);
    } else if (std::strcmp(name, "Piece of Cake") == 0) {
        ShowDifficultyNodes(true, false);
    }
}

// Undoes what OnControlHoverIn did for the same names, so a control added to one needs its
// counterpart in the other.
void qhGameManager::OnControlHoverOut(TransformNode* control)
{
    const char* name = control ? control->GetName() : nullptr;
    if (!name)
        return;
    if (std::strcmp(name, "mg_back") == 0)
        SetCursor(0);
    else if (std::strcmp(name, "bg_note_close") == 0)
        Gfx::Instance()->RemoveCaption();
    else if (std::strcmp(name, "Nightmare") == 0 || std::strcmp(name, "Piece of Cake") == 0)
        ShowDifficultyNodes(false, false);
}

// ---- difficulty ----

int qhGameManager::GetDifficulty() const
{
    const qhUnique* player = GetPlayerData();
    return player ? player->GetDifficulty() : -1;
}

void qhGameManager::SetDifficulty(int difficulty)
{
    // Without a player the number is dropped, yet the text below is still updated.
    if (qhUnique* player = GetPlayerData())
        player->SetDifficulty(difficulty);
    Localisation* texts = Localisation::Instance();
    const wchar_t* found = texts->GetLocalisedText(difficulty == 2 ? "ID_DIF_Nightmare" : "ID_DIF_PieceOfCake");
    // Copied before SetLocalisedText changes the texts, since the pointer may lead into them. A
    // missing text becomes an empty one.
    const std::wstring text = found ? found : L"";
    texts->SetLocalisedText("ID_DIF_Current", text.c_str());
    if (qhLevel* top = qhLevelStack::Instance()->GetTopLevel())
        top->RefreshHighlights();
}

void DifficultyAction(PanelControl* control)
{
    const char* name = control ? control->GetName() : nullptr;
    qhGameManager* manager = qhGameManager::Instance();
    // The choice comes from the control's name: "Nightmare" gives 2, any other name or no control
    // gives 1.
    manager->SetDifficulty(name && std::strcmp(name, "Nightmare") == 0 ? 2 : 1);
    // The first scene of the game shows its highlights once more.
    if (qhLevel* top = qhLevelStack::Instance()->GetTopLevel())
        if (top->GetChapter() == 1 && std::strcmp(top->GetName(), "StairsDoor") == 0)
            top->RefreshHighlights();
}
