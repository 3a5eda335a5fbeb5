/*
 * Decodes the input as a PSD image and drops the result.
 */
#include "engine/render/PsdReader.h"
#include "FuzzImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzDecodeFile(data, size, ".psd", [](FileHandle file) { DecodePsd(file); });
    return 0;
}
