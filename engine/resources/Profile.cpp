#include "engine/resources/Profile.h"

#include "engine/core/Log.h"
#include "engine/resources/File.h"
#include "engine/resources/ProfileCommon.h"
#include "engine/resources/ProfileScores.h"
#include "engine/resources/ProfileUnique.h"
#include "platform/System.h"

#include <cstdio>
#include <functional>
#include <sys/stat.h>

namespace {

int g_commonVersion = 1;
Profile::SettingsSource g_settingsSource = nullptr;
Profile::SettingsSink g_settingsSink = nullptr;

// Writes a file through a temporary one beside it, which replaces the old
// file only when every write, the close and the payload succeeded.
bool WriteFileSafely(Saver& saver, const std::string& path, const std::function<bool(Saver&)>& write)
{
    const std::string temporary = path + ".tmp";
    if (!saver.OpenWrite(temporary)) {
        Out_log("Can't create profile file:%s", temporary.c_str());
        return false;
    }
    const bool written = write(saver);
    const bool closed = saver.Close();
    if (!written || !closed || saver.HasError()) {
        platform::DeleteFile(temporary);
        Out_log("Can't write profile file:%s", path.c_str());
        return false;
    }
    if (!platform::ReplaceFile(temporary, path)) {
        platform::DeleteFile(temporary);
        Out_log("Can't replace profile file:%s", path.c_str());
        return false;
    }
    return true;
}

} // namespace

void SetProfileCommonVersion(int version) { g_commonVersion = version; }
int GetProfileCommonVersion() { return g_commonVersion; }

Profile::Profile() = default;
Profile::~Profile() = default;

bool Profile::IsValidPlayerName(const std::string& name)
{
    if (name.empty())
        return false;
    for (unsigned char c : name)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    return true;
}

bool Profile::Init(const char* text, const char* fallbackFolder)
{
    const std::string save = GetSaveDirectory(kProductName);
    if (save.empty()) {
        m_folder = fallbackFolder ? fallbackFolder : "";
    } else {
        m_folder = save + "/Profiles";
        platform::CreateFolder(m_folder);
    }
    if (!m_commonFactory)
        return false;
    m_common = m_commonFactory();
    return m_common && m_common->Init(text);
}

bool Profile::Load()
{
    const bool common = ReadCommon() && !HasError();
    if (!common || m_current < 0)
        return false;
    if (!ReadPlayer(m_current)) {
        m_current = -1;
        m_player.reset();
        return false;
    }
    return true;
}

bool Profile::Save()
{
    if (m_current < 0)
        return false;
    const bool common = WriteCommon();
    const bool player = WritePlayer();
    return common && player;
}

bool Profile::PlayerFileExists(const std::string& name) const
{
    struct stat st {};
    return stat(PlayerPath(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void Profile::SetSettingsHandlers(SettingsSource source, SettingsSink sink)
{
    g_settingsSource = source;
    g_settingsSink = sink;
}

bool Profile::ReadCommon()
{
    if (!m_common || !OpenRead(CommonPath()))
        return false;
    int version = 0;
    if (!ReadInt(version) || version != g_commonVersion) {
        Close();
        return false;
    }

    m_names.clear();
    m_pairs.clear();
    unsigned pairCount = 0;
    ReadUInt(pairCount);
    for (unsigned i = 0; i < pairCount; ++i) {
        int number = 0;
        std::string text;
        if (!ReadInt(number) || !ReadString(text))
            break;
        m_pairs.emplace_back(number, std::move(text));
    }

    ProfileSettings settings;
    settings.hasSoundVolume = ReadFloat(settings.soundVolume);
    settings.hasMusicVolume = ReadFloat(settings.musicVolume);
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

    int playerCount = 0;
    if (ReadInt(playerCount)) {
        for (int i = 0; i < playerCount; ++i) {
            std::string name;
            if (!ReadString(name))
                break;
            m_names.push_back(std::move(name));
        }
    }
    if (m_current < 0 || m_current >= int(m_names.size()))
        m_current = -1;

    bool result = m_common->Load(*this);
    if (ProfileScores* scores = m_common->GetScores())
        result = scores->Load(*this) && result;
    Close();

    if (DropUnusableNames())
        WriteCommon();
    return result;
}

bool Profile::DropUnusableNames()
{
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
    if (!m_common)
        return false;
    return WriteFileSafely(*this, CommonPath(), [this](Saver& out) {
        out.WriteInt(g_commonVersion);
        out.WriteUInt(unsigned(m_pairs.size()));
        for (const auto& [number, text] : m_pairs) {
            out.WriteInt(number);
            out.WriteString(text);
        }
        const ProfileSettings settings = g_settingsSource ? g_settingsSource() : ProfileSettings();
        out.WriteFloat(settings.soundVolume);
        out.WriteFloat(settings.musicVolume);
        out.WriteInt(settings.fullscreen > 0 ? 1 : 0);
        out.WriteInt(settings.wide ? 1 : 0);
        out.WriteInt(m_nextProfileId);
        out.WriteInt(m_copyNumber.load());
        out.WriteInt(m_current);
        out.WriteInt(int(m_names.size()));
        for (const std::string& name : m_names)
            out.WriteString(name);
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
    data->Reset(*m_common);
    const bool ok = data->Load(in) && !in.HasError();
    in.Close();
    if (!ok) {
        Out_log("Can't read profile file:%s", name.c_str());
        return false;
    }
    m_player = std::move(data);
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
    m_current = index;
    return kDone;
}

int Profile::SelectOrAddPlayer(const std::string& name)
{
    if (!IsValidPlayerName(name)) {
        Out_log("Profile name refused:%s", name.c_str());
        return kFailed;
    }
    for (std::size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i] == name)
            return SelectPlayer(int(i)) == kDone ? kSelected : kFailed;
    if (!m_uniqueFactory || !m_common)
        return kFailed;
    std::unique_ptr<ProfileUnique> data = m_uniqueFactory();
    if (!data)
        return kFailed;
    m_names.push_back(name);
    m_current = int(m_names.size()) - 1;
    m_player = std::move(data);
    m_playerName = name;
    m_player->SetProfileId(m_nextProfileId++);
    m_player->SetSecondHeader(0);
    m_player->Reset(*m_common);
    WritePlayer();
    WriteCommon();
    return kDone;
}

int Profile::DeletePlayer(int index)
{
    if (index < 0 || index >= int(m_names.size()))
        return kFailed;
    platform::DeleteFile(PlayerPath(m_names[index]));
    m_names.erase(m_names.begin() + index);
    if (index != m_current) {
        if (index < m_current)
            --m_current; // the same player stays current
        return kDone;
    }
    if (m_names.empty()) {
        m_current = -1;
        m_player.reset();
        return kNoneLeft;
    }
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
    if (number > 0 && m_copyNumber.compare_exchange_strong(none, number))
        m_savePending.store(true);
}

void Profile::SavePending()
{
    if (m_savePending.exchange(false))
        Save();
}

bool Profile::CollectUploadScores(OnlineScores& online) { return m_common && m_common->CollectUploadScores(online); }

std::string Profile::GetTableName(int mode) const { return m_common ? m_common->GetTableName(mode) : "Mode"; }

const char* Profile::GetUploadExtra(std::string& version) const
{
    return m_common ? m_common->GetUploadExtra(version) : nullptr;
}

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
    m_pageCount = (int(m_names.size()) - 1) / m_slotsPerPage + 1;
    for (int i = 0; i < m_slotsPerPage; ++i) {
        NameListControl* control = m_nameSlots[i].Get();
        if (!control)
            continue;
        const int index = m_slotsPerPage * m_page + i;
        control->SetTag(index);
        if (index < int(m_names.size())) {
            control->SetEnabled(true);
            control->SetTextColor(index == m_current ? m_currentColor : m_otherColor);
            char text[300];
            std::snprintf(text, sizeof text, "%i %s", index + 1, m_names[index].c_str());
            control->SetText(text);
        } else {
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
    if (page >= 0 && page < m_pageCount)
        m_page = page;
}

void Profile::SelectFromControl(const NameListControl& control)
{
    const int index = control.GetTag();
    if (index >= 0 && index < int(m_names.size()))
        m_current = index;
}

void Profile::SetNameColors(std::uint32_t current, std::uint32_t other)
{
    m_currentColor = current;
    m_otherColor = other;
}
