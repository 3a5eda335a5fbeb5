#include "ProfileTestPayload.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"

#include <csignal>
#include <cstring>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace profile_test;

// Tagged values as they stand in the files.
struct TaggedBytes {
    Bytes bytes;
    TaggedBytes& Word(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
        return *this;
    }
    TaggedBytes& Int(int v) { return Tag(2).Word(std::uint32_t(v)); }
    TaggedBytes& UInt(unsigned v) { return Tag(1).Word(v); }
    TaggedBytes& Float(float v)
    {
        std::uint32_t w;
        std::memcpy(&w, &v, 4);
        return Tag(5).Word(w);
    }
    TaggedBytes& String(const std::string& s)
    {
        Tag(3).Word(std::uint32_t(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    TaggedBytes& Tag(unsigned char t)
    {
        bytes.push_back(t);
        return *this;
    }
};

// The common file of the fixture's settings, with these players.
Bytes CommonBytes(int nextId, int current, const std::vector<std::string>& names)
{
    TaggedBytes b;
    b.Int(19).UInt(0).Float(0.5f).Float(0.25f).Int(0).Int(0).Int(nextId).Int(0).Int(current).Int(int(names.size()));
    for (const std::string& name : names)
        b.String(name);
    b.Int(0).Int(0).Int(0); // three score tables without player entries
    return b.bytes;
}

std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.')
                names.push_back(entry->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

using ProfileTest = ProfileFixture;

TEST_F(ProfileTest, FirstPlayerGivesTheFileLayouts)
{
    Profile* profile = Profile::Instance();
    EXPECT_EQ(profile->SelectOrAddPlayer("Ann"), Profile::kDone);
    EXPECT_EQ(ReadBytes(PlayerFile("Ann")), TaggedBytes().Int(1).Int(0).Int(0).bytes);
    EXPECT_EQ(ReadBytes(CommonFile()), CommonBytes(2, 0, {"Ann"}));
    EXPECT_EQ(FolderEntries(Folder()), (std::vector<std::string>{"Ann.prf", "common.dat"}));

    // Pairs are carried through unchanged; the version must match.
    TaggedBytes withPairs;
    withPairs.Int(19).UInt(2).Int(7).String("seven").Int(8).String("eight");
    Bytes rest = CommonBytes(2, 0, {"Ann"});
    withPairs.bytes.insert(withPairs.bytes.end(), rest.begin() + 10, rest.end());
    WriteBytes(CommonFile(), withPairs.bytes);
    profile = Restart();
    EXPECT_EQ(profile->GetCurrentId(), 1);
    ASSERT_TRUE(profile->Save());
    EXPECT_EQ(ReadBytes(CommonFile()), withPairs.bytes);

    SetProfileCommonVersion(20);
    profile = Restart();
    EXPECT_EQ(profile->GetPlayerCount(), 0);
}

TEST_F(ProfileTest, IdsContinueAndDeleteAnswers)
{
    Profile* profile = Profile::Instance();
    for (const char* name : {"Ann", "Bob", "Cid"})
        ASSERT_EQ(profile->SelectOrAddPlayer(name), Profile::kDone);
    CurrentData()->progress = 33;
    ASSERT_TRUE(profile->Save());

    profile = Restart();
    ASSERT_EQ(profile->GetPlayerCount(), 3);
    EXPECT_STREQ(profile->GetCurrentName(), "Cid");
    EXPECT_EQ(profile->GetCurrentId(), 3);
    EXPECT_EQ(CurrentData()->progress, 33);
    EXPECT_EQ(profile->SelectOrAddPlayer("Bob"), Profile::kSelected);
    EXPECT_EQ(profile->GetCurrentId(), 2);
    EXPECT_EQ(profile->SelectPlayer(2), Profile::kDone);

    EXPECT_EQ(profile->DeletePlayer(3), Profile::kFailed);
    EXPECT_EQ(profile->DeletePlayer(0), Profile::kDone); // not the current one
    EXPECT_STREQ(profile->GetCurrentName(), "Cid");
    EXPECT_EQ(profile->DeleteCurrent(), Profile::kSelectedOther); // at the last index
    EXPECT_STREQ(profile->GetCurrentName(), "Bob");
    EXPECT_EQ(profile->GetCurrentId(), 2);
    EXPECT_EQ(profile->DeleteCurrent(), Profile::kNoneLeft);
    EXPECT_EQ(profile->GetCurrentIndex(), -1);
    EXPECT_EQ(profile->GetCurrentId(), -1);
    EXPECT_FALSE(profile->Save());

    // Ids are never reused, in this run or the next; names are case-sensitive.
    EXPECT_EQ(profile->SelectOrAddPlayer("Dan"), Profile::kDone);
    EXPECT_EQ(profile->GetCurrentId(), 4);
    profile = Restart();
    EXPECT_EQ(profile->GetPlayerCount(), 1);
    EXPECT_EQ(profile->SelectOrAddPlayer("dan"), Profile::kDone);
    EXPECT_EQ(profile->GetCurrentId(), 5);
    EXPECT_EQ(profile->GetPlayerCount(), 2);
}

// The volumes come back from the common file on the next start, also when
// the start rewrites the file because a player's file has gone.
TEST_F(ProfileTest, SavedVolumesComeBackOnTheNextStart)
{
    Profile* profile = Profile::Instance();
    for (const char* name : {"Ann", "Bob"})
        ASSERT_EQ(profile->SelectOrAddPlayer(name), Profile::kDone);
    ASSERT_TRUE(profile->Save());
    ASSERT_EQ(std::remove(PlayerFile("Ann").c_str()), 0);
    for (int run = 0; run < 2; ++run) {
        SoundManager::Instance()->SetMasterVolume(0.9f);
        MusicManager::Instance()->SetVolume(0.8f);
        profile = Restart();
        EXPECT_EQ(profile->GetPlayerCount(), 1) << run;
        EXPECT_FLOAT_EQ(SoundManager::Instance()->GetMasterVolume(), 0.5f) << run;
        EXPECT_FLOAT_EQ(MusicManager::Instance()->GetVolume(), 0.25f) << run;
    }
}

TEST_F(ProfileTest, NamesThatCouldLeaveTheFolderAreRefused)
{
    Profile* profile = Profile::Instance();
    for (const char* name : {"", "..", "../Ann", "a/b", "a\\b", "a b", "tab\t", "Ann.prf", "\xc3\xa9"})
        EXPECT_EQ(profile->SelectOrAddPlayer(name), Profile::kFailed) << name;
    EXPECT_EQ(profile->GetPlayerCount(), 0);
    EXPECT_TRUE(FolderEntries(Folder()).empty());

    // A damaged common file naming such a player: the name is dropped and
    // the current player is kept by name.
    ASSERT_EQ(profile->SelectOrAddPlayer("Ann"), Profile::kDone);
    WriteBytes(CommonFile(), CommonBytes(2, 1, {"../../x", "Ann"}));
    profile = Restart();
    ASSERT_EQ(profile->GetPlayerCount(), 1);
    EXPECT_STREQ(profile->GetCurrentName(), "Ann");
    EXPECT_EQ(ReadBytes(CommonFile()), CommonBytes(2, 0, {"Ann"}));
}

TEST_F(ProfileTest, MissingAndUnreadableFilesKeepTheRightPlayer)
{
    Profile* profile = Profile::Instance();
    for (const char* name : {"Ann", "Bob", "Cid"})
        ASSERT_EQ(profile->SelectOrAddPlayer(name), Profile::kDone);

    // A player file that cannot be read: the current player stays, and
    // saving it does not touch the damaged file.
    WriteBytes(PlayerFile("Ann"), {7});
    EXPECT_EQ(profile->SelectPlayer(0), Profile::kFailed);
    EXPECT_STREQ(profile->GetCurrentName(), "Cid");
    EXPECT_EQ(profile->GetCurrentId(), 3);
    ASSERT_TRUE(profile->Save());
    EXPECT_EQ(ReadBytes(PlayerFile("Ann")), Bytes{7});

    // A player file that has gone: the name is dropped, Cid stays current.
    std::remove(PlayerFile("Bob").c_str());
    profile = Restart();
    EXPECT_EQ(profile->GetPlayerCount(), 2);
    EXPECT_STREQ(profile->GetCurrentName(), "Cid");
    EXPECT_EQ(profile->GetCurrentIndex(), 1);

    // A current index outside the list reads as none.
    WriteBytes(CommonFile(), CommonBytes(4, 9, {"Ann", "Cid"}));
    profile = Restart();
    EXPECT_EQ(profile->GetCurrentIndex(), -1);
    // A player count beyond any real one is not followed: the file is
    // repaired, and the players whose files are there stay.
    Bytes cut = CommonBytes(4, 0, {"Ann"});
    cut[46] = 0xff;
    cut[47] = 0xff;
    cut[48] = 0xff;
    WriteBytes(CommonFile(), cut);
    profile = Restart();
    EXPECT_EQ(profile->GetPlayerCount(), 2);
    EXPECT_STREQ(profile->GetName(1), "Cid");
}

// A common file that does not read completely: a copy of it stays beside it
// (the first one, never replaced), every player whose file is in the folder
// is kept, the repaired file is written at once and later saves go on.
TEST_F(ProfileTest, DamagedCommonFileIsRepairedFromThePlayerFiles)
{
    Profile* profile = Profile::Instance();
    for (const char* name : {"Bob", "Ann"})
        ASSERT_EQ(profile->SelectOrAddPlayer(name), Profile::kDone);
    ASSERT_EQ(profile->SelectPlayer(0), Profile::kDone);
    ASSERT_TRUE(profile->Save());
    const Bytes whole = ReadBytes(CommonFile());
    const Bytes afterBob = CommonBytes(3, 0, {"Bob"});
    const std::string damaged = CommonFile() + ".damaged";
    const struct {
        const char* what;
        Bytes bytes;
        const char* current; // read before the damage, or null
    } cases[] = {
        {"cut after the current player's name", Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(afterBob.size() - 15)), "Bob"},
        {"cut in the score tables", Bytes(whole.begin(), whole.end() - 3), "Bob"},
        {"cut in the version", Bytes(whole.begin(), whole.begin() + 3), nullptr},
        {"empty", Bytes(), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(damaged.c_str());
        WriteBytes(CommonFile(), c.bytes);
        profile = Restart();
        EXPECT_EQ(ReadBytes(damaged), c.bytes);
        ASSERT_EQ(profile->GetPlayerCount(), 2);
        EXPECT_EQ(profile->GetCurrentName() ? std::string(profile->GetCurrentName()) : "", c.current ? c.current : "");
        EXPECT_NE(ReadBytes(CommonFile()), c.bytes); // written again at once

        // A later damage leaves the first copy; a setting and a new player
        // are saved, and the new player's id is not one of the old ones.
        WriteBytes(CommonFile(), {1, 2});
        profile = Restart();
        EXPECT_EQ(ReadBytes(damaged), c.bytes);
        SoundManager::Instance()->SetMasterVolume(0.75f);
        ASSERT_EQ(profile->SelectOrAddPlayer("Dan"), Profile::kDone);
        EXPECT_EQ(profile->GetCurrentId(), 3);
        SoundManager::Instance()->SetMasterVolume(0.5f);
        profile = Restart();
        EXPECT_EQ(profile->GetPlayerCount(), 3);
        EXPECT_STREQ(profile->GetCurrentName(), "Dan");
        EXPECT_FLOAT_EQ(SoundManager::Instance()->GetMasterVolume(), 0.75f);
        ASSERT_EQ(profile->DeleteCurrent(), Profile::kSelectedOther);
        ASSERT_EQ(profile->SelectPlayer(0), Profile::kDone);
        ASSERT_TRUE(profile->Save());
        SoundManager::Instance()->SetMasterVolume(0.5f);
    }
}

TEST_F(ProfileTest, ScoresKeepEachPlayersBestAndPresetsAreNotStored)
{
    const std::string presets = m_home + "/scores.xml";
    std::FILE* f = std::fopen(presets.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("<Scores><Score prefix=\"m0\" name=\"Zed\" score=\"500\"/>"
               "<Score prefix=\"m0\" name=\"Yan\" score=\"100\"/>"
               "<Score prefix=\"none\" name=\"Xi\" score=\"900\"/></Scores>",
               f);
    std::fclose(f);
    g_hooks.presetDocument = presets;
    Profile* profile = Restart();
    ProfileScores* scores = profile->GetCommon()->GetScores();
    EXPECT_FALSE(scores->Submit("m0", 300)); // no current player yet

    ASSERT_EQ(profile->SelectOrAddPlayer("Ann"), Profile::kDone);
    auto names = [&](const char* table) {
        std::vector<std::string> out;
        scores->GetNames(out, table);
        return out;
    };
    EXPECT_TRUE(profile->GetCommon()->SubmitScore("m0", 300));
    EXPECT_EQ(names("m0"), (std::vector<std::string>{"Zed", "Ann", "Yan"}));
    EXPECT_TRUE(scores->Submit("m0", 200)); // lower: nothing changes
    EXPECT_EQ(names("m0"), (std::vector<std::string>{"Zed", "Ann", "Yan"}));
    EXPECT_TRUE(scores->Submit("m0", 700));
    EXPECT_EQ(names("m0"), (std::vector<std::string>{"Ann", "Zed", "Yan"}));
    EXPECT_EQ(scores->GetCurrentPlayerIndex("m0"), 0);
    EXPECT_FALSE(scores->Submit("none", 1));
    ASSERT_TRUE(profile->Save());

    // Only the player's entry is in the file; the presets come back from
    // the document.
    TaggedBytes expected;
    expected.Int(0).Int(1).String("Ann").Int(700).Int(1).Int(0);
    const Bytes file = ReadBytes(CommonFile());
    ASSERT_GE(file.size(), expected.bytes.size());
    EXPECT_EQ(Bytes(file.end() - long(expected.bytes.size()), file.end()), expected.bytes);
    profile = Restart();
    scores = profile->GetCommon()->GetScores();
    EXPECT_EQ(names("m0"), (std::vector<std::string>{"Ann", "Zed", "Yan"}));
    EXPECT_EQ(scores->GetTableSize("m0"), 3);
    EXPECT_EQ(scores->GetTableSize("none"), -1);

    // A table never holds 100 entries: the lowest is dropped.
    for (int score = 1; score <= 150; ++score)
        scores->AddPreset("m1", "P" + std::to_string(score), score);
    EXPECT_EQ(scores->GetTableSize("m1"), 99);
    EXPECT_EQ(scores->FindTable("m1")->entries.back().score, 52);
    EXPECT_TRUE(scores->Submit("m1", 10));
    EXPECT_EQ(scores->GetTableSize("m1"), 99);
    EXPECT_EQ(scores->GetCurrentPlayerIndex("m1"), -1);
}

// A profile-screen button as the name list sees it.
class FakeControl : public NameListControl {
public:
    void SetEnabled(bool on) override { enabled = on; }
    void SetTag(int value) override { tag = value; }
    int GetTag() const override { return tag; }
    void SetTextColor(std::uint32_t argb) override { color = argb; }
    void SetText(const char* value) override { text = value; }
    bool enabled = true;
    int tag = -5;
    std::uint32_t color = 0;
    std::string text = "unset";
};

TEST_F(ProfileTest, NameListPages)
{
    Profile* profile = Profile::Instance();
    FakeControl next, previous, slots[3];
    profile->SetupNameList(&next, &previous, 3);
    for (int i = 0; i < 3; ++i)
        profile->SetNameControl(i, &slots[i]);

    profile->RefreshNameList(true);
    EXPECT_EQ(profile->GetPageCount(), 1);
    EXPECT_FALSE(next.enabled);
    EXPECT_FALSE(previous.enabled);
    for (const FakeControl& slot : slots) {
        EXPECT_FALSE(slot.enabled);
        EXPECT_EQ(slot.text, "");
    }

    for (const char* name : {"Ann", "Bob", "Cid", "Dan", "Eve", "Fay", "Gus"})
        ASSERT_EQ(profile->SelectOrAddPlayer(name), Profile::kDone);
    ASSERT_EQ(profile->SelectPlayer(4), Profile::kDone);
    profile->RefreshNameList(true);
    EXPECT_EQ(profile->GetPage(), 1);
    EXPECT_EQ(profile->GetPageCount(), 3);
    EXPECT_EQ(slots[0].text, "4 Dan");
    EXPECT_EQ(slots[1].text, "5 Eve");
    EXPECT_EQ(slots[1].color, 0xffc00000u);
    EXPECT_EQ(slots[2].color, 0xff000000u);
    EXPECT_EQ(slots[2].tag, 5);
    EXPECT_TRUE(next.enabled);
    EXPECT_TRUE(previous.enabled);

    profile->NextPage();
    profile->NextPage(); // already on the last page
    profile->RefreshNameList(false);
    EXPECT_EQ(profile->GetPage(), 2);
    EXPECT_EQ(slots[0].text, "7 Gus");
    EXPECT_TRUE(slots[0].enabled);
    EXPECT_FALSE(slots[1].enabled);
    EXPECT_EQ(slots[1].text, "");
    EXPECT_FALSE(next.enabled);

    for (int i = 0; i < 4; ++i)
        profile->PrevPage();
    profile->RefreshNameList(false);
    EXPECT_EQ(profile->GetPage(), 0);
    EXPECT_FALSE(previous.enabled);
    profile->SelectFromControl(slots[1]);
    EXPECT_STREQ(profile->GetCurrentName(), "Bob");
}

// A save cut off by a crash or a full disk leaves the previous files whole.
TEST_F(ProfileTest, CutOffSavesLoseNothing)
{
    Profile* profile = Profile::Instance();
    ASSERT_EQ(profile->SelectOrAddPlayer("Ann"), Profile::kDone);
    ASSERT_EQ(profile->SelectOrAddPlayer("Bob"), Profile::kDone);
    CurrentData()->progress = 5;
    ASSERT_TRUE(profile->Save());
    const Bytes common = ReadBytes(CommonFile());
    const Bytes bob = ReadBytes(PlayerFile("Bob"));

    enum Cut { CrashInCommon, CrashInPlayer, DiskFull };
    for (Cut cut : {CrashInCommon, CrashInPlayer, DiskFull}) {
        SCOPED_TRACE(int(cut));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            CurrentData()->progress = 99;
            g_hooks.crashInCommonSave = cut == CrashInCommon;
            g_hooks.crashInPlayerSave = cut == CrashInPlayer;
            if (cut == DiskFull) {
                SetLogPath(m_home + "/log.txt");
                // Files may not grow past 300 bytes: writes fail as on a full disk.
                std::signal(SIGXFSZ, SIG_IGN);
                rlimit limit{300, 300};
                setrlimit(RLIMIT_FSIZE, &limit);
                g_hooks.playerExtra = std::string(4000, 'x');
            }
            _exit(Profile::Instance()->Save() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_NE(WEXITSTATUS(status), 0);
        if (cut != CrashInPlayer) { // a crash in the player's file comes after a whole common file
            EXPECT_EQ(ReadBytes(CommonFile()), common);
        }
        EXPECT_EQ(ReadBytes(PlayerFile("Bob")), bob);
        if (cut == DiskFull) { // the log names the file and the system's reason
            const Bytes log = ReadBytes(m_home + "/log.txt");
            const std::string text(log.begin(), log.end());
            EXPECT_NE(text.find("Can't write profile file:" + PlayerFile("Bob") + " (File too large)"), std::string::npos)
                << text;
        }

        // The next start removes what the crash left, and only that.
        profile = Restart();
        EXPECT_EQ(FolderEntries(Folder()), (std::vector<std::string>{"Ann.prf", "Bob.prf", "common.dat"}));
        EXPECT_EQ(profile->GetPlayerCount(), 2);
        EXPECT_STREQ(profile->GetCurrentName(), "Bob");
        EXPECT_EQ(CurrentData()->progress, 5);
    }
}

} // namespace
