/*
 * Owns the game's score tables and passes score work on to them, with plain defaults for the hooks
 * a game may override.
 */
#include "engine/resources/ProfileCommon.h"

#include "engine/resources/OnlineScores.h"
#include "engine/resources/ProfileScores.h"

ProfileCommon::ProfileCommon() : m_scores(std::make_unique<ProfileScores>()) {}

ProfileCommon::~ProfileCommon() = default;

bool ProfileCommon::CollectUploadScores(OnlineScores& online)
{
    if (!m_scores)
        return false;
    for (const ScoreTable& table : m_scores->GetTables()) {
        if (!table.upload)
            continue;
        // Presets carry profile id 0, so the built-in default scores stay out of the upload and
        // the players' own entries go through.
        for (const ScoreEntry& entry : table.entries)
            if (entry.profileId != 0)
                online.AddEntry(0, table.name, entry.name, entry.score, entry.profileId);
    }
    return true;
}

std::string ProfileCommon::GetTableName(int mode) { return "Mode" + std::to_string(mode); }

const char* ProfileCommon::GetUploadExtra(std::string& version) { return nullptr; }

bool ProfileCommon::SubmitScore(const std::string& table, int score)
{
    return m_scores && m_scores->Submit(table, score);
}
