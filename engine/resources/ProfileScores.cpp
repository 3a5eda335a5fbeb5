/*
 * Keeps ranked score lists by name in memory and moves the players' entries to and from a saver.
 * Submit and AddPreset find a table, change it and rank it again, and the query methods rely on
 * that order. Save and Load store no table names, so the same tables must be registered in the
 * same order before a file is read back.
 */
#include "engine/resources/ProfileScores.h"

#include "engine/resources/Profile.h"
#include "engine/resources/Saver.h"

#include <algorithm>

namespace {

int CurrentProfileId() { return Profile::Exists() ? Profile::Instance()->GetCurrentId() : -1; }

} // namespace

void ProfileScores::AddTable(const std::string& name, bool upload)
{
    ScoreTable table;
    table.name = name;
    table.upload = upload;
    m_tables.push_back(std::move(table));
}

ScoreTable* ProfileScores::FindTable(const std::string& name)
{
    for (ScoreTable& table : m_tables)
        if (table.name == name)
            return &table;
    return nullptr;
}

const ScoreTable* ProfileScores::FindTable(const std::string& name) const
{
    return const_cast<ProfileScores*>(this)->FindTable(name);
}

// The sort is stable, so among equal scores the entry that was there first keeps the better place.
void ProfileScores::Sort(ScoreTable& table)
{
    std::stable_sort(table.entries.begin(), table.entries.end(),
                     [](const ScoreEntry& a, const ScoreEntry& b) { return a.score > b.score; });
}

void ProfileScores::SortAndTrim(ScoreTable& table) const
{
    Sort(table);
    // The check runs after an entry was added and removes one entry per call: with a limit of 100,
    // the hundredth entry drops out at once and 99 stay.
    if (!table.entries.empty() && int(table.entries.size()) >= m_limit)
        table.entries.pop_back();
}

bool ProfileScores::Submit(const std::string& tableName, int score)
{
    ScoreTable* table = FindTable(tableName);
    const int id = CurrentProfileId();
    if (!table || id < 0)
        return false;
    // A player who already has an entry keeps that one: a better score replaces the old value, a
    // lower or equal one changes nothing.
    auto entry = std::find_if(table->entries.begin(), table->entries.end(),
                              [id](const ScoreEntry& e) { return e.profileId == id; });
    if (entry == table->entries.end()) {
        const char* name = Profile::Instance()->GetCurrentName();
        table->entries.push_back({score, name ? name : "", id});
    } else if (score > entry->score) {
        entry->score = score;
    }
    SortAndTrim(*table);
    return true;
}

void ProfileScores::AddPreset(const std::string& tableName, const std::string& name, int score)
{
    if (ScoreTable* table = FindTable(tableName)) {
        table->entries.push_back({score, name, 0});
        SortAndTrim(*table);
    }
}

// The pointers lead into the table's own vector, so they hold only until that table next gains,
// loses or reorders entries.
void ProfileScores::GetEntries(std::vector<const ScoreEntry*>& out, const std::string& tableName) const
{
    out.clear();
    if (const ScoreTable* table = FindTable(tableName))
        for (const ScoreEntry& entry : table->entries)
            if (entry.score > 0)
                out.push_back(&entry);
}

void ProfileScores::GetNames(std::vector<std::string>& out, const std::string& tableName) const
{
    out.clear();
    std::vector<const ScoreEntry*> entries;
    GetEntries(entries, tableName);
    for (const ScoreEntry* entry : entries)
        out.push_back(entry->name);
}

int ProfileScores::GetCurrentPlayerIndex(const std::string& tableName) const
{
    std::vector<const ScoreEntry*> entries;
    GetEntries(entries, tableName);
    const int id = CurrentProfileId();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i]->profileId == id)
            return int(i);
    return -1;
}

int ProfileScores::GetTableSize(const std::string& tableName) const
{
    const ScoreTable* table = FindTable(tableName);
    return table ? int(table->entries.size()) : -1;
}

bool ProfileScores::Save(Saver& saver) const
{
    bool ok = true;
    for (const ScoreTable& table : m_tables) {
        // The count uses the same test as the loop below, because Load reads exactly that many
        // entries.
        const int count = int(std::count_if(table.entries.begin(), table.entries.end(),
                                             [](const ScoreEntry& e) { return e.profileId > 0; }));
        ok = saver.WriteInt(count) && ok;
        for (const ScoreEntry& entry : table.entries) {
            if (entry.profileId <= 0)
                continue;
            ok = saver.WriteString(entry.name) && ok;
            ok = saver.WriteInt(entry.score) && ok;
            ok = saver.WriteInt(entry.profileId) && ok;
        }
    }
    return ok;
}

// Entries are appended, so presets already in a table stay and are ranked together with the loaded
// ones.
bool ProfileScores::Load(Saver& saver)
{
    for (ScoreTable& table : m_tables) {
        int count = 0;
        if (!saver.ReadInt(count))
            return false;
        for (int i = 0; i < count; ++i) {
            ScoreEntry entry;
            // The saver's error is sticky, so Load still answers false in the end; the entries
            // read whole before the damage stay in the table.
            if (!saver.ReadString(entry.name) || !saver.ReadInt(entry.score) || !saver.ReadInt(entry.profileId))
                break;
            table.entries.push_back(std::move(entry));
        }
        Sort(table); // a loaded table is not cut to the limit
    }
    return !saver.HasError();
}
