/*
 * Decodes the input as a TGA image and drops the result.
 */
#include "engine/render/TgaDecoder.h"
#include "FuzzImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzDecodeFile(data, size, ".tga", [](FileHandle file) { DecodeTga(file); });
    return 0;
}
