/*
 * Reads a DDS image front to back from the file's current position; any failed step answers an
 * empty image, and the file is left open.
 */
#include "engine/render/DdsDecoder.h"

#include <cstring>

namespace {

constexpr std::size_t kHeaderSize = 124;

std::uint32_t ReadLe32(const std::uint8_t* p)
{
    // Built byte by byte, so the host's byte order doesn't matter: 00 01 00 00 gives 256.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

} // namespace

DecodedImage DecodeDds(FileHandle file)
{
    std::uint8_t magic[4];
    std::uint8_t header[kHeaderSize];
    if (!file || FileRead(magic, 1, 4, file) != 4 || std::memcmp(magic, "DDS ", 4) != 0)
        return {};
    if (FileRead(header, 1, kHeaderSize, file) != kHeaderSize)
        return {};
    const std::int64_t height = ReadLe32(header + 8);
    const std::int64_t width = ReadLe32(header + 12);
    DecodedImage image = MakeDecodedImage(width, height, 32);
    if (!image.IsValid())
        return {};
    // Multiplied only after the image for this size proved valid.
    const std::size_t count = std::size_t(width * height);
    if (FileRead(image.pixels.get(), 4, count, file) != count)
        return {};
    return image;
}
