/*
 * Decodes the input as a DDS image and drops the result.
 */
#include "engine/render/DdsDecoder.h"
#include "FuzzImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzDecodeFile(data, size, ".dds", [](FileHandle file) { DecodeDds(file); });
    return 0;
}
