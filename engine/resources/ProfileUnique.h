#pragma once
// The data of one player: the game derives its own class and writes its
// payload into the player's ".prf" file after the two header values that
// Profile keeps.

#include "engine/resources/Saver.h"

class ProfileCommon;

class ProfileUnique : public Saver {
public:
    ProfileUnique() = default;
    ~ProfileUnique() override = default;

    // Sets up the payload for a new or freshly read player.
    virtual void Reset(ProfileCommon& common) = 0;
    virtual bool Save(Saver& saver) = 0;
    virtual bool Load(Saver& saver) = 0;

    int GetProfileId() const { return m_profileId; }
    void SetProfileId(int id) { m_profileId = id; }
    int GetSecondHeader() const { return m_secondHeader; }
    void SetSecondHeader(int value) { m_secondHeader = value; }

private:
    int m_profileId = 0;
    int m_secondHeader = 0;
};
