/*
 * Checks how the player's saved data behaves when it is reset, written and read back, along with
 * the lookup of scenes by name and chapter. The payload tests fill one qhUnique, write it to a
 * file in the build folder and load that file into a second, fresh object, so the values found
 * there come from the file. The minigame tables are not members of qhUnique but shared state
 * reached through functions, so a test that changes them has to put them back.
 */
#include "engine/resources/Saver.h"
#include "game/flow/qhGameData.h"
#include "game/flow/qhStartPanels.h"
#include "game/minigames/qhLockBox.h"
#include "game/minigames/qhMuseumCorridor.h"
#include "game/minigames/qhTemplePrison.h"
#include "game/scenes/qhSceneFactory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Gives -1 for a name that is not stored, which keeps a missing variable apart from a stored 0. A
// stored -1 would look missing, so the tests avoid that value.
int Get(const GameVariables& variables, const char* name)
{
    auto it = variables.find(name);
    return it == variables.end() ? -1 : it->second;
}

// A failed ASSERT leaves only this helper; the calling test runs on, and its later checks may then
// fail as a consequence.
void WritePayload(const std::string& path, qhUnique& data)
{
    Saver out;
    ASSERT_TRUE(out.OpenWrite(path));
    EXPECT_TRUE(data.Save(out));
    ASSERT_TRUE(out.Close());
}

// The payload reads without a Saver error.
void ReadPayload(const std::string& path, qhUnique& data)
{
    Saver in;
    ASSERT_TRUE(in.OpenRead(path));
    EXPECT_TRUE(data.Load(in));
    EXPECT_FALSE(in.HasError());
    in.Close();
}

TEST(SceneRecords, SameNameInTwoChaptersKeepsTwoRecordsAndReselectingCreatesNothing)
{
    qhUnique data;
    data.SelectSceneRecord("Entrance", 1).variables["door"] = 1;
    data.SelectSceneRecord("Entrance", 5).variables["door"] = 2;
    SceneRecord* selected = &data.SelectSceneRecord("Entrance", 1);
    // Compares addresses, not contents: selecting an existing pair has to hand back the same
    // record. Four selections so far have made two records.
    EXPECT_EQ(&data.SelectSceneRecord("Entrance", 1), selected);
    EXPECT_EQ(data.GetSceneRecords().size(), 2u);
    EXPECT_EQ(Get(selected->variables, "door"), 1);
    EXPECT_EQ(Get(data.SelectSceneRecord("Entrance", 5).variables, "door"), 2);
    // The pointer was taken before chapter 5 was selected again, so a record has to stay at its
    // address while others are selected.
    EXPECT_EQ(Get(selected->variables, "never"), -1);
}

TEST(GameData, ResetEmptiesVariablesAndKeepsResumePointAndDifficulty)
{
    qhUnique data;
    data.GetGlobals()["GameComplete"] = 0;
    data.GetMessageCounters()["remark"] = 3;
    data.SelectSceneRecord("Hall", 5).variables["x"] = 1;
    data.SetResumeScene("Hall", 5);
    data.SetDifficulty(2);
    data.Reset();
    EXPECT_TRUE(data.GetGlobals().empty());
    EXPECT_TRUE(data.GetMessageCounters().empty());
    EXPECT_TRUE(data.GetSceneRecords().empty());
    // The selection points into the records just dropped, so it has to be cleared with them.
    EXPECT_EQ(data.GetSelectedSceneRecord(), nullptr);
    EXPECT_EQ(data.GetResumeScene(), "Hall");
    EXPECT_EQ(data.GetResumeChapter(), 5);
    EXPECT_EQ(data.GetDifficulty(), 2);
}

TEST(GameData, PayloadReadsBackInTheSameOrderWithoutTheCounters)
{
    const std::string path = std::string(QH_BINARY_DIR) + "/game_data_payload.bin";
    qhUnique written;
    written.GetGlobals()["a"] = 0;
    written.GetGlobals()["b"] = -7;
    written.GetMessageCounters()["remark"] = 2;
    written.SelectSceneRecord("Storage", 5).variables["lid"] = 1;
    // The lower chapter is selected second on purpose: reading back 5 and then 3 shows that
    // records keep the order of their creation and are not sorted by chapter.
    written.SelectSceneRecord("Storage", 3);
    written.SetResumeScene("Cell", 6);
    written.SetDifficulty(1);
    written.SetSystemCursor(true);
    WritePayload(path, written);
    qhUnique read;
    ReadPayload(path, read);
    // Removed before the checks, so that a fatal one cannot leave the file behind.
    std::remove(path.c_str());

    EXPECT_EQ(read.GetGlobals(), written.GetGlobals());
    EXPECT_TRUE(read.GetMessageCounters().empty());
    ASSERT_EQ(read.GetSceneRecords().size(), 2u);
    EXPECT_EQ(read.GetSceneRecords()[0]->name, "Storage");
    EXPECT_EQ(read.GetSceneRecords()[0]->chapter, 5);
    EXPECT_EQ(Get(read.GetSceneRecords()[0]->variables, "lid"), 1);
    EXPECT_EQ(read.GetSceneRecords()[1]->chapter, 3);
    EXPECT_EQ(read.GetResumeScene(), "Cell");
    EXPECT_EQ(read.GetResumeChapter(), 6);
    EXPECT_EQ(read.GetDifficulty(), 1);
    EXPECT_TRUE(read.IsSystemCursor());
}

TEST(GameData, ShortPayloadShowsInTheSaverErrorFlag)
{
    const std::string path = std::string(QH_BINARY_DIR) + "/game_data_short.bin";
    Saver out;
    ASSERT_TRUE(out.OpenWrite(path));
    out.WriteInt(3); // three globals announced, none written
    ASSERT_TRUE(out.Close());
    qhUnique read;
    Saver in;
    ASSERT_TRUE(in.OpenRead(path));
    // Load still returns true when values are missing; the shortage shows only in the stream's
    // error flag, so a caller has to look at both.
    EXPECT_TRUE(read.Load(in));
    EXPECT_TRUE(in.HasError());
    in.Close();
    std::remove(path.c_str());
}

// Stands in for a minigame table while the payload is written, leaving the
// table's count damaged in the file.
struct DamagedTable : GameDataBlock {
    int count = 0;
    void Reset() override {}
    bool Save(Saver& saver) override { return saver.WriteInt(count); }
    // Only Save is used: the real table is registered again before anything is read.
    bool Load(Saver&) override { return false; }
};

TEST(GameData, DamagedMinigameTableIsDroppedAloneAndTheRestLoads)
{
    const std::string path = std::string(QH_BINARY_DIR) + "/game_data_damaged_table.bin";
    struct Case {
        GameBlock table;
        int count;
    };
    // Covers counts below zero and one of 1 << 30 = 1073741824 rows, with no rows written after
    // any of them.
    const Case cases[] = {{GameBlock::LockBox, -1}, {GameBlock::LockBox, 1 << 30}, {GameBlock::MuseumCorridor, -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.table) << " " << c.count);
        qhUnique written;
        written.GetGlobals()["a"] = 4;
        written.SelectSceneRecord("Storage", 5).variables["lid"] = 1;
        written.SetResumeScene("Cell", 6);
        TemplePrisonState() = {{"block", 10.0f, 20.0f}}; // a table after both
        GameDataBlock* real = GetGameDataBlock(c.table);
        ASSERT_NE(real, nullptr);
        DamagedTable damaged;
        damaged.count = c.count;
        SetGameDataBlock(c.table, &damaged);
        WritePayload(path, written);
        SetGameDataBlock(c.table, real);

        // Old rows are planted in both tables, so that finding them empty afterwards is the work
        // of the load and not their state before it.
        GetLockBoxState() = {{"old", "", 1, false}};
        MuseumCorridorState() = {{"old", 1}};
        TemplePrisonState().clear();
        qhUnique read;
        ReadPayload(path, read);
        EXPECT_TRUE(GetLockBoxState().empty());
        EXPECT_TRUE(MuseumCorridorState().empty());
        // The value 20 arrives intact only if reading goes on at the right place after the damaged
        // count.
        EXPECT_TRUE(TemplePrisonState().size() == 1 && TemplePrisonState()[0].y == 20.0f);
        EXPECT_EQ(read.GetGlobals(), written.GetGlobals());
        EXPECT_TRUE(read.GetSceneRecords().size() == 1 && Get(read.GetSceneRecords()[0]->variables, "lid") == 1);
        EXPECT_EQ(read.GetResumeScene(), "Cell");
        TemplePrisonState().clear();
    }
    std::remove(path.c_str());
}

TEST(TestSceneButtons, NameGivesChapterAndScene)
{
    int chapter = 0;
    const char* scene = nullptr;
    ASSERT_TRUE(ParseTestSceneName("ch5_Hall", chapter, scene));
    EXPECT_EQ(chapter, 5);
    EXPECT_STREQ(scene, "Hall");
    // A name without the underscore and the scene part is refused.
    EXPECT_FALSE(ParseTestSceneName("ch5", chapter, scene));
}

TEST(SceneFactory, PairsFindTheirClassExactly)
{
    struct Case {
        const char* name;
        int chapter;
        const char* className; // null: the plain scene base
    };
    // The class cannot be derived from the pair: "Storage" in chapter 5 gives qhAdvCh5_StorageHO,
    // and "Temple" in chapter 6 uses a chapter 3 class. Letter case counts, so "entrance" finds no
    // row.
    const Case cases[] = {
        {"Entrance", 1, "qhAdvCh1_Entrance"}, {"Entrance", 5, "qhAdvCh5_Entrance"},
        {"Entrance", 7, "qhAdvCh7_Entrance"}, {"entrance", 1, nullptr},
        {"Storage", 3, "qhAdvCh3_Storage"},   {"Storage", 5, "qhAdvCh5_StorageHO"},
        {"Temple", 6, "qhAdvCh3_Temple"},     {"HouseStairs", 8, nullptr},
        {"Inside_zoom2", 2, "qhAdvCh2_Portrait_zoom2"},
    };
    for (const Case& c : cases) {
        const SceneFactoryRow* row = FindSceneRow(c.name, c.chapter);
        if (!c.className) {
            EXPECT_EQ(row, nullptr) << c.name << " " << c.chapter;
            continue;
        }
        ASSERT_NE(row, nullptr) << c.name << " " << c.chapter;
        EXPECT_STREQ(row->className, c.className);
    }
    // Adding or removing a factory row means changing this number too.
    EXPECT_EQ(GetSceneRowCount(), 94u);
}

} // namespace
