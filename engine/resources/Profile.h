#pragma once
// Player profiles: the common file "common.dat" (settings, the list of
// players, the game's shared data, the local score tables) and one ".prf"
// file per player in the "Profiles" folder of the per-user folder. Profile
// keeps the player list and the current player, owns the game's two data
// objects (made through the game's factories) and drives the paged list of
// names on the profile screen.
//
// Both files are written to a temporary file beside them, checked and then
// moved over the old one, so a crash or a full disk never leaves a cut-off
// file behind.

#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "engine/resources/Saver.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class OnlineScores;
class ProfileCommon;
class ProfileUnique;

inline constexpr char kProductName[] = "Quillhaven";

// The common-file version the program expects (1 until the game sets its own).
void SetProfileCommonVersion(int version);
int GetProfileCommonVersion();

// The settings the common file keeps: the two volumes and the screen mode.
// A value the file did not hold when read is marked missing.
struct ProfileSettings {
    float soundVolume = 1.0f;
    float musicVolume = 1.0f;
    bool hasSoundVolume = false;
    bool hasMusicVolume = false;
    // -1 missing, 0 windowed, 1 full screen.
    int fullscreen = -1;
    bool wide = false;
    bool hasWide = false;
};

// What the paged name list needs of a button on the profile screen.
class NameListControl : public ref_object {
public:
    virtual void SetEnabled(bool enabled) = 0;
    virtual void SetTag(int tag) = 0;
    virtual int GetTag() const = 0;
    virtual void SetTextColor(std::uint32_t argb) = 0;
    virtual void SetText(const char* text) = 0;
};

class Profile : public Singleton<Profile>, public Saver {
public:
    using CommonFactory = std::unique_ptr<ProfileCommon> (*)();
    using UniqueFactory = std::unique_ptr<ProfileUnique> (*)();

    // Answers of the player operations.
    enum Result {
        kDone = 0,          // done (a new player was added)
        kSelected = 1,      // an existing player was selected
        kSelectedOther = 2, // the current player was deleted; another one is current
        kFailed = 4,        // no such player, unreadable file, refused name
        kNoneLeft = 7,      // the last player was deleted
    };

    Profile();
    ~Profile() override;

    // Where the settings come from when the common file is written (the
    // program's current ones) and where the settings read from it go. The
    // application frame installs both when the program starts; without a
    // source the defaults are written, without a sink nothing is applied.
    using SettingsSource = ProfileSettings (*)();
    using SettingsSink = void (*)(const ProfileSettings& settings);
    static void SetSettingsHandlers(SettingsSource source, SettingsSink sink);

    void SetCommonFactory(CommonFactory factory) { m_commonFactory = factory; }
    void SetUniqueFactory(UniqueFactory factory) { m_uniqueFactory = factory; }
    // The profile folder ("Profiles" in the per-user folder), created when
    // missing; empty when there is no per-user folder.
    static std::string DefaultFolder();
    // Finds and creates the profile folder, removes what an interrupted save
    // left there, makes the common data and answers its ProfileCommon::Init
    // (text).
    bool Init(const char* text, const char* fallbackFolder);
    // Reads the common file and then the current player's file.
    bool Load();
    // Writes the common file and the current player's file.
    bool Save();

    int SelectPlayer(int index);
    int LoadCurrent() { return SelectPlayer(m_current); }
    int SelectOrAddPlayer(const std::string& name);
    int DeletePlayer(int index);
    int DeleteCurrent() { return DeletePlayer(m_current); }

    const char* GetCurrentName() const { return GetName(m_current); }
    const char* GetName(int index) const;
    int GetCurrentIndex() const { return m_current; }
    int GetCurrentId() const;
    int GetPlayerCount() const { return int(m_names.size()); }
    ProfileCommon* GetCommon() const { return m_common.get(); }
    ProfileUnique* GetCurrentData() const { return m_player.get(); }
    const std::string& GetFolder() const { return m_folder; }
    int GetNextProfileId() const { return m_nextProfileId; }

    // Records the installation's copy number once (from any thread); the
    // main thread saves it with SavePending.
    void SetCopyNumber(int number);
    int GetCopyNumber() const { return m_copyNumber.load(); }
    // On the main thread: the save that a new copy number asked for.
    void SavePending();

    bool CollectUploadScores(OnlineScores& online);
    std::string GetTableName(int mode) const;
    const char* GetUploadExtra(std::string& version) const;

    // The profile screen's name list.
    void SetupNameList(NameListControl* next, NameListControl* previous, int slotsPerPage);
    void SetNameControl(int slot, NameListControl* control);
    void RefreshNameList(bool showCurrentPage);
    void NextPage() { SetPage(m_page + 1); }
    void PrevPage() { SetPage(m_page - 1); }
    void SetPage(int page);
    int GetPage() const { return m_page; }
    int GetPageCount() const { return m_pageCount; }
    // The player index stored in the control's tag becomes current; no file is read.
    void SelectFromControl(const NameListControl& control);
    void SetNameColors(std::uint32_t current, std::uint32_t other);

    // Names the edit box can type: ASCII letters and digits only, which keeps
    // them safe as file names.
    static bool IsValidPlayerName(const std::string& name);

private:
    std::string CommonPath() const { return m_folder + "/common.dat"; }
    std::string PlayerPath(const std::string& name) const { return m_folder + "/" + name + ".prf"; }
    bool PlayerFileExists(const std::string& name) const;
    bool ReadCommon();
    // After a damaged common file: keeps a copy of it, adds every player
    // whose file is in the folder and writes the repaired file.
    void RepairCommon();
    bool WriteCommon();
    // Reads the player at index into new data; the current data is replaced
    // only when the read succeeded.
    bool ReadPlayer(int index);
    bool WritePlayer();
    // Drops names that are refused or have no file; keeps the current
    // player by name. True when any name was dropped.
    bool DropUnusableNames();

    CommonFactory m_commonFactory = nullptr;
    UniqueFactory m_uniqueFactory = nullptr;
    std::unique_ptr<ProfileUnique> m_player;
    std::string m_playerName; // whose data m_player holds
    std::unique_ptr<ProfileCommon> m_common;
    std::vector<std::string> m_names;
    // The common file exists but cannot be opened: it is never written over.
    bool m_commonKept = false;
    // The common file was damaged and has been written again from what was
    // read and from the player files in the folder.
    bool m_commonRepaired = false;
    int m_current = -1;
    int m_page = 0;
    int m_pageCount = 0;
    std::string m_folder;
    std::vector<std::pair<int, std::string>> m_pairs;
    int m_slotsPerPage = 0;
    ref<NameListControl> m_nextControl;
    ref<NameListControl> m_previousControl;
    std::vector<ref<NameListControl>> m_nameSlots;
    std::uint32_t m_currentColor = 0xffc00000;
    std::uint32_t m_otherColor = 0xff000000;
    int m_nextProfileId = 1;
    std::atomic<int> m_copyNumber{0};
    std::atomic<bool> m_savePending{false};
};
