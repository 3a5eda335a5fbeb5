// Any bytes as the game's part of a player's ".prf" file: the inventory,
// the minigame tables and the diary, then the game variables, the scene
// records and the resume point, read the way a player is selected. What
// was read is written again and read back.

#include "engine/core/Singleton.h"
#include "engine/resources/Saver.h"
#include "game/flow/qhGameData.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("qh_fuzz_player_" + std::to_string(getpid()))).string();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    {
        qhUnique player;
        player.Reset();
        Saver in;
        if (in.OpenRead(path)) {
            player.Load(in);
            in.Close();
        }
        Saver out;
        if (out.OpenWrite(path)) {
            player.Save(out);
            out.Close();
        }
        qhUnique again;
        again.Reset();
        if (in.OpenRead(path)) {
            again.Load(in);
            in.Close();
        }
    }
    SingletonDestroyList::Get().DestroyAll();
    std::remove(path.c_str());
    return 0;
}
