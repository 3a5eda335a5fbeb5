/*
 * Checks how a level shows remarks and messages, runs its timers, and gives way to the level below
 * it on the stack. The fixture loads a small text table first, because a remark is shown only if
 * its text is found there. Remark counters are kept per text id outside the levels, so a new level
 * does not start a count afresh. Timers move only through Update, which the tests call with chosen
 * time steps.
 */
#include "tests/support/GameWorld.h"
#include "tests/support/RecordingLevel.h"
#include "engine/resources/Localisation.h"

#include <fstream>

namespace {

struct Level : GameWorld {
    void SetUp() override
    {
        GameWorld::SetUp();
        // Remark texts: three variants of one, a single one, none of a third.
        std::ofstream out("level_loc.txt", std::ios::binary);
        out.write("\xFF\xFE", 2);
        for (wchar_t c : std::wstring(L"ID_R_0;a\nID_R_1;b\nID_R_2;c\nID_ONE;once\n")) {
            out.put(char(c & 0xFF));
            out.put(char(c >> 8));
        }
        out.close();
        ASSERT_TRUE(Localisation::Instance()->LoadLocalisation("level_loc.txt"));
    }

    // What successive remarks show (empty: nothing).
    static std::vector<std::string> Remarks(qhLevel& level, const char* id, int variants, bool cycle, int calls)
    {
        std::vector<std::string> shown;
        for (int i = 0; i < calls; ++i) {
            // A busy level or a repeated id would ignore the next remark, so both are cleared
            // before each call.
            level.HideMessage();
            level.ClearMessageFlag();
            level.ShowRemark(id, variants, cycle);
            shown.push_back(level.GetCurrentMessage());
        }
        return shown;
    }
};

TEST_F(Level, RemarkVariantsAreCountedPerText)
{
    RecordingLevel level;
    using List = std::vector<std::string>;
    EXPECT_EQ(Remarks(level, "$ID_R", 3, true, 4), List({"$ID_R_0", "$ID_R_1", "$ID_R_2", "$ID_R_0"}));
    RecordingLevel other;
    // -1 means that nothing was shown yet, so the next variant is 0. Without cycling, the fourth
    // call finds none left.
    SetMessageCounter("$ID_R", -1);
    EXPECT_EQ(Remarks(other, "$ID_R", 3, false, 4), List({"$ID_R_0", "$ID_R_1", "$ID_R_2", ""}));
    EXPECT_EQ(Remarks(other, "$ID_ONE", 1, false, 2), List({"$ID_ONE", ""}));
    // A text that the table lacks advances its counter and shows nothing.
    EXPECT_EQ(Remarks(other, "$ID_NONE", 2, false, 1), List({""}));
    EXPECT_EQ(GetMessageCounter("$ID_NONE"), 0);
}

TEST_F(Level, MessageWhileBusyOrAlreadyShownIsIgnored)
{
    RecordingLevel level;
    level.ShowMessage("$ID_R_0");
    EXPECT_TRUE(level.IsMessageBusy());
    level.ShowMessage("$ID_R_1"); // dropped while busy
    EXPECT_EQ(level.GetCurrentMessage(), "$ID_R_0");
    level.ClearMessageFlag();
    level.Update(2.0f);
    level.ShowMessage("$ID_R_0"); // the same id keeps its timer
    // The timer started at 5 and lost 2; a restart would have put it back to the full time.
    EXPECT_FLOAT_EQ(level.GetMessageTimer(), 3.0f);
    level.ShowMessage("$ID_R_1");
    EXPECT_FLOAT_EQ(level.GetMessageTimer(), qhLevel::kMessageTime);
}

TEST_F(Level, TimersStandStillWhilePausedAndABlockEndsEarly)
{
    RecordingLevel level;
    level.BlockInputFor(0.4f);
    SetGlobalPause(true);
    EXPECT_FALSE(level.Update(1.0f));
    EXPECT_TRUE(level.IsInputBlocked());
    SetGlobalPause(false);
    EXPECT_TRUE(level.Update(0.1f));
    // The paused second did not count, so 0.4 - 0.1 = 0.3 of the block remains.
    EXPECT_TRUE(level.IsInputBlocked());
    level.SetInputBlocked(false);
    EXPECT_FLOAT_EQ(level.GetBlockTimer(), -1.0f);
    level.BlockInputFor(0.4f);
    level.Update(0.5f);
    EXPECT_FALSE(level.IsInputBlocked());
}

TEST_F(Level, RemovingTheTopResumesTheLevelBelow)
{
    auto* below = new RecordingLevel;
    auto* top = new RecordingLevel;
    Levels()->PushLevel(below);
    Levels()->PushLevel(top);
    below->SetInputBlocked(true);
    // Deleting a level also takes it off the stack, which resumes the one below and lifts its
    // input block.
    delete top;
    EXPECT_EQ(Levels()->GetTopLevel(), below);
    EXPECT_EQ(below->resumes, 1);
    EXPECT_FALSE(below->IsInputBlocked());
    auto* again = new RecordingLevel;
    Levels()->PushLevel(again);
    delete below; // not the top: nothing resumes
    EXPECT_EQ(again->resumes, 0);
    EXPECT_EQ(Levels()->GetLevels().size(), 1u);
}

} // namespace
