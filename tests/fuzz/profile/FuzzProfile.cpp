// Feeds fuzz input to the profile reader: the first two bytes split the rest
// into a "common.dat" and the file of the player named "Ann", both read the
// way the game reads them at start-up.

#include "engine/core/Singleton.h"
#include "engine/resources/Profile.h"
#include "engine/resources/ProfileCommon.h"
#include "engine/resources/ProfileScores.h"
#include "engine/resources/ProfileUnique.h"
#include "engine/resources/Saver.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

// Common part of the profile with two score tables and no data of its own. Save and Load touch no
// bytes and report success, so this class never makes a common file fail.
class FuzzCommon : public ProfileCommon {
public:
    bool Init(const char*) override
    {
        GetScores()->AddTable("adv", false);
        GetScores()->AddTable("m0", true);
        return true;
    }
    bool Save(Saver&) override { return true; }
    bool Load(Saver&) override { return true; }
};

// A player's own part reduced to one integer, so reading a player file goes through at least one
// typed read here, and a failed read is passed on.
class FuzzUnique : public ProfileUnique {
public:
    void Reset(ProfileCommon&) override { value = 0; }
    bool Save(Saver& saver) override { return saver.WriteInt(value); }
    bool Load(Saver& saver) override { return saver.ReadInt(value); }
    int value = 0;
};

void WriteBytes(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace fs = std::filesystem;
    // The process id keeps fuzzers running side by side out of each other's folders. Being static,
    // the path is built once and then emptied and made anew for each input.
    static const fs::path home = fs::temp_directory_path() / ("qh_fuzz_profile_" + std::to_string(getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);

    Profile* profile = Profile::Instance();
    profile->SetCommonFactory([] { return std::unique_ptr<ProfileCommon>(new FuzzCommon()); });
    profile->SetUniqueFactory([] { return std::unique_ptr<ProfileUnique>(new FuzzUnique()); });
    if (profile->Init("fuzz", "Data")) {
        const std::size_t head = size < 2 ? size : 2;
        const std::size_t restSize = size - head;
        // The length is little-endian and is cut to what is left. For 10 bytes starting 3, 0,
        // wanted is 3 and restSize 8, so common.dat gets 3 bytes and Ann.prf 5. With 255, 255 all
        // 8 go to common.dat and Ann.prf is empty.
        const std::size_t wanted = head == 2 ? std::size_t(data[0] | (data[1] << 8)) : 0;
        const std::size_t split = wanted < restSize ? wanted : restSize;
        const std::uint8_t* rest = data + head;
        WriteBytes(profile->GetFolder() + "/common.dat", rest, split);
        WriteBytes(profile->GetFolder() + "/Ann.prf", rest + split, restSize - split);
        profile->Load();
        for (int i = 0; i < profile->GetPlayerCount(); ++i)
            profile->SelectPlayer(i);
    }
    // The profile is a singleton, so it is destroyed here to keep one input's players out of the
    // next run.
    SingletonDestroyList::Get().DestroyAll();
    fs::remove_all(home);
    return 0;
}
