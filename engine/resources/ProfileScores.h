#pragma once
// The local high-score tables by name: the game registers them, a preset
// document fills them with default entries, finished games submit the
// current player's scores, and the common profile file keeps the players'
// entries (never the presets).

#include <string>
#include <vector>

class Saver;

struct ScoreEntry {
    int score = 0;
    std::string name;
    int profileId = 0; // 0 for presets, else the player's profile id
};

struct ScoreTable {
    std::vector<ScoreEntry> entries; // highest score first
    bool upload = false;
    std::string name;
};

class ProfileScores {
public:
    ProfileScores() = default;
    virtual ~ProfileScores() = default;

    void AddTable(const std::string& name, bool upload);
    ScoreTable* FindTable(const std::string& name);
    const ScoreTable* FindTable(const std::string& name) const;
    const std::vector<ScoreTable>& GetTables() const { return m_tables; }

    // Keeps the current player's best score in the table; false without the
    // table or without a current player.
    bool Submit(const std::string& table, int score);
    // A default entry (profile id 0); unknown tables are left alone.
    void AddPreset(const std::string& table, const std::string& name, int score);

    // The entries whose score is above 0, in table order.
    void GetEntries(std::vector<const ScoreEntry*>& out, const std::string& table) const;
    void GetNames(std::vector<std::string>& out, const std::string& table) const;
    // Place of the current player among those entries, -1 when absent.
    int GetCurrentPlayerIndex(const std::string& table) const;
    // Number of entries, -1 without the table.
    int GetTableSize(const std::string& table) const;
    void SetLimit(int limit) { m_limit = limit; }

    // The players' entries of every table, in registration order.
    bool Save(Saver& saver) const;
    bool Load(Saver& saver);

private:
    static void Sort(ScoreTable& table);
    // Sorts by score, highest first, and drops the last entry once the table
    // has reached the limit.
    void SortAndTrim(ScoreTable& table) const;

    int m_limit = 100;
    std::vector<ScoreTable> m_tables;
};
