#pragma once
// A minigame's progress table as a block of the player file. The record
// tables are saved with SaveTable (engine/resources/SavedTable.h) and read
// with LoadMinigameTable below.

#include "engine/resources/SavedTable.h"
#include "engine/resources/Saver.h"
#include "game/flow/qhGameData.h"

#include <vector>

// More records than any minigame has pieces.
inline constexpr int kMaxTableRecords = 1024;

struct MinigameTableBlock : GameDataBlock {
    bool (*save)(Saver& writer) = nullptr;
    bool (*load)(Saver& reader) = nullptr;
    // A new game: the table empties.
    void (*reset)() = nullptr;

    void Reset() override { reset(); }
    bool Save(Saver& saver) override { return save(saver); }
    bool Load(Saver& saver) override { return load(saver); }
};

// Hands the table's block in; run by RegisterMinigamesModule so the block
// has its place before any player file is read.
bool RegisterMinigameTable(GameBlock which, bool (*save)(Saver& writer), bool (*load)(Saver& reader),
                           void (*reset)());

// A minigame's record table read with kMaxTableRecords as its bound: it
// replaces what the table held, and a damaged table is cleared.
template <class Record, class ReadFields>
bool LoadMinigameTable(Saver& reader, std::vector<Record>& records, ReadFields readFields)
{
    records.clear();
    if (LoadTable(reader, records, kMaxTableRecords, readFields))
        return true;
    records.clear();
    return false;
}
