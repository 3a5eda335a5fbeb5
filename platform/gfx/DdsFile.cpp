/*
 * Writes a texture as a DDS file: the header is built in memory, then the texels follow one row at
 * a time, both through Put32. A failed write ends the loop and is reported after the file is
 * closed, leaving the partial file in place.
 */
#include "platform/gfx/DdsFile.h"

#include "platform/FileSystem.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// Stores the low byte first whatever the machine's byte order: 0x11223344 becomes 44 33 22 11.
void Put32(std::uint8_t* at, std::uint32_t value)
{
    at[0] = std::uint8_t(value);
    at[1] = std::uint8_t(value >> 8);
    at[2] = std::uint8_t(value >> 16);
    at[3] = std::uint8_t(value >> 24);
}

} // namespace

bool SaveTextureDds(const Texture& texture, const char* path)
{
    if (texture.IsRenderTarget() || texture.IsLocked() || !path)
        return false;

    const std::uint32_t flagsCaps = 0x1, flagsHeight = 0x2, flagsWidth = 0x4, flagsPitch = 0x8,
                        flagsPixelFormat = 0x1000;
    const std::uint32_t pfAlphaPixels = 0x1, pfRgb = 0x40, capsTexture = 0x1000;

    std::uint8_t file[4 + DdsHeaderSize] = {'D', 'D', 'S', ' '};
    std::uint8_t* h = file + 4;
    const auto width = std::uint32_t(texture.Width());
    const auto height = std::uint32_t(texture.Height());
    Put32(h + 0, DdsHeaderSize);
    Put32(h + 4, flagsCaps | flagsHeight | flagsWidth | flagsPitch | flagsPixelFormat);
    Put32(h + 8, height);
    Put32(h + 12, width);
    Put32(h + 16, width * 4); // pitch
    // depth, mipmap count and the eleven reserved words stay 0
    std::uint8_t* pf = h + 72;
    Put32(pf + 0, 32);
    Put32(pf + 4, pfRgb | pfAlphaPixels);
    Put32(pf + 12, 32);
    // Red, green, blue and alpha masks of a texel read as a little-endian 32-bit value.
    Put32(pf + 16, 0x00FF0000u);
    Put32(pf + 20, 0x0000FF00u);
    Put32(pf + 24, 0x000000FFu);
    Put32(pf + 28, 0xFF000000u);
    Put32(h + 104, capsTexture);

    std::FILE* out = OpenFile(path, "wb");
    if (!out)
        return false;
    bool ok = std::fwrite(file, 1, sizeof file, out) == sizeof file;
    const auto& pixels = texture.Pixels();
    std::vector<std::uint8_t> row(std::size_t(width) * 4);
    for (std::uint32_t y = 0; ok && y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x)
            Put32(row.data() + x * 4, pixels[std::size_t(y) * width + x]);
        ok = std::fwrite(row.data(), 1, row.size(), out) == row.size();
    }
    // fclose stands first so that the file is closed even after a failed write; it also flushes,
    // so a full disk may show only here.
    ok = std::fclose(out) == 0 && ok;
    return ok;
}

} // namespace platform
