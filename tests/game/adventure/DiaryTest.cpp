// Clue states, the diary chapter, the saved block and the clue pages of a
// diary panel built by hand.
#include "engine/core/SignalManager.h"
#include "engine/render/Font.h"
#include "engine/resources/DocumentLoading.h"
#include "engine/resources/Saver.h"
#include "engine/scene/AnimationManager.h"
#include "engine/scene/SpriteText.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelControl.h"
#include "engine/ui/PanelManager.h"
#include "game/adventure/qhDiary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every test starts from a new qhDiary at diary chapter 1. State is shared through the singleton,
// so a test that skipped this set-up would see clues left by the one before.
struct Diary : ::testing::Test {
    void SetUp() override
    {
        SignalManager::Instance();
        AnimationManager::Instance();
        qhDiary::Destroy();
        qhDiary::Instance()->SetChapter(1);
    }
    void TearDown() override { qhDiary::Destroy(); }
    static qhDiaryNS& State() { return qhDiary::Instance()->GetState(); }
};

TEST_F(Diary, ClueStatesFollowActivateAndDeactivate)
{
    qhDiary* diary = qhDiary::Instance();
    // Finishing a clue that was never activated with false is remembered as done too early, and
    // the later Activate then goes straight to ClueActiveDone.
    diary->Deactivate(5, false);
    EXPECT_EQ(State().GetClueState(5), ClueDoneBeforeActive);
    diary->Activate(5);
    EXPECT_EQ(State().GetClueState(5), ClueActiveDone);

    diary->Activate(6);
    EXPECT_EQ(State().GetClueState(6), ClueActive);
    diary->Activate(6);
    EXPECT_EQ(State().GetClueState(6), ClueActive);
    diary->Deactivate(6, false);
    EXPECT_EQ(State().GetClueState(6), ClueActiveDone);

    // With true the clue counts as met and done at once, where false left clue 5 at
    // ClueDoneBeforeActive.
    diary->Deactivate(7, true);
    EXPECT_EQ(State().GetClueState(7), ClueActiveDone);

    // Numbers outside the table are refused.
    diary->Activate(20);
    diary->Deactivate(-1, true);
    EXPECT_EQ(State().GetClueState(20), ClueNotMet);
    EXPECT_EQ(State().GetDiaryChapter(), 1);
}

TEST_F(Diary, ChapterChangeClearsTheClues)
{
    qhDiary* diary = qhDiary::Instance();
    // The argument is not the diary chapter itself but is mapped to one: 5 gives 2 and 2 gives 3
    // here, and 4 gives 5 in SavedBlockRoundTrips.
    diary->SetChapter(5);
    EXPECT_EQ(State().GetDiaryChapter(), 2);
    diary->Activate(3);
    // Setting the chapter the diary already has must keep the clues; a change to a different one
    // clears them.
    diary->SetChapter(5);
    EXPECT_EQ(State().GetClueState(3), ClueActive);
    diary->SetChapter(2);
    EXPECT_EQ(State().GetDiaryChapter(), 3);
    EXPECT_EQ(State().GetClueState(3), ClueNotMet);
    // Before any chapter is loaded a clue keeps the diary's chapter.
    diary->Activate(4);
    EXPECT_EQ(State().GetDiaryChapter(), 3);
    // A number without a diary chapter leaves the current one in place.
    diary->SetChapter(-1);
    EXPECT_EQ(State().GetDiaryChapter(), 3);

    diary->Reset();
    EXPECT_EQ(State().GetDiaryChapter(), 0);
    EXPECT_EQ(State().GetStoryChapter(), 1);
}

TEST_F(Diary, ChapterChangeTurnsBothViewsToTheirFirstPage)
{
    // A player file left on page 2 of the clues and page 3 of the story.
    Saver out;
    ASSERT_TRUE(out.OpenWrite("diarypages.bin"));
    // The 1 is the diary chapter and the 2 the clue page; the chapter has to match the
    // SetChapter(1) below for the pages to survive it.
    for (int value : {0, 1, 2})
        out.WriteInt(value);
    out.WriteInt(qhDiaryNS::kClueCount);
    for (int i = 0; i < qhDiaryNS::kClueCount; ++i)
        out.WriteInt(0);
    out.WriteInt(1);
    // Each zero is the length of an empty story list. Counting starts at 1 because list 0 is not
    // part of the block.
    for (int list = 1; list < qhDiaryNS::kStoryChapters; ++list)
        out.WriteInt(0);
    out.WriteInt(3);
    ASSERT_TRUE(out.Close());
    Saver in;
    ASSERT_TRUE(in.OpenRead("diarypages.bin"));
    ASSERT_TRUE(qhDiary::Instance()->Load(in));
    ASSERT_EQ(State().GetCluePage(), 2);
    ASSERT_EQ(State().GetStoryPage(), 3);

    qhDiary::Instance()->SetChapter(1); // the same chapter keeps the pages
    EXPECT_EQ(State().GetCluePage(), 2);
    // 2 maps to diary chapter 3, which differs from the loaded 1, so both page numbers go back to
    // 0.
    qhDiary::Instance()->SetChapter(2);
    EXPECT_EQ(State().GetCluePage(), 0);
    EXPECT_EQ(State().GetStoryPage(), 0);
}

TEST_F(Diary, SavedBlockRoundTrips)
{
    qhDiary* diary = qhDiary::Instance();
    // The chapter has to be set before the clues, since changing it afterwards would clear them.
    diary->SetChapter(4);
    diary->Activate(0);
    diary->Deactivate(19, false);
    State().SetMode(1);
    // List 0 is left out of the saved block, so this 9 must be gone after loading while list 2
    // comes back.
    State().GetStoryList(0).push_back(9);
    State().GetStoryList(2) = {1, 3};
    Saver out;
    ASSERT_TRUE(out.OpenWrite("diary.bin"));
    ASSERT_TRUE(diary->Save(out));
    ASSERT_TRUE(out.Close());

    // After the reset, the values checked below can come only from the file.
    diary->Reset();
    Saver in;
    ASSERT_TRUE(in.OpenRead("diary.bin"));
    ASSERT_TRUE(diary->Load(in));
    EXPECT_EQ(State().GetMode(), 1);
    EXPECT_EQ(State().GetDiaryChapter(), 5);
    EXPECT_EQ(State().GetClueState(0), ClueActive);
    EXPECT_EQ(State().GetClueState(19), ClueDoneBeforeActive);
    EXPECT_EQ(State().GetStoryChapter(), 1);
    EXPECT_TRUE(State().GetStoryList(0).empty());
    EXPECT_EQ(State().GetStoryList(2), (std::vector<int>{1, 3}));
    in.Close();

    // At 40 bytes the file ends inside the block, and Load has to report the missing data instead
    // of accepting a part.
    ASSERT_EQ(truncate("diary.bin", 40), 0);
    diary->Reset();
    ASSERT_TRUE(in.OpenRead("diary.bin"));
    EXPECT_FALSE(diary->Load(in));
}

// "clues_open" / "ch1" / pages "p_0".."p_2" with one clue line each and a photo.
struct DiaryPanel : Diary {
    // TearDown releases just the panel. The pages and both buttons are plain pointers into its
    // tree and must not be used after that.
    PaneObject* panel = nullptr;
    TransformNode* pages[3] = {};
    PanelControl* next = nullptr;
    PanelControl* prev = nullptr;

    // The result is typed as the base node, so a cast to PanelControl is valid only for nodes made
    // with control set.
    static TransformNode* Node(TransformNode* parent, const std::string& name, bool control = false)
    {
        TransformNode* n = control ? new PanelControlButton() : new TransformNode();
        n->SetName(name.c_str());
        n->AttachTo(parent, false);
        return n;
    }
    void SetUp() override
    {
        Diary::SetUp();
        panel = PaneObject::Create(nullptr);
        panel->SetName("Diary");
        next = static_cast<PanelControl*>(Node(panel, "diary_next", true));
        prev = static_cast<PanelControl*>(Node(panel, "diary_prev", true));
        TransformNode* clues = Node(panel, "clues_open", true);
        // An empty chapter stands before "ch1", so taking the first chapter node instead of the
        // one matching the diary chapter would find no pages.
        Node(clues, "ch2");
        TransformNode* chapter = Node(clues, "ch1");
        for (int p = 0; p < 3; ++p) {
            pages[p] = Node(chapter, "p_" + std::to_string(p));
            Node(pages[p], "photo");
            Node(pages[p], "cl_" + std::to_string(p), true);
        }
        qhDiary::Instance()->SetChapter(1);
        // Binding comes last, when the whole tree exists.
        State().Bind(panel);
    }
    void TearDown() override
    {
        panel->Release();
        Diary::TearDown();
    }
};

TEST_F(DiaryPanel, PagesWithoutShownLinesStillCountBeforeTheLastOne)
{
    qhDiary::Instance()->Activate(0);
    qhDiary::Instance()->Activate(2);
    State().BuildCluePages();
    // Clue 1 is not met, so "p_1" has no line to show. The count still runs up to the last page
    // with a line, "p_2", which gives 3.
    EXPECT_EQ(State().GetCluePageCount(), 3);
    EXPECT_TRUE(pages[0]->IsVisible(false));
    EXPECT_FALSE(pages[1]->IsVisible(false));
    EXPECT_FALSE(pages[1]->FindChild("photo")->IsVisible(false));
    EXPECT_FALSE(prev->IsVisible(false));
    EXPECT_TRUE(next->IsVisible(false));

    // Turning does not skip the page without lines: 0 goes to 1, not to 2.
    State().NextPage();
    EXPECT_EQ(State().GetCluePage(), 1);
    State().ShowCluePage(2);
    EXPECT_TRUE(pages[2]->IsVisible(false));
    EXPECT_FALSE(next->IsVisible(false));
    // Page 2 is the last of 3, so a further turn changes nothing.
    State().NextPage();
    EXPECT_EQ(State().GetCluePage(), 2);
}

TEST_F(DiaryPanel, ChapterWithoutLinesShowsNoPageButtons)
{
    State().BuildCluePages();
    EXPECT_EQ(State().GetCluePageCount(), 0);
    EXPECT_FALSE(next->IsVisible(false));
    EXPECT_FALSE(prev->IsVisible(false));
    // "story_close" in the story view changes nothing.
    State().SetMode(1);
    PanelControl tab;
    tab.SetName("diary_story_close");
    OnDiaryAction(&tab);
    EXPECT_EQ(State().GetMode(), 1);
}

// Every printable code one 8 x 10 glyph.
bool PlainFont(const char*, IData* context)
{
    auto* font = dynamic_cast<gfxFont*>(context);
    for (int code = 32; code < 127; ++code) {
        GlyphInfo g;
        g.w = 8, g.h = 10, g.a = 1, g.c = 1;
        font->AddGlyph(static_cast<std::uint16_t>(code), g);
    }
    return true;
}

TEST_F(DiaryPanel, StruckLineKeepsItsTextInTheLineFont)
{
    FontRegistry::Get().Clear();
    SetDocumentReader(&PlainFont);
    FontRegistry::Get().RegisterFont("main", "main.xml");
    const int lineFont = FontRegistry::Get().RegisterFont("diary_line", "line.xml");
    // The fonts were filled while being registered, so the reader can be taken out again before
    // other code uses it.
    SetDocumentReader(nullptr);
    auto* line = static_cast<PanelControl*>(pages[1]->FindChild("cl_1"));
    line->SetText("Open the door.");
    const std::size_t glyphs = line->GetTextSprite()->glyphs.size();
    // With no glyphs at all the comparison of counts further down would pass without proving
    // anything.
    ASSERT_GT(glyphs, 0u);

    // True brings the unmet clue 1 straight to ClueActiveDone, the state that gets a line struck.
    qhDiary::Instance()->Deactivate(1, true);
    State().StrikeDoneClues();
    EXPECT_EQ(line->GetTextSprite()->GetTextFont(), FontRegistry::Get().GetFont(lineFont));
    EXPECT_EQ(line->GetTextSprite()->glyphs.size(), glyphs);
    EXPECT_STREQ(line->GetText(), "Open the door.");
    FontRegistry::Get().Clear();
}

} // namespace
