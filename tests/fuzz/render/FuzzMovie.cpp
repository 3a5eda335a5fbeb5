// Any bytes as an Ogg Theora movie, opened and played to its end (or for
// a few hundred frames) without a renderer.

#include "engine/scene/Movie.h"
#include "tests/fuzz/FuzzInputFile.h"

#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = WriteFuzzInput("movie.ogv", data, size);
    {
        gfxVideo video;
        if (video.Open(path.c_str(), 64, 64))
            for (int frame = 0; frame < 300 && video.Update(0.04f); ++frame) {
            }
    }
    std::remove(path.c_str());
    return 0;
}
