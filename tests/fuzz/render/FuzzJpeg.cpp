/*
 * Decodes the input as a JPEG image and drops the result.
 */
#include "engine/render/JpegDecoder.h"
#include "FuzzImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzDecodeFile(data, size, ".jpg", [](FileHandle file) { DecodeJpeg(file); });
    return 0;
}
