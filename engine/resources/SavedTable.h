#pragma once
// The saved form of a table of records in a tagged file (see Saver.h): the
// count, then each record's fields.
//
// One rule for a damaged table: a count below zero or beyond the table's
// bound is not followed any further, so the file goes on right after it;
// a record that does not read stops the table there. Either way the read
// fails, and the records read whole before the damage stay where they were
// kept; a reader that wants nothing of a damaged table clears it itself.
// Each table's bound is one no real file reaches.

#include "engine/resources/Saver.h"

#include <iterator>
#include <type_traits>
#include <utility>

namespace saved_table {

template <class Count>
constexpr void CheckCount()
{
    static_assert(std::is_same_v<Count, int> || std::is_same_v<Count, unsigned>,
                  "a table's count is saved as an int or an unsigned");
}

} // namespace saved_table

// writeFields(writer, record) writes one record's fields. The count is an
// int unless the table was always saved with an unsigned one.
template <class Count = int, class Records, class WriteFields>
bool SaveTable(Saver& writer, const Records& records, WriteFields writeFields)
{
    saved_table::CheckCount<Count>();
    if constexpr (std::is_same_v<Count, int>)
        writer.WriteInt(int(std::size(records)));
    else
        writer.WriteUInt(unsigned(std::size(records)));
    for (const auto& record : records)
        writeFields(writer, record);
    return !writer.HasError();
}

// readRecord(reader) reads one record's fields and keeps the record where
// it belongs; it answers whether every field read.
template <class Count = int, class ReadRecord>
bool LoadTable(Saver& reader, Count bound, ReadRecord readRecord)
{
    saved_table::CheckCount<Count>();
    Count count = 0;
    if constexpr (std::is_same_v<Count, int>) {
        if (!reader.ReadInt(count) || count < 0 || count > bound)
            return false;
    } else {
        if (!reader.ReadUInt(count) || count > bound)
            return false;
    }
    for (Count i = 0; i < count; ++i)
        if (!readRecord(reader))
            return false;
    return true;
}

// The records are appended to a sequence (a vector or a list): readFields
// (reader, record) fills a default record and answers whether it read.
template <class Count = int, class Records, class ReadFields>
bool LoadTable(Saver& reader, Records& records, Count bound, ReadFields readFields)
{
    return LoadTable<Count>(reader, bound, [&records, &readFields](Saver& in) {
        typename Records::value_type record{};
        if (!readFields(in, record))
            return false;
        records.push_back(std::move(record));
        return true;
    });
}
