// The minigames' progress tables as blocks of the player file: one rule for
// a damaged table.
#include "engine/resources/Saver.h"
#include "game/flow/qhGameData.h"
#include "game/minigames/MinigameTableBlock.h"
#include "game/minigames/qhLockBox.h"
#include "game/minigames/qhMuseumCorridor.h"
#include "game/minigames/qhMuseumEntrance.h"
#include "game/minigames/qhPaperCracked.h"
#include "game/minigames/qhPrisonMine.h"
#include "game/minigames/qhPuzzleCircle.h"
#include "game/minigames/qhTemplePrison.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <string>

namespace {

// Lets one loop handle tables with different record types. The pointers are plain functions, so
// the lambdas in kTables must not capture anything.
struct RecordTable {
    GameBlock block;
    void (*fill)(); // one record in the table
    std::size_t (*size)();
};

// One default record per table is enough to tell a cleared table from an untouched one. The lamps
// table is a fixed grid, not a counted list, and has no row here.
const RecordTable kTables[] = {
    {GameBlock::LockBox, [] { GetLockBoxState().resize(1); }, [] { return GetLockBoxState().size(); }},
    {GameBlock::PaperCracked, [] { GetPaperCrackedState().resize(1); }, [] { return GetPaperCrackedState().size(); }},
    {GameBlock::PrisonMine, [] { PrisonMineState().resize(1); }, [] { return PrisonMineState().size(); }},
    {GameBlock::PuzzleCircle, [] { GetPuzzleCircleState().resize(1); }, [] { return GetPuzzleCircleState().size(); }},
    {GameBlock::MuseumCorridor, [] { MuseumCorridorState().resize(1); }, [] { return MuseumCorridorState().size(); }},
    {GameBlock::MuseumEntrance, [] { MuseumEntranceState().resize(1); }, [] { return MuseumEntranceState().size(); }},
    {GameBlock::TemplePrison, [] { TemplePrisonState().resize(1); }, [] { return TemplePrisonState().size(); }},
};

struct Damage {
    const char* name;
    void (*write)(Saver& out);
    // The count alone is read: the file goes on right after it.
    bool readsOn;
};

// A count one above kMaxTableRecords is the smallest oversized one. In the last row two records
// are promised but just one string follows, so the read runs into kAfter and the position
// afterwards is not checked.
const Damage kDamages[] = {
    {"negative count", [](Saver& out) { out.WriteInt(-1); }, true},
    {"oversized count", [](Saver& out) { out.WriteInt(kMaxTableRecords + 1); }, true},
    {"count of another type", [](Saver& out) { out.WriteString("1"); }, false},
    {"records cut short", [](Saver& out) { out.WriteInt(2); out.WriteString("x"); }, false},
};

TEST(MinigameTables, DamagedTableIsClearedAndItsReadFails)
{
    const std::string path = std::string(QH_BINARY_DIR) + "/minigame_table_damaged.prf";
    constexpr int kAfter = 77; // what the file holds after the table
    for (const RecordTable& table : kTables) {
        GameDataBlock* block = GetGameDataBlock(table.block);
        ASSERT_NE(block, nullptr) << int(table.block);
        for (const Damage& damage : kDamages) {
            SCOPED_TRACE(testing::Message() << int(table.block) << ": " << damage.name);
            {
                // The inner scope ends the writer before the same path is opened for reading.
                Saver out;
                ASSERT_TRUE(out.OpenWrite(path));
                damage.write(out);
                out.WriteInt(kAfter);
                ASSERT_TRUE(out.Close());
            }
            // Filled before the load, because a table that was empty already would pass the size
            // check without being cleared.
            table.fill();
            Saver in;
            ASSERT_TRUE(in.OpenRead(path));
            EXPECT_FALSE(block->Load(in));
            EXPECT_EQ(table.size(), 0u);
            if (damage.readsOn) {
                // Starts at 0, so 77 can come only from the file. It proves that a rejected count
                // uses up just itself and the next block can still be read.
                int next = 0;
                EXPECT_TRUE(in.ReadInt(next));
                EXPECT_EQ(next, kAfter);
            }
            in.Close();
        }
    }
    // Each pass overwrites the same file, so one removal at the end is enough.
    std::remove(path.c_str());
}

} // namespace
