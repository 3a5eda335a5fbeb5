/*
 * Decodes the input as a PNG image and drops the result.
 */
#include "engine/render/PngDecoder.h"
#include "FuzzImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzDecodeFile(data, size, ".png", [](FileHandle file) { DecodePng(file); });
    return 0;
}
