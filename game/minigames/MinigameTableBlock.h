#pragma once
// A minigame's progress table as a block of the player file, and the saved
// form of the record tables: the count as int, then each record's fields.
//
// A damaged table (a count below zero or beyond kMaxTableRecords, or a
// record that does not read) is cleared and its read fails; a count out of
// range is not followed any further, so the player file goes on right after
// it.

#include "engine/resources/Saver.h"
#include "game/flow/qhGameData.h"

#include <utility>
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

template <class Record, class WriteFields>
bool SaveRecords(Saver& writer, const std::vector<Record>& records, WriteFields writeFields)
{
    writer.WriteInt(int(records.size()));
    for (const Record& record : records)
        writeFields(writer, record);
    return !writer.HasError();
}

// readFields(reader, record) answers whether every field of the record read.
template <class Record, class ReadFields>
bool LoadRecords(Saver& reader, std::vector<Record>& records, ReadFields readFields)
{
    records.clear();
    int count = 0;
    if (!reader.ReadInt(count) || count < 0 || count > kMaxTableRecords)
        return false;
    for (int i = 0; i < count; ++i) {
        Record record;
        if (!readFields(reader, record)) {
            records.clear();
            return false;
        }
        records.push_back(std::move(record));
    }
    return true;
}
