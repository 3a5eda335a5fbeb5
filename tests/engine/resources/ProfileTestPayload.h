/*
 * Supplies the profile tests with scripted payloads and a temporary home folder to save them in. A
 * test sets fields of g_hooks and then drives Profile, and the payloads read those fields at the
 * moment they run, so one payload class serves plain, enlarged and crashing saves. SetUp clears
 * the hooks and calls Restart; a test may call Restart again to see what an earlier run left on
 * disk, and the hooks keep their values across that call.
 */
#pragma once
// Small payload classes for the profile tests, made through Profile's
// factories, and a fixture that gives each test an empty home folder.

#include "engine/audio/MusicManager.h"
#include "engine/audio/SoundManager.h"
#include "engine/resources/Profile.h"
#include "engine/resources/ProfileCommon.h"
#include "engine/resources/ProfileScores.h"
#include "engine/resources/ProfileUnique.h"
#include "engine/resources/XmlDocument.h"

#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace profile_test {

using Bytes = std::vector<unsigned char>;

// What the payloads do on their next save.
struct Hooks {
    std::string presetDocument; // read by TestCommon::Init when set
    bool crashInCommonSave = false;
    bool crashInPlayerSave = false;
    std::string playerExtra; // written after the progress value
};
inline Hooks g_hooks;

class TestCommon : public ProfileCommon {
public:
    bool Init(const char*) override
    {
        GetScores()->AddTable("adv", false);
        GetScores()->AddTable("m0", true);
        GetScores()->AddTable("m1", true);
        if (!g_hooks.presetDocument.empty()) {
            std::unique_ptr<IDocumentLoad> doc(CreateXMLDocumentLoad(nullptr));
            doc->Load(g_hooks.presetDocument.c_str());
        }
        return true;
    }
    bool Save(Saver& saver) override
    {
        if (g_hooks.crashInCommonSave) {
            saver.WriteString(std::string(5000, 'c'));
            // _Exit ends the process without running destructors or atexit handlers, so the saver
            // is never closed, as in a crash halfway through a save.
            std::_Exit(3);
        }
        return true;
    }
    bool Load(Saver&) override { return true; }
};

class TestUnique : public ProfileUnique {
public:
    int progress = 0;
    void Reset(ProfileCommon&) override { progress = 0; }
    bool Save(Saver& saver) override
    {
        saver.WriteInt(progress);
        if (g_hooks.crashInPlayerSave) {
            saver.WriteString(std::string(5000, 'p'));
            std::_Exit(3);
        }
        if (!g_hooks.playerExtra.empty())
            saver.WriteString(g_hooks.playerExtra);
        return true;
    }
    // Reads just the leading int, so a playerExtra string stays unread behind it and does not
    // upset loading.
    bool Load(Saver& saver) override { return saver.ReadInt(progress); }
};

// The cast is unchecked and holds only while Restart's unique factory makes TestUnique objects.
inline TestUnique* CurrentData() { return static_cast<TestUnique*>(Profile::Instance()->GetCurrentData()); }

inline Bytes ReadBytes(const std::string& path) { return test_support::ReadFileBytes(path); }

inline void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // A failed ASSERT returns from this helper alone; the calling test runs on.
    ASSERT_NE(f, nullptr);
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Each test starts with an empty home folder and no profile.
class ProfileFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so the pattern must be writable and
        // m_home is copied from it afterwards.
        std::string pattern = std::string(::testing::TempDir()) + "qhprofileXXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_home = pattern;
        setenv("HOME", m_home.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        // Cleared before Restart, so that a presetDocument from the previous test cannot reach
        // TestCommon::Init.
        g_hooks = Hooks();
        SetProfileCommonVersion(19);
        SoundManager::Instance()->SetMasterVolume(0.5f);
        MusicManager::Instance()->SetVolume(0.25f);
        Restart();
    }

    void TearDown() override
    {
        Profile::Destroy();
        std::error_code ignored;
        // The error_code overload does not throw, so a failed cleanup leaves the test result
        // alone.
        std::filesystem::remove_all(m_home, ignored);
    }

    // A new program run: a fresh Profile set up as the game does it.
    Profile* Restart()
    {
        Profile::Destroy();
        Profile* profile = Profile::Instance();
        profile->SetCommonFactory([]() -> std::unique_ptr<ProfileCommon> { return std::make_unique<TestCommon>(); });
        profile->SetUniqueFactory([]() -> std::unique_ptr<ProfileUnique> { return std::make_unique<TestUnique>(); });
        // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_TRUE(profile->Init("somedata", "not used"));
        profile->Load();
        return profile;
    }

    std::string Folder() const { return m_home + "/Tallowbrook/Quillhaven/Profiles"; }
    std::string CommonFile() const { return Folder() + "/common.dat"; }
    std::string PlayerFile(const std::string& name) const { return Folder() + "/" + name + ".prf"; }

    std::string m_home;
};

} // namespace profile_test
