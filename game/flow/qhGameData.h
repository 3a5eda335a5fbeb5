#pragma once
// The game's two profile classes: qhUnique, one player's game data (game
// variables, scene records, resume point, difficulty, cursor mode and the
// order of the whole game payload of the player's ".prf" file), and
// qhCommon, the game's part of the data all players share (its score
// tables). Also the free accessors of the game variables; a name that was
// never set reads as -1.

#include "engine/resources/ProfileCommon.h"
#include "engine/resources/ProfileUnique.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class qhLevel;

using GameVariables = std::unordered_map<std::string, int>;

// The variables of one scene, told apart by (name, chapter).
struct SceneRecord {
    GameVariables variables;
    std::string name;
    int chapter = 0;
};

// One of the game's score tables.
struct ScoreTableInfo {
    const char* caption; // text id
    const char* table;
    bool upload;
};
inline constexpr int kScoreTableCount = 3;
extern const ScoreTableInfo ScoreTables[kScoreTableCount];

// A block of the player file kept by another part of the game: the
// inventory, the progress table of one minigame or the diary.
class GameDataBlock {
public:
    virtual ~GameDataBlock() = default;
    // A new game: the block starts empty.
    virtual void Reset() = 0;
    virtual bool Save(Saver& saver) = 0;
    // False for a damaged block; the player data then resets it.
    virtual bool Load(Saver& saver) = 0;
};

// The blocks in the order of the player file.
enum class GameBlock {
    Inventory,
    LockBox,
    PaperCracked,
    PrisonMine,
    PuzzleCircle,
    MuseumCorridor,
    MuseumEntrance,
    TemplePrison,
    Lamps,
    Diary,
    Count
};
// The owner of a block hands it in once (null takes it out again); a block
// that nobody has handed in is neither written nor read.
void SetGameDataBlock(GameBlock which, GameDataBlock* block);
GameDataBlock* GetGameDataBlock(GameBlock which);

class qhUnique : public ProfileUnique {
public:
    qhUnique();
    ~qhUnique() override;

    // A new game: variables, counters, scene records and every block start
    // empty; the resume point, difficulty and cursor mode stay.
    void Reset(ProfileCommon& common) override;
    void Reset();
    bool Save(Saver& saver) override;
    bool Load(Saver& saver) override;

    // Selects the record of (name, chapter), creating it on first use.
    SceneRecord& SelectSceneRecord(const char* name, int chapter);
    SceneRecord* GetSelectedSceneRecord() const { return m_selected; }
    const std::vector<std::unique_ptr<SceneRecord>>& GetSceneRecords() const { return m_scenes; }

    GameVariables& GetGlobals() { return m_globals; }
    GameVariables& GetMessageCounters() { return m_messageCounters; }

    void SetResumeScene(const char* name, int chapter);
    std::string GetResumeScene() const { return m_resumeScene; }
    int GetResumeChapter() const { return m_resumeChapter; }
    int GetDifficulty() const { return m_difficulty; }
    void SetDifficulty(int difficulty) { m_difficulty = difficulty; }
    bool IsSystemCursor() const { return m_systemCursor; }
    void SetSystemCursor(bool on) { m_systemCursor = on; }

private:
    GameVariables m_globals;
    GameVariables m_messageCounters; // never saved
    std::vector<std::unique_ptr<SceneRecord>> m_scenes;
    std::string m_resumeScene = "HouseStairs";
    int m_resumeChapter = 1;
    SceneRecord* m_selected = nullptr;
    int m_difficulty = -1;
    bool m_systemCursor = false;
};

class qhCommon : public ProfileCommon {
public:
    qhCommon();
    ~qhCommon() override;

    // Registers the score tables and reads their preset entries.
    bool Init(const char* text) override;
    bool Save(Saver& saver) override { return true; }
    bool Load(Saver& saver) override { return true; }
    const char* GetUploadExtra(std::string& version) override { return nullptr; }
};

// The factories handed to Profile.
std::unique_ptr<ProfileUnique> CreateUnique();
std::unique_ptr<ProfileCommon> CreateCommon();

// The current player's data, null without one.
qhUnique* GetPlayerData();

// Game variables of the current player.
void SetGlobalVar(const char* name, int value);
int GetGlobalVar(const char* name);
void SetMessageCounter(const char* name, int value);
int GetMessageCounter(const char* name);
void SelectScene(const char* name, int chapter);
// Selects the record of (name, chapter) for its lifetime and selects the one
// selected before again at its end, so that a scene saving itself while
// another one is current leaves that one's record selected.
class SceneRecordScope {
public:
    SceneRecordScope(const char* name, int chapter);
    ~SceneRecordScope();
    SceneRecordScope(const SceneRecordScope&) = delete;
    SceneRecordScope& operator=(const SceneRecordScope&) = delete;

private:
    bool m_hadSelection = false;
    std::string m_name;
    int m_chapter = 0;
};
// On the selected scene record.
void SetSceneVar(const char* name, int value);
int GetSceneVar(const char* name);
// Selects the level's own record first.
void SetLevelSceneVar(const char* name, int value, const qhLevel* level);
