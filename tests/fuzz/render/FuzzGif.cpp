#include "engine/render/GifDecoder.h"
#include "FuzzImage.h"

#include <vector>

// The target takes the size the file claims (kept small), so that frames
// get decoded.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 10)
        return 0;
    const int width = (data[6] | data[7] << 8) & 0x3FF, height = (data[8] | data[9] << 8) & 0x3FF;
    std::vector<std::uint32_t> target(std::size_t(width) * std::size_t(height) + 1, 0xFF000000u);
    FuzzDecodeFile(data, size, ".gif", [&](FileHandle file) { DecodeGif(file, width, height, target.data(), 0); });
    return 0;
}
