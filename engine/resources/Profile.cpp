/*
 * Loads and saves player profiles and keeps the player list, the current index and the loaded
 * player's data in step with one another. Load reads the common file first, because it supplies
 * the names and the current index, and only then the one player file that index points to. Writes
 * go through WriteFileSafely, where the payload is produced by a callback. A common file that ends
 * early is rebuilt from what could be read plus the player files on disk. Init has to run before
 * Load or Save, since it sets the folder and makes the common data, and both factories must be
 * installed for players to be read or added.
 */
#include "engine/resources/Profile.h"

#include "engine/core/Log.h"
#include "engine/resources/File.h"
#include "engine/resources/ProfileCommon.h"
#include "engine/resources/ProfileScores.h"
#include "engine/resources/ProfileUnique.h"
#include "engine/resources/SavedTable.h"
#include "platform/System.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace {

// These three live outside the class because they are set through a free function and a static
// method, so they can be installed before a Profile exists.
int g_commonVersion = 1;
Profile::SettingsSource g_settingsSource = nullptr;
Profile::SettingsSink g_settingsSink = nullptr;

// Writes a file through a temporary one beside it, which replaces the old
// file only when every write, the close and the payload succeeded.
// The ending of the temporary file a save writes first.
constexpr char kTemporaryEnding[] = ".tmp";
// The copy of a damaged common file, kept beside it.
constexpr char kDamagedEnding[] = ".damaged";
// The bounds of the common file's tables: the numbered texts (the game
// keeps none so far) and the players, each of whom has a file of its own.
constexpr unsigned kMaxPairs = 4096;
constexpr int kMaxPlayers = 1 << 16;

// The system's reason for the last failure, or a plain one when it gave none.
const char* Reason(int error) { return error ? std::strerror(error) : "the data could not be written"; }

// Writes a file through a temporary one beside it, which replaces the old
// file only when every write, the close and the payload succeeded.
bool WriteFileSafely(Saver& saver, const std::string& path, const std::function<bool(Saver&)>& write)
{
    // The temporary file sits in the target's own folder, so replacing the target is a move within
    // one folder and not a copy between places.
    const std::string temporary = path + kTemporaryEnding;
    // Cleared first so that a failure which sets no error number is not logged with the reason of
    // some earlier call.
    errno = 0;
    if (!saver.OpenWrite(temporary)) {
        Out_log("Can't create profile file:%s (%s)", temporary.c_str(), Reason(errno));
        return false;
    }
    const bool written = write(saver);
    // Close runs even when the payload failed, because the file must be released before it is
    // deleted or moved. Its result counts too, since buffered data may only reach the disk at this
    // point.
    const bool closed = saver.Close();
    if (!written || !closed || saver.HasError()) {
        // Saved before DeleteFile, which may change errno and so hide the real reason.
        const int error = errno;
        platform::DeleteFile(temporary);
        Out_log("Can't write profile file:%s (%s)", path.c_str(), Reason(error));
        return false;
    }
    errno = 0;
    if (!platform::ReplaceFile(temporary, path)) {
        const int error = errno;
        platform::DeleteFile(temporary);
        Out_log("Can't replace profile file:%s (%s)", path.c_str(), Reason(error));
        return false;
    }
    return true;
}

// The size test comes first: without it the unsigned subtraction would wrap for a text shorter
// than the ending.
bool EndsWith(const std::string& text, const std::string& ending)
{
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// The names of the player files in the folder, in name order.
std::vector<std::string> PlayerFilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // With the error_code form a folder that cannot be opened gives an empty range, so the result
    // is simply an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string file = entry.path().filename().string();
        if (EndsWith(file, ".prf") && entry.is_regular_file(error))
            names.push_back(file.substr(0, file.size() - 4));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Deletes what an interrupted save left behind: "common.dat.tmp" and
// "NAME.prf.tmp". The files they were meant to replace stay as they are.
void RemoveLeftoverTemporaries(const std::string& folder)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string file = entry.path().filename().string();
        if (!EndsWith(file, kTemporaryEnding) || !entry.is_regular_file(error))
            continue;
        // sizeof counts the closing zero of the array, hence the minus one. "common.dat.tmp" has
        // 14 characters, 14 - (5 - 1) = 10, which leaves "common.dat".
        const std::string target = file.substr(0, file.size() - (sizeof kTemporaryEnding - 1));
        // Only temporaries whose target is one of the profile files are deleted; other ".tmp"
        // files in the folder are left alone.
        if (target == "common.dat" || EndsWith(target, ".prf")) {
            platform::DeleteFile(entry.path().string());
            Out_log("Left over from an interrupted save, removed:%s", entry.path().string().c_str());
        }
    }
}

// A copy of the file beside it; an older copy is never replaced.
void KeepDamagedCopy(const std::string& path)
{
    const std::string copy = path + kDamagedEnding;
    std::error_code error;
    // The first copy is the one closest to the original damage. A later one might only hold what
    // an earlier repair had already reduced.
    if (std::filesystem::exists(copy, error)) {
        Out_log("Profile file damaged again; the first damaged copy stays:%s", copy.c_str());
        return;
    }
    if (std::filesystem::copy_file(path, copy, error))
        Out_log("Damaged profile file kept as:%s", copy.c_str());
    else
        Out_log("Can't keep a copy of the damaged profile file:%s (%s)", copy.c_str(), error.message().c_str());
}

} // namespace

void SetProfileCommonVersion(int version) { g_commonVersion = version; }
int GetProfileCommonVersion() { return g_commonVersion; }

Profile::Profile() = default;
Profile::~Profile() = default;

// Names become file names through PlayerPath, so separators and dots must not get in, and an empty
// name would give the bare ".prf". The ranges are spelled out so that the answer does not depend
// on the locale.
bool Profile::IsValidPlayerName(const std::string& name)
{
    if (name.empty())
        return false;
    for (unsigned char c : name)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    return true;
}

std::string Profile::DefaultFolder()
{
    const std::string save = GetSaveDirectory(kProductName);
    if (save.empty())
        return {};
    const std::string folder = save + "/Profiles";
    platform::CreateFolder(folder);
    return folder;
}

bool Profile::Init(const char* text, const char* fallbackFolder)
{
    m_folder = DefaultFolder();
    if (m_folder.empty())
        m_folder = fallbackFolder ? fallbackFolder : "";
    // Done before anything is loaded or saved, so no temporary file of this run can be among those
    // removed.
    RemoveLeftoverTemporaries(m_folder.empty() ? "." : m_folder);
    if (!m_commonFactory)
        return false;
    m_common = m_commonFactory();
    return m_common && m_common->Init(text);
}

bool Profile::Load()
{
    // False does not always mean that nothing was loaded: after a repaired common file the current
    // player is still read below, and the answer stays false to report the damage.
    const bool common = ReadCommon() && !HasError();
    // A damaged common file may still have named the current player.
    if ((!common && !m_commonKept && !m_commonRepaired) || m_current < 0)
        return false;
    if (!ReadPlayer(m_current)) {
        m_current = -1;
        m_player.reset();
        return false;
    }
    return common;
}

bool Profile::Save()
{
    if (m_current < 0)
        return false;
    // Both writes are tried before the results are combined, so a failing common file does not
    // keep the player's progress from being written.
    const bool common = WriteCommon();
    const bool player = WritePlayer();
    return common && player;
}

bool Profile::PlayerFileExists(const std::string& name) const
{
    struct stat st {};
    // A folder that happens to carry the player's file name does not count as a player file.
    return stat(PlayerPath(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void Profile::SetSettingsHandlers(SettingsSource source, SettingsSink sink)
{
    g_settingsSource = source;
    g_settingsSink = sink;
}

// The reads must follow the exact order of the writes in WriteCommon, as the values carry no
// labels. A value added to one has to be added to the other at the same place, together with a new
// common version.
bool Profile::ReadCommon()
{
    m_commonKept = false;
    m_commonRepaired = false;
    if (!m_common)
        return false;
    struct stat st {};
    // Looked up before opening, to tell a file that is absent, which a save may create, from one
    // that is there but cannot be opened, which WriteCommon must then refuse to touch.
    const bool exists = stat(CommonPath().c_str(), &st) == 0;
    if (!OpenRead(CommonPath())) {
        if (exists) {
            m_commonKept = true;
            Out_log("Can't open profile file, it is left as it is:%s", CommonPath().c_str());
        }
        return false;
    }
    int version = 0;
    // Not even the version could be read, so the list is emptied and RepairCommon builds it from
    // the player files alone.
    if (!ReadInt(version)) {
        Close();
        m_names.clear();
        m_current = -1;
        RepairCommon();
        return false;
    }
    // Neither flag is set here, so Load stops, while a later WriteCommon may replace the file with
    // one of the expected version.
    if (version != g_commonVersion) {
        Close();
        Out_log("Profile file of another version, started afresh:%s", CommonPath().c_str());
        return false;
    }

    m_names.clear();
    m_pairs.clear();
    bool tablesRead = LoadTable<unsigned>(*this, m_pairs, kMaxPairs, [](Saver& in, auto& pair) {
        return in.ReadInt(pair.first) && in.ReadString(pair.second);
    });

    ProfileSettings settings;
    settings.hasSoundVolume = ReadFloat(settings.soundVolume);
    settings.hasMusicVolume = ReadFloat(settings.musicVolume);
    // -1 tells the sink that the mode is missing, which differs from a stored 0 for windowed.
    if (!ReadInt(settings.fullscreen))
        settings.fullscreen = -1;
    int wide = 0;
    settings.hasWide = ReadInt(wide);
    settings.wide = wide != 0;
    // Applied before the rest is read: a rewrite of the file below keeps them.
    if (g_settingsSink)
        g_settingsSink(settings);

    int copyNumber = 0;
    ReadInt(m_nextProfileId);
    ReadInt(copyNumber);
    m_copyNumber.store(copyNumber);
    ReadInt(m_current);

    // LoadTable stands on the left of && so that it runs even when the first table failed; the
    // other way round the names would be skipped. The scores below are loaded in the same manner.
    tablesRead = LoadTable(*this, m_names, kMaxPlayers, [](Saver& in, auto& name) { return in.ReadString(name); }) &&
                 tablesRead;
    // The stored index is checked against the names really read, because a table cut short may
    // hold fewer players than the index assumes.
    if (m_current < 0 || m_current >= int(m_names.size()))
        m_current = -1;

    bool result = m_common->Load(*this);
    if (ProfileScores* scores = m_common->GetScores())
        result = scores->Load(*this) && result;
    const bool damaged = !result || !tablesRead || HasError();
    // Closed before any repair or rewrite, because WriteCommon opens this same Saver object for
    // writing.
    Close();
    if (damaged) {
        RepairCommon();
        return false;
    }
    if (DropUnusableNames())
        WriteCommon();
    return result;
}

void Profile::RepairCommon()
{
    Out_log("Profile file damaged, read as far as it goes and repaired:%s", CommonPath().c_str());
    // Must come before WriteCommon at the end, which replaces the damaged file.
    KeepDamagedCopy(CommonPath());
    // Every player whose file is in the folder stays, also those the file
    // named past the damage; their ids are never handed out again.
    for (const std::string& name : PlayerFilesIn(m_folder))
        if (std::find(m_names.begin(), m_names.end(), name) == m_names.end()) {
            Out_log("Profile player found by its file:%s", name.c_str());
            m_names.push_back(name);
        }
    DropUnusableNames();
    // The stored counter may be lost or stale, so it is raised above the ids that start the player
    // files. With a counter of 3 and a file holding id 7, the next new player gets 8.
    for (const std::string& name : m_names) {
        Saver in;
        int id = 0;
        if (in.OpenRead(PlayerPath(name)) && in.ReadInt(id))
            m_nextProfileId = std::max(m_nextProfileId, id + 1);
    }
    m_commonRepaired = true;
    WriteCommon();
}

bool Profile::DropUnusableNames()
{
    // Copied before the loop, which moves the names out of m_names.
    const std::string currentName = m_current >= 0 ? m_names[m_current] : std::string();
    std::vector<std::string> kept;
    for (std::string& name : m_names) {
        if (!IsValidPlayerName(name))
            Out_log("Profile name refused:%s", name.c_str());
        else if (!PlayerFileExists(name))
            Out_log("Profile file missing:%s", name.c_str());
        else
            kept.push_back(std::move(name));
    }
    const bool dropped = kept.size() != m_names.size();
    m_names = std::move(kept);
    // The index shifts when earlier names go. With A, B, C and C current at 2, dropping A leaves
    // B, C and the search sets 1. If the current player itself was dropped, the first remaining
    // one takes its place.
    if (dropped && m_current >= 0) {
        m_current = m_names.empty() ? -1 : 0;
        for (std::size_t i = 0; i < m_names.size(); ++i)
            if (m_names[i] == currentName)
                m_current = int(i);
    }
    return dropped;
}

bool Profile::WriteCommon()
{
    // m_commonKept blocks the write, since the file on disk may be intact and merely unreadable at
    // the moment.
    if (!m_common || m_commonKept)
        return false;
    return WriteFileSafely(*this, CommonPath(), [this](Saver& out) {
        out.WriteInt(g_commonVersion);
        SaveTable<unsigned>(out, m_pairs, [](Saver& pairs, const auto& pair) {
            pairs.WriteInt(pair.first);
            pairs.WriteString(pair.second);
        });
        const ProfileSettings settings = g_settingsSource ? g_settingsSource() : ProfileSettings();
        out.WriteFloat(settings.soundVolume);
        out.WriteFloat(settings.musicVolume);
        // A missing mode (-1) is written as 0, windowed, so the file only ever receives 0 or 1.
        out.WriteInt(settings.fullscreen > 0 ? 1 : 0);
        out.WriteInt(settings.wide ? 1 : 0);
        out.WriteInt(m_nextProfileId);
        out.WriteInt(m_copyNumber.load());
        out.WriteInt(m_current);
        SaveTable(out, m_names, [](Saver& names, const std::string& name) { names.WriteString(name); });
        const bool payload = m_common->Save(out);
        if (ProfileScores* scores = m_common->GetScores())
            scores->Save(out);
        return payload;
    });
}

bool Profile::ReadPlayer(int index)
{
    if (index < 0 || index >= int(m_names.size()) || !m_uniqueFactory || !m_common)
        return false;
    const std::string& name = m_names[index];
    if (!PlayerFileExists(name))
        return false;
    // Loaded into a separate object with a Saver of its own, so a failure halfway leaves both
    // m_player and the Saver part of this Profile untouched.
    std::unique_ptr<ProfileUnique> data = m_uniqueFactory();
    Saver in;
    if (!data || !in.OpenRead(PlayerPath(name)))
        return false;
    int id = 0;
    int second = 0;
    in.ReadInt(id);
    in.ReadInt(second);
    data->SetProfileId(id);
    data->SetSecondHeader(second);
    // Reset comes before Load, so that Load fills an object already in its starting state.
    data->Reset(*m_common);
    const bool ok = data->Load(in) && !in.HasError();
    in.Close();
    if (!ok) {
        Out_log("Can't read profile file:%s", name.c_str());
        return false;
    }
    m_player = std::move(data);
    // Ties the data to its player. WritePlayer compares this name with the current one before it
    // writes.
    m_playerName = name;
    return true;
}

bool Profile::WritePlayer()
{
    // Only the data read or made for this very player goes into its file.
    if (m_current < 0 || m_current >= int(m_names.size()) || !m_player || m_playerName != m_names[m_current])
        return false;
    Saver out;
    return WriteFileSafely(out, PlayerPath(m_names[m_current]), [this](Saver& s) {
        s.WriteInt(m_player->GetProfileId());
        s.WriteInt(m_player->GetSecondHeader());
        return m_player->Save(s);
    });
}

int Profile::SelectPlayer(int index)
{
    if (index < 0 || index >= int(m_names.size()))
        return kFailed;
    // An unreadable file leaves the current player as it was, so a later
    // save cannot overwrite that file with other data.
    if (!ReadPlayer(index))
        return kFailed;
    // Set only after the read succeeded, so the index and the loaded data change together.
    m_current = index;
    return kDone;
}

int Profile::SelectOrAddPlayer(const std::string& name)
{
    if (!IsValidPlayerName(name)) {
        Out_log("Profile name refused:%s", name.c_str());
        return kFailed;
    }
    // A known name is never added twice: if its file cannot be read the answer is kFailed, not a
    // fresh player that would overwrite it.
    for (std::size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i] == name)
            return SelectPlayer(int(i)) == kDone ? kSelected : kFailed;
    if (!m_uniqueFactory || !m_common)
        return kFailed;
    // Made before the list is touched, so a factory that returns nothing leaves the list and the
    // current player as they were.
    std::unique_ptr<ProfileUnique> data = m_uniqueFactory();
    if (!data)
        return kFailed;
    m_names.push_back(name);
    m_current = int(m_names.size()) - 1;
    m_player = std::move(data);
    m_playerName = name;
    // The counter advances before WriteCommon stores it. With a counter of 5 the player gets 5 and
    // the common file records 6.
    m_player->SetProfileId(m_nextProfileId++);
    m_player->SetSecondHeader(0);
    m_player->Reset(*m_common);
    // The player's file is written first, because a name listed in the common file without a file
    // of its own is dropped by DropUnusableNames at the next read.
    WritePlayer();
    WriteCommon();
    return kDone;
}

// The common file is not written here. Should it still list the deleted name at the next start,
// ReadCommon drops that name because its file is gone.
int Profile::DeletePlayer(int index)
{
    if (index < 0 || index >= int(m_names.size()))
        return kFailed;
    platform::DeleteFile(PlayerPath(m_names[index]));
    m_names.erase(m_names.begin() + index);
    if (index != m_current) {
        // Erasing an earlier entry moves the later ones down: with player 3 current, deleting
        // player 1 makes the current index 2.
        if (index < m_current)
            --m_current; // the same player stays current
        return kDone;
    }
    if (m_names.empty()) {
        m_current = -1;
        m_player.reset();
        return kNoneLeft;
    }
    // The index now points to the player that followed the deleted one. Only when the last in the
    // list was deleted does it step back: of three players with index 2 deleted, index 1 becomes
    // current.
    if (m_current >= int(m_names.size()))
        m_current = int(m_names.size()) - 1;
    // The deleted player's data must never be saved under another name.
    if (!ReadPlayer(m_current)) {
        m_current = -1;
        m_player.reset();
    }
    return kSelectedOther;
}

const char* Profile::GetName(int index) const
{
    if (index < 0 || index >= int(m_names.size()))
        return nullptr;
    return m_names[index].c_str();
}

int Profile::GetCurrentId() const { return m_current >= 0 && m_player ? m_player->GetProfileId() : -1; }

void Profile::SetCopyNumber(int number)
{
    int none = 0;
    // Zero stands for no number yet, and the exchange succeeds only from zero. If 12 arrives and
    // later 15, then 12 stays and the second call asks for no save. Since this may run on any
    // thread, it only raises a flag and leaves the file work to SavePending.
    if (number > 0 && m_copyNumber.compare_exchange_strong(none, number))
        m_savePending.store(true);
}

void Profile::SavePending()
{
    // The flag is read and cleared in one step, so one request leads to a single save however
    // often this is called.
    if (m_savePending.exchange(false))
        Save();
}

bool Profile::CollectUploadScores(OnlineScores& online) { return m_common && m_common->CollectUploadScores(online); }

std::string Profile::GetTableName(int mode) const { return m_common ? m_common->GetTableName(mode) : "Mode"; }

const char* Profile::GetUploadExtra(std::string& version) const
{
    // Without common data the caller's version text is left unchanged.
    return m_common ? m_common->GetUploadExtra(version) : nullptr;
}

// Sizes the slot list, so it has to be called before SetNameControl, which ignores slots outside
// that size. Calling it again forgets the controls set earlier.
void Profile::SetupNameList(NameListControl* next, NameListControl* previous, int slotsPerPage)
{
    m_nextControl = next;
    m_previousControl = previous;
    m_slotsPerPage = slotsPerPage;
    m_nameSlots.clear();
    m_nameSlots.resize(slotsPerPage > 0 ? std::size_t(slotsPerPage) : 0);
}

void Profile::SetNameControl(int slot, NameListControl* control)
{
    if (slot >= 0 && slot < int(m_nameSlots.size()))
        m_nameSlots[slot] = control;
}

void Profile::RefreshNameList(bool showCurrentPage)
{
    if (m_slotsPerPage < 1)
        return;
    if (showCurrentPage)
        m_page = m_current / m_slotsPerPage;
    // Rounds up to whole pages: with 5 slots, 10 names give 9 / 5 + 1 = 2 pages and 11 names give
    // 10 / 5 + 1 = 3.
    m_pageCount = (int(m_names.size()) - 1) / m_slotsPerPage + 1;
    for (int i = 0; i < m_slotsPerPage; ++i) {
        NameListControl* control = m_nameSlots[i].Get();
        if (!control)
            continue;
        // On page 1 with 5 slots, slot 2 shows index 7 and reads "8" before the name, as players
        // are counted from one on screen. The index goes into the tag, where SelectFromControl
        // finds it again.
        const int index = m_slotsPerPage * m_page + i;
        control->SetTag(index);
        if (index < int(m_names.size())) {
            control->SetEnabled(true);
            control->SetTextColor(index == m_current ? m_currentColor : m_otherColor);
            char text[300];
            std::snprintf(text, sizeof text, "%i %s", index + 1, m_names[index].c_str());
            control->SetText(text);
        } else {
            // Slots past the last name are emptied and disabled, as they may still show a name
            // from a fuller page.
            control->SetEnabled(false);
            control->SetText("");
        }
    }
    if (NameListControl* previous = m_previousControl.Get())
        previous->SetEnabled(m_page != 0);
    if (NameListControl* next = m_nextControl.Get())
        next->SetEnabled(m_page != m_pageCount - 1);
}

void Profile::SetPage(int page)
{
    // Pages out of range are ignored, so NextPage on the last page and PrevPage on the first
    // change nothing. The limit is the count from the last RefreshNameList, which must also run
    // again to show the new page.
    if (page >= 0 && page < m_pageCount)
        m_page = page;
}

void Profile::SelectFromControl(const NameListControl& control)
{
    const int index = control.GetTag();
    // The tag is checked again, because the slots of a partly filled page carry indices beyond the
    // list.
    if (index >= 0 && index < int(m_names.size()))
        m_current = index;
}

void Profile::SetNameColors(std::uint32_t current, std::uint32_t other)
{
    // Takes effect on screen with the next RefreshNameList, which hands the colours to the
    // controls.
    m_currentColor = current;
    m_otherColor = other;
}
