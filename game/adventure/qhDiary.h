#pragma once
// The diary: the clues of the current chapter on pages of the "Diary" panel,
// shown when the story activates them and struck through when done, and a
// story view of pages per chapter with tabs. Scenes and minigames only
// activate and deactivate clues by number.

#include "engine/core/Callback.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

class Model;
class PaneObject;
class PanelControl;
class Saver;
class TransformNode;

// Bit 1: active (line shown); bit 2: done (struck through when shown).
enum ClueState {
    ClueNotMet = 0,
    ClueActive = 1,
    ClueDoneBeforeActive = 2,
    ClueActiveDone = 3,
};

// Game chapter (0..7) to diary chapter.
inline constexpr int DiaryChapterTable[8] = {0, 1, 3, 4, 5, 2, 6, 7};
// -1 for a chapter outside the table.
int DiaryChapterOf(int gameChapter);

// A tab and the contents it opens.
using PanelControlRefPair = std::pair<ref<PanelControl>, ref<PanelControl>>;

class qhDiaryNS {
public:
    static constexpr int kClueCount = 20;
    static constexpr int kStoryChapters = 7;

    void SetChapter(int gameChapter);
    void Activate(int clue);
    void Deactivate(int clue, bool activateFirst);
    bool Save(Saver& saver) const;
    bool Load(Saver& saver);

    // The panel.
    void Open(TransformNode* book);
    // Finds the diary's controls in its live panel.
    void Bind(PaneObject* panel);
    void Close();
    void NextPage();
    void PrevPage();
    void SelectStoryChapter(int chapter);
    void OnAction(PanelControl* control);

    void StrikeDoneClues();
    void HideControls();
    using Step = void (qhDiaryNS::*)();
    // Fades the controls out, then runs the step 0.3 s later.
    void TurnPage(Step then);
    void BuildCluePages();
    void ShowCluePage(int page);
    void BuildStoryPages();
    void ShowStoryPage(int page);

    // Steps run at the ends of animations, on the live diary.
    void OnPageShown();
    void OnViewShown();
    void OnTurnForward();
    void OnTurnBackward();
    void OnCloseTurnDone();
    void OnCloseFade();
    void OnCloseAnimDone();
    // Runs the step TurnPage was given.
    void RunTurnStep();

    int GetMode() const { return m_mode; }
    void SetMode(int mode) { m_mode = mode; }
    int GetDiaryChapter() const { return m_diaryChapter; }
    int GetCluePageCount() const { return m_cluePageCount; }
    int GetCluePage() const { return m_cluePage; }
    int GetClueState(int clue) const;
    int GetStoryChapter() const { return m_storyChapter; }
    std::vector<int>& GetStoryList(int chapter) { return m_storyLists[chapter]; }
    int GetStoryPageCount() const { return m_storyPageCount; }
    int GetStoryPage() const { return m_storyPage; }
    PaneObject* GetPanel() const { return m_panel.Get(); }

private:
    static bool IsClue(int clue);
    TransformNode* ClueChapterNode() const;
    TransformNode* StoryChapterNode() const;
    void ShowPage(TransformNode* chapterNode, int& current, int count, int page);
    Model* PageModel() const;

    int m_mode = 0;
    int m_diaryChapter = 0;
    int m_cluePageCount = 0;
    int m_cluePage = 0;
    std::array<int, kClueCount> m_clues{};
    int m_storyChapter = 1;
    std::array<std::vector<int>, kStoryChapters> m_storyLists;
    int m_storyPageCount = 0;
    int m_storyPage = 0;
    ref<PaneObject> m_panel;
    ref<PanelControl> m_page;
    ref<PanelControl> m_next;
    ref<PanelControl> m_prev;
    ref<PanelControl> m_close;
    PanelControlRefPair m_clueTabs;
    PanelControlRefPair m_storyTabs;
    ref<Model> m_dark;
    ref<TransformNode> m_book;
    Step m_turnStep = nullptr;
};

class qhDiary : public Singleton<qhDiary> {
public:
    qhDiary();
    ~qhDiary();

    void SetChapter(int gameChapter) { m_state->SetChapter(gameChapter); }
    void Activate(int clue) { m_state->Activate(clue); }
    void Deactivate(int clue, bool activateFirst) { m_state->Deactivate(clue, activateFirst); }
    void Reset();
    bool Save(Saver& saver) const { return m_state->Save(saver); }
    bool Load(Saver& saver) { return m_state->Load(saver); }
    qhDiaryNS& GetState() { return *m_state; }

private:
    std::unique_ptr<qhDiaryNS> m_state;
};

// The action "diary" of the diary's buttons and the HUD's diary button.
void OnDiaryAction(PanelControl* control);
