// Any bytes as the game's part of a player's ".prf" file: the inventory,
// the minigame tables and the diary, then the game variables, the scene
// records and the resume point, read the way a player is selected. What
// was read is written again and read back.

#include "engine/core/Singleton.h"
#include "engine/resources/Saver.h"
#include "game/flow/qhGameData.h"
#include "tests/fuzz/FuzzInputFile.h"

#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = WriteFuzzInput("player.prf", data, size);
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
