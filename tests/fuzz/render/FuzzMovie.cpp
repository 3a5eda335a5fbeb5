// Any bytes as an Ogg Theora movie, opened and played to its end (or for
// a few hundred frames) without a renderer.

#include "engine/render/Movie.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("qh_fuzz_movie_" + std::to_string(getpid()) + ".ogv")).string();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    {
        gfxVideo video;
        if (video.Open(path.c_str(), 64, 64))
            for (int frame = 0; frame < 300 && video.Update(0.04f); ++frame) {
            }
    }
    std::remove(path.c_str());
    return 0;
}
