#pragma once
// The data that all players share: the game derives its own class, which
// registers the score tables and writes its shared payload into the common
// profile file.

#include "engine/resources/Saver.h"

#include <memory>
#include <string>

class OnlineScores;
class ProfileScores;

class ProfileCommon : public Saver {
public:
    ProfileCommon();
    ~ProfileCommon() override;

    // Called once by Profile::Init with the game's text.
    virtual bool Init(const char* text) = 0;
    // The game's shared payload in the common file.
    virtual bool Save(Saver& saver) = 0;
    virtual bool Load(Saver& saver) = 0;
    // Hands every uploadable player entry to the online client (table 0).
    virtual bool CollectUploadScores(OnlineScores& online);
    // "Mode<n>".
    virtual std::string GetTableName(int mode);
    // An extra text for the online request, with a version text; null here.
    virtual const char* GetUploadExtra(std::string& version);

    ProfileScores* GetScores() const { return m_scores.get(); }
    bool SubmitScore(const std::string& table, int score);

private:
    std::unique_ptr<ProfileScores> m_scores;
};
