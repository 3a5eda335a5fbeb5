/*
 * Keeps the current player's game variables in name-to-number maps and carries them to and from
 * the player's save stream. The free accessors fetch the player through GetPlayerData on each
 * call. Scene variables go to whichever record was selected last, so SelectScene has to come
 * before SetSceneVar and GetSceneVar. Blocks owned by other modules hang in one static table that
 * Reset, Save and Load walk in the same order. Save and Load must stay in step field by field,
 * since the values are written without names.
 */
#include "game/flow/qhGameData.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Gfx.h"
#include "engine/resources/DocumentLoading.h"
#include "engine/resources/Profile.h"
#include "engine/resources/ProfileScores.h"
#include "engine/resources/SavedTable.h"
#include "game/flow/qhLevel.h"

const ScoreTableInfo ScoreTables[kScoreTableCount] = {
    {"$ID_ADVENTURE", "adv", false},
    {"$ID_MODE0", "m0", true},
    {"$ID_MODE1", "m1", true},
};

namespace {

// Pointers to blocks owned elsewhere, indexed by GameBlock. The array starts as nulls without
// running code, so a block can be handed in even during static initialisation.
GameDataBlock* g_blocks[int(GameBlock::Count)] = {};
// Load uses these names for its log line, with the same index as g_blocks, so their order has to
// follow GameBlock.
const char* const kBlockNames[int(GameBlock::Count)] = {
    "inventory", "LockBox", "PaperCracked", "PrisonMine", "PuzzleCircle",
    "MuseumCorridor", "MuseumEntrance", "TemplePrison", "Lamps", "diary",
};

// A table of game variables: the globals, or one scene's. The game names a
// few dozen and its scripts a few hundred at the most.
constexpr int kMaxVariables = 1 << 16;
// A scene record for each scene and chapter a player has been in: some two
// hundred in a whole game.
constexpr int kMaxSceneRecords = 1 << 14;

void WriteVariables(Saver& saver, const GameVariables& variables)
{
    SaveTable(saver, variables, [](Saver& out, const auto& variable) {
        out.WriteString(variable.first);
        out.WriteInt(variable.second);
    });
}

bool ReadVariables(Saver& saver, GameVariables& variables)
{
    // Entries are stored as they are read: a repeated name keeps its last value, and what was read
    // before a failure stays in the map.
    return LoadTable(saver, kMaxVariables, [&variables](Saver& in) {
        std::string name;
        int value = 0;
        if (!in.ReadString(name) || !in.ReadInt(value))
            return false;
        variables[name] = value;
        return true;
    });
}

int Lookup(const GameVariables& variables, const char* name)
{
    // Using find instead of operator[] keeps a read from creating an entry. A stored -1 can't be
    // told from a name never set.
    auto it = variables.find(name ? name : "");
    return it == variables.end() ? -1 : it->second;
}

} // namespace

void SetGameDataBlock(GameBlock which, GameDataBlock* block) { g_blocks[int(which)] = block; }
GameDataBlock* GetGameDataBlock(GameBlock which) { return g_blocks[int(which)]; }

qhUnique::qhUnique() = default;
qhUnique::~qhUnique() = default;

void qhUnique::Reset(ProfileCommon&) { Reset(); }

void qhUnique::Reset()
{
    m_globals.clear();
    m_messageCounters.clear();
    // Has to go together with the records, because it points at one of them.
    m_selected = nullptr;
    m_scenes.clear();
    for (GameDataBlock* block : g_blocks)
        if (block)
            block->Reset();
}

// Tries the selected record first, then searches them all, then appends a new one. Name and
// chapter must both match, so ("StairsDoor", 1) and ("StairsDoor", 2) are two records. Records
// live behind unique_ptr, so the reference and m_selected stay valid when the vector grows.
SceneRecord& qhUnique::SelectSceneRecord(const char* name, int chapter)
{
    const std::string key = name ? name : "";
    if (m_selected && m_selected->chapter == chapter && m_selected->name == key)
        return *m_selected;
    for (const auto& record : m_scenes) {
        if (record->chapter == chapter && record->name == key) {
            m_selected = record.get();
            return *m_selected;
        }
    }
    auto record = std::make_unique<SceneRecord>();
    record->name = key;
    record->chapter = chapter;
    m_selected = record.get();
    m_scenes.push_back(std::move(record));
    return *m_selected;
}

void qhUnique::SetResumeScene(const char* name, int chapter)
{
    m_resumeScene = name ? name : "";
    m_resumeChapter = chapter;
}

bool qhUnique::Save(Saver& saver)
{
    for (GameDataBlock* block : g_blocks)
        if (block)
            block->Save(saver);
    WriteVariables(saver, m_globals);
    SaveTable(saver, m_scenes, [](Saver& out, const std::unique_ptr<SceneRecord>& record) {
        WriteVariables(out, record->variables);
        out.WriteString(record->name);
        out.WriteInt(record->chapter);
    });
    saver.WriteString(m_resumeScene);
    saver.WriteInt(m_resumeChapter);
    saver.WriteInt(m_difficulty);
    // The live cursor mode wins while the renderer exists; otherwise the value last loaded or set
    // is written.
    if (Gfx::Exists())
        m_systemCursor = Gfx::Instance()->IsSystemCursor();
    saver.WriteBool(m_systemCursor);
    return true;
}

// Reads in the order Save wrote. The result is true on every path, so damage costs data but is not
// reported to the caller.
bool qhUnique::Load(Saver& saver)
{
    for (int which = 0; which < int(GameBlock::Count); ++which) {
        GameDataBlock* block = g_blocks[which];
        if (!block || block->Load(saver))
            continue;
        // A damaged block is dropped alone and the file goes on after it,
        // unless the read has failed, when nothing more can be read.
        block->Reset();
        if (saver.HasError())
            return true;
        Out_log("Player data: the %s block is damaged and dropped", kBlockNames[which]);
    }
    // Past a damaged table nothing more is read; what read before it stays.
    if (!ReadVariables(saver, m_globals)) {
        Out_log("Player data: the game variables are damaged, the rest is dropped");
        return true;
    }
    const bool scenesRead =
        LoadTable(saver, m_scenes, kMaxSceneRecords, [](Saver& in, std::unique_ptr<SceneRecord>& record) {
            record = std::make_unique<SceneRecord>();
            return ReadVariables(in, record->variables) && in.ReadString(record->name) &&
                   in.ReadInt(record->chapter);
        });
    if (!scenesRead) {
        Out_log("Player data: the scene records are damaged, the rest is dropped");
        return true;
    }
    saver.ReadString(m_resumeScene);
    saver.ReadInt(m_resumeChapter);
    saver.ReadInt(m_difficulty);
    saver.ReadBool(m_systemCursor);
    return true;
}

qhCommon::qhCommon() = default;
qhCommon::~qhCommon() = default;

bool qhCommon::Init(const char*)
{
    // The tables are registered before the document is read, since its entries belong to them.
    // Without a score store nothing is set up and Init still succeeds.
    if (ProfileScores* scores = GetScores()) {
        for (const ScoreTableInfo& table : ScoreTables)
            scores->AddTable(table.table, table.upload);
        ReadDocument("data/levels/scores.xml", nullptr);
    }
    return true;
}

std::unique_ptr<ProfileUnique> CreateUnique() { return std::make_unique<qhUnique>(); }
std::unique_ptr<ProfileCommon> CreateCommon() { return std::make_unique<qhCommon>(); }

qhUnique* GetPlayerData()
{
    if (!Profile::Exists())
        return nullptr;
    return dynamic_cast<qhUnique*>(Profile::Instance()->GetCurrentData());
}

// Without a current player the setters drop the value and the getters read
// -1, as for a name never set.
void SetGlobalVar(const char* name, int value)
{
    if (qhUnique* data = GetPlayerData())
        data->GetGlobals()[name ? name : ""] = value;
}

int GetGlobalVar(const char* name)
{
    qhUnique* data = GetPlayerData();
    return data ? Lookup(data->GetGlobals(), name) : -1;
}

void SetMessageCounter(const char* name, int value)
{
    if (qhUnique* data = GetPlayerData())
        data->GetMessageCounters()[name ? name : ""] = value;
}

int GetMessageCounter(const char* name)
{
    qhUnique* data = GetPlayerData();
    return data ? Lookup(data->GetMessageCounters(), name) : -1;
}

void SelectScene(const char* name, int chapter)
{
    if (qhUnique* data = GetPlayerData())
        data->SelectSceneRecord(name, chapter);
}

SceneRecordScope::SceneRecordScope(const char* name, int chapter)
{
    qhUnique* data = GetPlayerData();
    if (!data)
        return;
    if (const SceneRecord* before = data->GetSelectedSceneRecord()) {
        m_hadSelection = true;
        // Name and chapter are copied instead of the pointer, since the record can be deleted
        // before the scope ends, for instance by Reset.
        m_name = before->name;
        m_chapter = before->chapter;
    }
    data->SelectSceneRecord(name, chapter);
}

SceneRecordScope::~SceneRecordScope()
{
    // Going through SelectScene looks the player up again and recreates the record if it has gone.
    // When nothing was selected before, the scope's own record stays selected.
    if (m_hadSelection)
        SelectScene(m_name.c_str(), m_chapter);
}

void SetSceneVar(const char* name, int value)
{
    qhUnique* data = GetPlayerData();
    if (data && data->GetSelectedSceneRecord())
        data->GetSelectedSceneRecord()->variables[name ? name : ""] = value;
}

int GetSceneVar(const char* name)
{
    qhUnique* data = GetPlayerData();
    if (!data || !data->GetSelectedSceneRecord())
        return -1;
    return Lookup(data->GetSelectedSceneRecord()->variables, name);
}

void SetLevelSceneVar(const char* name, int value, const qhLevel* level)
{
    if (!level)
        return;
    // The level's record stays selected afterwards; a caller that needs the earlier selection back
    // has to hold a SceneRecordScope.
    SelectScene(level->GetName(), level->GetChapter());
    SetSceneVar(name, value);
}
