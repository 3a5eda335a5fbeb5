/*
 * Tracks clue states and drives the diary panel as a chain of animation steps. Open binds the
 * controls and plays the opening, OnPageShown builds the current view, and OnViewShown makes the
 * panel active. Leafing or switching between clues and story stores the new page or mode first,
 * then TurnPage fades the controls and runs a step that leads back to OnPageShown, which rebuilds
 * from the stored values. Close also goes through TurnPage, plays the opening in reverse and
 * releases the panel. The steps reach the state through the singleton, and the player file saves
 * that same state.
 */
#include "game/adventure/qhDiary.h"

#include "engine/core/Log.h"
#include "engine/core/SignalManager.h"
#include "engine/core/StringUtils.h"
#include "engine/resources/SavedTable.h"
#include "engine/resources/Saver.h"
#include "engine/scene/Model.h"
#include "engine/scene/NodeSearch.h"
#include "engine/scene/SpriteAnim.h"
#include "engine/scene/SpriteText.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelControl.h"
#include "engine/ui/PanelManager.h"
#include "game/adventure/AdventureRegistration.h"
#include "game/flow/qhGameData.h"
#include "game/flow/qhGameManager.h"
#include "platform/System.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Times in seconds. kOpenFade is also how long before the end of the closing animation the page
// starts to fade.
constexpr float kFade = 0.3f;
constexpr float kOpenFade = 0.15f;
constexpr float kDarkFade = 0.5f;

qhDiaryNS& Diary() { return qhDiary::Instance()->GetState(); }

// Animation callbacks are plain functions with no object, so each wrapper looks up the live state
// when it fires. After a Reset it reaches the new state, whose refs are empty and whose turn step
// is null.
void StepPageShown(CallbackArg) { Diary().OnPageShown(); }
void StepViewShown(CallbackArg) { Diary().OnViewShown(); }
void StepTurn(CallbackArg) { Diary().RunTurnStep(); }
void StepCloseFade(CallbackArg) { Diary().OnCloseFade(); }
void StepCloseDone(CallbackArg) { Diary().OnCloseAnimDone(); }

// The number in a node's name from an offset; -1 when the name is shorter.
int NumberIn(const TransformNode* node, int offset)
{
    const char* from = node ? node->GetNameFrom(offset) : nullptr;
    // The offset skips the name's prefix: "cl_12" read from 3 gives 12, "ch3" read from 2 gives 3.
    return from ? ParseInt(from) : -1;
}

void FadeIn(TransformNode* node)
{
    if (!node)
        return;
    node->SetVisible(true);
    node->PlayAnimation("fadein", kFade);
}

void FadeOutIfVisible(TransformNode* node)
{
    // A control that is already hidden gets no fade, so a hidden arrow or tab stays out of the
    // animation.
    if (node && node->IsVisible(false))
        node->PlayAnimation("fadeout", kFade);
}

void Hide(TransformNode* node)
{
    if (node)
        node->SetVisible(false);
}

// Runs the step at the end of the model's first frame animation (or that
// much before it); a model without one runs it at once, so the diary never
// waits on an animation that does not exist.
void AtFirstSpriteAnimEnd(Model* model, Callback::PlainFunction step, float before)
{
    std::vector<SpriteAnim*> anims = model ? model->CollectSpriteAnims() : std::vector<SpriteAnim*>();
    if (anims.empty()) {
        step(0);
        return;
    }
    // With no lead time the model's own end callback is enough; a lead time needs a timed callback
    // instead.
    if (before <= 0.0f) {
        model->SetAnimationEndCallback(step);
        return;
    }
    // An animation of 0.5 s with a lead of 0.15 waits 0.35 s. One shorter than the lead would give
    // a negative wait, so 0.001 is the least.
    const float wait = std::max(anims.front()->GetLength() - before, 0.001f);
    model->PlayAnimationIdCb(-1, wait, step);
}

} // namespace

// The two numberings differ: game chapter 2 is diary chapter 3, and game chapter 5 is diary
// chapter 2.
int DiaryChapterOf(int gameChapter)
{
    if (gameChapter < 0 || gameChapter >= int(std::size(DiaryChapterTable)))
        return -1;
    return DiaryChapterTable[gameChapter];
}

// Valid clues are 0 to 19. The -1 that NumberIn gives for a short name fails here, so callers can
// pass its result straight on.
bool qhDiaryNS::IsClue(int clue) { return clue >= 0 && clue < kClueCount; }

// A number outside the range reads as not met, so a line with a bad name is neither shown nor
// struck through.
int qhDiaryNS::GetClueState(int clue) const { return IsClue(clue) ? m_clues[std::size_t(clue)] : ClueNotMet; }

void qhDiaryNS::SetChapter(int gameChapter)
{
    const int c = DiaryChapterOf(gameChapter);
    // Setting the same chapter again must keep the clues already met, so only a real change goes
    // on to clear them.
    if (c < 0 || c == m_diaryChapter)
        return;
    m_diaryChapter = c;
    m_clues.fill(ClueNotMet);
    // The pages of the old chapter may not exist in the new one.
    m_cluePage = 0;
    m_storyPage = 0;
}

void qhDiaryNS::Activate(int clue)
{
    // The diary chapter follows the game's loaded chapter on every call. A chapter outside the
    // table leaves the old number in place, and the clue states are not cleared here.
    if (const int c = DiaryChapterOf(qhGameManager::Instance()->GetCurrentChapter()); c >= 0)
        m_diaryChapter = c;
    if (!IsClue(clue)) {
        Out_log("qhDiary::Activate: no clue %i", clue);
        return;
    }
    int& state = m_clues[std::size_t(clue)];
    // NotMet becomes Active and DoneBeforeActive becomes ActiveDone, so a clue solved early
    // appears already done. The other two states stay as they are, which makes a repeated call
    // harmless.
    if (state == ClueNotMet)
        state = ClueActive;
    else if (state == ClueDoneBeforeActive)
        state = ClueActiveDone;
    platform::DebugOutput(FormatText("Activate:%i %i\n", m_diaryChapter, clue));
}

void qhDiaryNS::Deactivate(int clue, bool activateFirst)
{
    // Activating first takes an unmet clue from 0 to 1 and then to 3, so its line shows struck
    // through. Without it the clue goes from 0 to 2 and stays hidden until Activate is called.
    if (activateFirst)
        Activate(clue);
    if (const int c = DiaryChapterOf(qhGameManager::Instance()->GetCurrentChapter()); c >= 0)
        m_diaryChapter = c;
    if (!IsClue(clue)) {
        Out_log("qhDiary::Deactivate: no clue %i", clue);
        return;
    }
    int& state = m_clues[std::size_t(clue)];
    if (state == ClueActive)
        state = ClueActiveDone;
    else if (state == ClueNotMet)
        state = ClueDoneBeforeActive;
    platform::DebugOutput(FormatText("Dectivate:%i %i\n", m_diaryChapter, clue));
}

namespace {

// The clue states: kClueCount of them in every file (any past those are
// read and passed over).
constexpr int kMaxClueStates = 1024;
// The story pages of one chapter met so far: a few dozen.
constexpr int kMaxStoryEntries = 4096;

void WriteValue(Saver& out, int value) { out.WriteInt(value); }

} // namespace

// Load reads the fields in this same order, so a change here needs the same change there. Page
// counts are left out because building a view works them out again.
bool qhDiaryNS::Save(Saver& saver) const
{
    bool ok = saver.WriteInt(m_mode);
    // The write stands before "&& ok" so that it runs even after an earlier one has failed; the
    // result still reports the failure.
    ok = saver.WriteInt(m_diaryChapter) && ok;
    ok = saver.WriteInt(m_cluePage) && ok;
    ok = SaveTable(saver, m_clues, WriteValue) && ok;
    ok = saver.WriteInt(m_storyChapter) && ok;
    // Starts at 1: list 0 is not written, and Load skips it in the same way.
    for (int list = 1; list < kStoryChapters; ++list)
        ok = SaveTable(saver, m_storyLists[std::size_t(list)], WriteValue) && ok;
    return saver.WriteInt(m_storyPage) && ok;
}

bool qhDiaryNS::Load(Saver& saver)
{
    // Values go straight into the members, so after a failed read those before it are already
    // replaced.
    if (!saver.ReadInt(m_mode) || !saver.ReadInt(m_diaryChapter) || !saver.ReadInt(m_cluePage))
        return false;
    // Counts the entries across calls of the lambda, because each call reads one value and is not
    // told its index.
    int clue = 0;
    const bool cluesRead = LoadTable(saver, kMaxClueStates, [this, &clue](Saver& in) {
        int state = 0;
        if (!in.ReadInt(state))
            return false;
        // Entries from 20 on are still read, which keeps the stream in step for the fields that
        // follow, but they are not stored.
        if (IsClue(clue))
            m_clues[std::size_t(clue)] = state;
        ++clue;
        return true;
    });
    if (!cluesRead || !saver.ReadInt(m_storyChapter))
        return false;
    for (int list = 1; list < kStoryChapters; ++list)
        if (!LoadTable(saver, m_storyLists[std::size_t(list)], kMaxStoryEntries,
                       [](Saver& in, int& value) { return in.ReadInt(value); }))
            return false;
    return saver.ReadInt(m_storyPage);
}

// ---- the panel ----

Model* qhDiaryNS::PageModel() const { return dynamic_cast<Model*>(static_cast<TransformNode*>(m_page.Get())); }

void qhDiaryNS::Open(TransformNode* book)
{
    PaneObject* panel = PanelManager::Instance()->AddPanel("Diary", nullptr);
    if (!panel) {
        Out_log("qhDiary::Open: no panel \"Diary\"");
        return;
    }
    // Binding comes first because striking the clues and hiding the controls both work through the
    // refs it fills.
    Bind(panel);
    StrikeDoneClues();
    HideControls();
    Model* dark = Model::Create(panel);
    dark->SetName("BlackScreen2");
    dark->SetModelByName("BlackScreen2");
    dark->PlayAnimation("fadein", kDarkFade);
    // The dark layer and the book are kept because closing fades the first out and the second back
    // in.
    m_dark = dark;
    m_book = book;
    if (book)
        book->PlayAnimation("fadeout", kOpenFade);
    if (Model* page = PageModel()) {
        page->SetModelByName("diary_open");
        page->PlayAnimation("fadein", kOpenFade);
        AtFirstSpriteAnimEnd(page, &StepPageShown, 0.0f);
    } else {
        // Without a page model nothing would ever call back, so the view is built at once.
        OnPageShown();
    }
}

// A control that is not found leaves an empty ref, and the code that uses these refs tests for
// null.
void qhDiaryNS::Bind(PaneObject* panel)
{
    m_panel = panel;
    m_page = Find<PanelControl>(panel, "page");
    m_next = Find<PanelControl>(panel, "diary_next");
    m_prev = Find<PanelControl>(panel, "diary_prev");
    m_close = Find<PanelControl>(panel, "bg_note_close");
    // In each pair the first control is the tab offered while the other view is open, and the
    // second holds the contents of its own view.
    m_clueTabs = {Find<PanelControl>(panel, "diary_clues_close"), Find<PanelControl>(panel, "clues_open")};
    m_storyTabs = {Find<PanelControl>(panel, "diary_story_close"), Find<PanelControl>(panel, "story_open")};
}

void qhDiaryNS::HideControls()
{
    // The panel stays inactive until OnViewShown, so the controls come back into use only after
    // the page has been built and faded in.
    if (PaneObject* panel = m_panel.Get())
        panel->SetActive(false);
    for (TransformNode* c : {m_clueTabs.first.Get(), m_clueTabs.second.Get(), m_storyTabs.first.Get(),
                             m_storyTabs.second.Get(), m_next.Get(), m_prev.Get(), m_close.Get()})
        Hide(c);
}

void qhDiaryNS::TurnPage(Step then)
{
    if (PaneObject* panel = m_panel.Get())
        panel->SetActive(false);
    for (TransformNode* c : {m_clueTabs.first.Get(), m_clueTabs.second.Get(), m_storyTabs.first.Get(),
                             m_storyTabs.second.Get(), m_next.Get(), m_prev.Get()})
        FadeOutIfVisible(c);
    // Stored before the animation starts, because the callback carries no argument and RunTurnStep
    // must find the step here.
    m_turnStep = then;
    if (TransformNode* page = m_page.Get())
        page->PlayAnimationIdCb(-1, kFade, &StepTurn);
    else
        RunTurnStep();
    if (TransformNode* close = m_close.Get())
        close->PlayAnimation("fadeout", kFade);
}

void qhDiaryNS::RunTurnStep()
{
    Step step = m_turnStep;
    // Cleared before the call so that a step which starts another turn keeps its newly stored
    // step, and a second callback finds nothing to run.
    m_turnStep = nullptr;
    if (step)
        (this->*step)();
}

void qhDiaryNS::OnTurnForward()
{
    Model* page = PageModel();
    if (page)
        page->SetModelByName("diary_page");
    AtFirstSpriteAnimEnd(page, &StepPageShown, 0.0f);
}

void qhDiaryNS::OnTurnBackward()
{
    Model* page = PageModel();
    if (page) {
        page->SetModelByName("diary_page");
        // Turning back uses the same animation as turning forward, played in reverse and started
        // afresh.
        page->SetSpriteAnimsReversed(true);
        page->SeekSpriteAnims(0.0f);
    }
    AtFirstSpriteAnimEnd(page, &StepPageShown, 0.0f);
}

void qhDiaryNS::OnPageShown()
{
    // The turning or opening model gives way to the still page before the contents appear on it.
    if (Model* page = PageModel())
        page->SetModelByName("diary_stand");
    for (TransformNode* c :
         {m_clueTabs.first.Get(), m_clueTabs.second.Get(), m_storyTabs.first.Get(), m_storyTabs.second.Get()})
        Hide(c);
    // Mode 0 is the clue view and 1 the story view. The open view shows its contents and the other
    // view's tab.
    if (m_mode == 0) {
        FadeIn(m_clueTabs.second.Get());
        FadeIn(m_storyTabs.first.Get());
        BuildCluePages();
    } else {
        FadeIn(m_storyTabs.second.Get());
        FadeIn(m_clueTabs.first.Get());
        BuildStoryPages();
    }
    // Must follow the build: ShowPage has by now decided which arrows are visible, and only those
    // fade in.
    for (TransformNode* c : {m_prev.Get(), m_next.Get()})
        if (c && c->IsVisible(false))
            c->PlayAnimation("fadein", kFade);
    FadeIn(m_close.Get());
    // The panel becomes active once the fade time has passed; with no page to time it, this
    // happens at once.
    if (TransformNode* page = m_page.Get())
        page->PlayAnimationIdCb(-1, kFade, &StepViewShown);
    else
        OnViewShown();
}

void qhDiaryNS::OnViewShown()
{
    if (PaneObject* panel = m_panel.Get())
        panel->SetActive(true);
}

// Looks for a child named after the diary chapter, such as "ch3" for chapter 3.
TransformNode* qhDiaryNS::ClueChapterNode() const
{
    TransformNode* clues = m_clueTabs.second.Get();
    return clues ? clues->FindChild(FormatText("ch%i", m_diaryChapter)) : nullptr;
}

TransformNode* qhDiaryNS::StoryChapterNode() const
{
    TransformNode* story = m_storyTabs.second.Get();
    // The star lets the name go on after the number, so chapter 2 finds a node whose name starts
    // with "2".
    return story ? story->FindChild(FormatText("%i*", m_storyChapter)) : nullptr;
}

// Open runs this once for each new panel. A clue that is done but was never activated is passed
// over, as its line is hidden anyway.
void qhDiaryNS::StrikeDoneClues()
{
    TransformNode* chapter = ClueChapterNode();
    if (!chapter)
        return;
    auto strike = [](PanelControl* control) {
        SpriteText* text = control->GetTextSprite();
        text->SetFontName("diary_line");
        // A new layout starts from no glyphs: the control's own text is laid
        // out again in the new font, else the line would go blank.
        if (const char* own = control->GetText())
            control->SetText(std::string(own).c_str());
        else
            text->Rebuild(-1);
    };
    for (PanelControl* line : Collect<PanelControl>(chapter, "cl_*", true)) {
        if (GetClueState(NumberIn(line, 3)) != ClueActiveDone)
            continue;
        strike(line);
        // A line can be made of several controls, and each part needs the font change of its own.
        for (PanelControl* part : Collect<PanelControl>(line, "c*", false))
            strike(part);
    }
}

void qhDiaryNS::BuildCluePages()
{
    TransformNode* clues = m_clueTabs.second.Get();
    if (!clues)
        return;
    TransformNode* chapter = nullptr;
    // Each child is set visible or hidden by the number in its name, so contents of another
    // chapter do not stay on screen.
    for (TransformNode* c = clues->GetFirstChild(); c; c = c->GetNextSibling()) {
        const bool shown = NumberIn(c, 2) == m_diaryChapter;
        c->SetVisible(shown);
        if (shown && !chapter)
            chapter = c;
    }
    if (!chapter) {
        // A count of 0 hides both arrows and leaves the stored page untouched.
        ShowPage(nullptr, m_cluePage, 0, 0);
        return;
    }
    for (TransformNode* line : Collect<TransformNode>(chapter, "cl_*", true)) {
        const int clue = NumberIn(line, 3);
        if (!IsClue(clue))
            Out_log("qhDiary: line %s names no clue", line->GetName());
        const int state = GetClueState(clue);
        const bool shown = state == ClueActive || state == ClueActiveDone;
        line->SetVisible(shown);
        // The tag records which lines are shown, and the page loop below reads it to find pages
        // with something on them.
        line->SetTag(shown ? 1 : 0);
    }
    // The count is the highest page number that has a shown line, plus one: lines on pages 0 and 2
    // give 3.
    m_cluePageCount = 0;
    for (TransformNode* page = chapter->GetFirstChild(); page; page = page->GetNextSibling()) {
        bool hasLine = false;
        for (TransformNode* c = page->GetFirstChild(); c && !hasLine; c = c->GetNextSibling())
            hasLine = c->GetTag() == 1 && SafeStrCmp(c->GetName(), "photo") != 0;
        TransformNode* photo = page->FindChild("photo");
        if (hasLine) {
            m_cluePageCount = std::max(m_cluePageCount, NumberIn(page, 2) + 1);
            if (photo)
                photo->SetVisible(true);
        } else if (photo) {
            photo->SetVisible(false);
        }
    }
    // A page kept from a longer list would show nothing at all.
    ShowCluePage(std::clamp(m_cluePage, 0, std::max(m_cluePageCount - 1, 0)));
}

// Shared by both views: current is the caller's stored page and is changed only when the new page
// is in range.
void qhDiaryNS::ShowPage(TransformNode* chapter, int& current, int count, int page)
{
    if (count <= 0) {
        // Nothing to leaf through.
        Hide(m_prev.Get());
        Hide(m_next.Get());
        return;
    }
    if (page < 0 || page >= count)
        return;
    current = page;
    for (TransformNode* c : {m_prev.Get(), m_next.Get()})
        if (c)
            c->SetVisible(true);
    // With 3 pages, page 0 hides the back arrow and page 2 the forward one. With a single page
    // both tests hold and both arrows go.
    if (page == 0)
        Hide(m_prev.Get());
    if (page == count - 1)
        Hide(m_next.Get());
    if (!chapter)
        return;
    for (TransformNode* c = chapter->GetFirstChild(); c; c = c->GetNextSibling())
        c->SetVisible(NumberIn(c, 2) == page);
}

void qhDiaryNS::ShowCluePage(int page) { ShowPage(ClueChapterNode(), m_cluePage, m_cluePageCount, page); }

void qhDiaryNS::ShowStoryPage(int page) { ShowPage(StoryChapterNode(), m_storyPage, m_storyPageCount, page); }

void qhDiaryNS::BuildStoryPages()
{
    TransformNode* story = m_storyTabs.second.Get();
    if (!story)
        return;
    // A chapter outside the table counts as empty, which also covers the -1 of a name without a
    // number.
    auto isEmpty = [this](int b) { return b < 0 || b >= kStoryChapters || m_storyLists[std::size_t(b)].empty(); };
    TransformNode* chapter = nullptr;
    for (TransformNode* c = story->GetFirstChild(); c; c = c->GetNextSibling()) {
        // Names starting with "d" are chapter tabs with the number at offset 6; the others are
        // chapter contents with the number in front.
        const bool tab = c->GetName() && c->GetName()[0] == 'd';
        const int b = tab ? NumberIn(c, 6) : NumberIn(c, 0);
        // A tab shows for a chapter that has entries and is not the open one; contents show only
        // for the open chapter, and only if it has entries.
        const bool shown = tab ? !(isEmpty(b) || b == m_storyChapter) : (!isEmpty(b) && b == m_storyChapter);
        if (shown)
            FadeIn(c);
        else
            c->SetVisible(false);
        if (shown && !tab && !chapter)
            chapter = c;
    }
    if (!chapter) {
        ShowPage(nullptr, m_storyPage, 0, 0);
        return;
    }
    // The index is in range here, because a chapter node was found only if its number passed
    // isEmpty and equals m_storyChapter.
    const std::vector<int>& list = m_storyLists[std::size_t(m_storyChapter)];
    for (TransformNode* line : Collect<TransformNode>(chapter, "st_*", true)) {
        const int at = NumberIn(line, 3);
        // The line's number is its index in the list; a line beyond the end reads as 0 and stays
        // hidden.
        const int value = at >= 0 && at < int(list.size()) ? list[std::size_t(at)] : 0;
        // Values 0 and 2 hide the line, while 1 and 3 show it, the same split as for the clue
        // states.
        const bool shown = value != 0 && value != 2;
        line->SetVisible(shown);
        line->SetTag(shown ? 1 : 0);
    }
    // Every page counts here, with or without shown lines. Pages 0 to 4 give 5, and no pages at
    // all give 0.
    int highest = -1;
    for (TransformNode* page = chapter->GetFirstChild(); page; page = page->GetNextSibling())
        highest = std::max(highest, NumberIn(page, 2));
    m_storyPageCount = highest + 1;
    ShowStoryPage(m_storyPage);
}

void qhDiaryNS::NextPage()
{
    int& page = m_mode == 0 ? m_cluePage : m_storyPage;
    const int count = m_mode == 0 ? m_cluePageCount : m_storyPageCount;
    if (page >= count - 1)
        return;
    // The index moves before the animation starts, since OnPageShown builds the page from it when
    // the turn ends.
    ++page;
    TurnPage(&qhDiaryNS::OnTurnForward);
}

void qhDiaryNS::PrevPage()
{
    int& page = m_mode == 0 ? m_cluePage : m_storyPage;
    if (page <= 0)
        return;
    --page;
    TurnPage(&qhDiaryNS::OnTurnBackward);
}

void qhDiaryNS::SelectStoryChapter(int chapter)
{
    // Chapter tabs belong to the story view, so the call does nothing in the clue view.
    if (m_mode != 1)
        return;
    if (chapter != m_storyChapter)
        TurnPage(&qhDiaryNS::OnTurnBackward);
    m_storyChapter = chapter;
}

void qhDiaryNS::Close() { TurnPage(&qhDiaryNS::OnCloseTurnDone); }

void qhDiaryNS::OnCloseTurnDone()
{
    if (Model* dark = m_dark.Get())
        dark->PlayAnimation("fadeout", kDarkFade);
    Model* page = PageModel();
    if (!page) {
        // With no page to animate, both closing steps run now, in their usual order, so the panel
        // is still released.
        OnCloseFade();
        OnCloseAnimDone();
        return;
    }
    page->SetModelByName("diary_open");
    page->SetSpriteAnimsReversed(true);
    page->SeekSpriteAnims(0.0f);
    // The end callback needs an animation to end. Without this test the panel would stay open for
    // good.
    if (page->CollectSpriteAnims().empty()) {
        OnCloseFade();
        OnCloseAnimDone();
        return;
    }
    // Two separate hooks are set: a timed one starts the fade 0.15 s before the end, and the end
    // callback then releases the panel.
    AtFirstSpriteAnimEnd(page, &StepCloseFade, kOpenFade);
    page->SetAnimationEndCallback(&StepCloseDone);
}

void qhDiaryNS::OnCloseFade()
{
    if (TransformNode* page = m_page.Get())
        page->PlayAnimation("fadeout", kOpenFade);
    if (TransformNode* book = m_book.Get())
        book->PlayAnimation("fadein", kOpenFade);
}

void qhDiaryNS::OnCloseAnimDone()
{
    TransformNode* page = m_page.Get();
    // The page's parent is released when it has one; the bound panel is the fallback.
    TransformNode* panel = page && page->GetParent() ? page->GetParent() : m_panel.Get();
    if (panel)
        panel->Release();
}

void qhDiaryNS::OnAction(PanelControl* control)
{
    if (!control)
        return;
    // Compares the whole rest of the name from the offset, so "diary_next" matches "next" at 6 and
    // "bg_note_close" matches "close" at 8.
    auto at = [control](int offset, const char* word) {
        const char* from = control->GetNameFrom(offset);
        return from && std::strcmp(from, word) == 0;
    };
    if (at(6, "start")) {
        Open(Find<TransformNode>(control->GetPane(), "book"));
    } else if (at(8, "close")) {
        Close();
        // The button fades out with the panel, so listeners are told that the mouse has left it.
        if (SignalManager::Exists())
            GetSignal(SignalControlHoverOut)->EmitObject(ToCallbackArg(control));
    } else if (at(6, "next")) {
        NextPage();
    } else if (at(6, "prev")) {
        PrevPage();
    } else if (at(6, "clues_close")) {
        // Choosing the view that is already open does nothing. The story lies after the clues, so
        // going to it turns forward and coming back turns backward.
        if (m_mode != 0) {
            m_mode = 0;
            TurnPage(&qhDiaryNS::OnTurnBackward);
        }
    } else if (at(6, "story_close")) {
        if (m_mode != 1) {
            m_mode = 1;
            TurnPage(&qhDiaryNS::OnTurnForward);
        }
    } else {
        // Names that match no word above are taken as chapter tabs, with the chapter number at
        // offset 6.
        SelectStoryChapter(NumberIn(control, 6));
    }
}

qhDiary::qhDiary() : m_state(std::make_unique<qhDiaryNS>()) {}

qhDiary::~qhDiary() = default;

// Replaces the whole state, so a reference taken from GetState before this call must not be used
// after it.
void qhDiary::Reset() { m_state = std::make_unique<qhDiaryNS>(); }

void OnDiaryAction(PanelControl* control) { qhDiary::Instance()->GetState().OnAction(control); }

// ---- the diary in the game's vocabulary and in the player file ----

namespace {

// The diary's block of the player file.
struct DiaryBlock : GameDataBlock {
    void Reset() override { qhDiary::Instance()->Reset(); }
    bool Save(Saver& saver) override { return qhDiary::Instance()->Save(saver); }
    bool Load(Saver& saver) override { return qhDiary::Instance()->Load(saver); }
};

} // namespace

void RegisterDiaryBlock()
{
    // Static because the block is registered by address and must outlive this function.
    static DiaryBlock block;
    SetGameDataBlock(GameBlock::Diary, &block);
}
