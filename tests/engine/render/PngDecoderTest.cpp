/*
 * Encodes small images with libpng in memory and checks the pixels that DecodePng gives back as
 * ARGB values. A PngLayout describes the picture, EncodePng turns it into file bytes, and
 * DecodeBytes passes these to the decoder. The second test damages a file that is known to decode,
 * or picks a colour type the decoder refuses, and expects no image.
 */
#include "engine/render/PngDecoder.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

namespace {

// The defaults describe a 2 x 2 RGB image, so a test sets only what differs. rows must hold height
// rows of equal length, as EncodePng divides its size by height to find the stride.
struct PngLayout {
    int width = 2, height = 2;
    int colorType = PNG_COLOR_TYPE_RGB;
    int depth = 8;
    Bytes rows;                 // packed rows as libpng takes them
    std::vector<png_color> palette;
    Bytes paletteAlpha;         // tRNS for palette images
    bool greyTransparent = false;
    bool interlaced = false;
};

Bytes EncodePng(const PngLayout& s)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here. The empty result then fails the validity check
    // of the colour test.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    // libpng calls this for every piece of output and hands back &out through png_get_io_ptr.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
            o->insert(o->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(s.width), png_uint_32(s.height), s.depth, s.colorType,
                 s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The palette has to be set before its transparency, and both before png_write_info, which
    // writes these chunks.
    if (!s.palette.empty())
        png_set_PLTE(png, info, s.palette.data(), int(s.palette.size()));
    if (!s.paletteAlpha.empty())
        png_set_tRNS(png, info, s.paletteAlpha.data(), int(s.paletteAlpha.size()), nullptr);
    png_color_16 grey{};
    // The zeroed colour makes grey level 0 the transparent one.
    if (s.greyTransparent)
        png_set_tRNS(png, info, nullptr, 0, &grey);
    png_write_info(png, info);
    const std::size_t rowBytes = s.rows.size() / std::size_t(s.height);
    std::vector<png_bytep> rows;
    for (int y = 0; y < s.height; ++y)
        rows.push_back(const_cast<png_bytep>(s.rows.data()) + rowBytes * std::size_t(y));
    // Handles the Adam7 passes itself, so the rows are given top down whether interlaced or not.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

TEST(PngDecoder, ColourTypesAndDepths)
{
    PngLayout grey8;
    grey8.colorType = PNG_COLOR_TYPE_GRAY;
    grey8.rows = {0x00, 0x40, 0x80, 0xFF};

    PngLayout grey4 = grey8;
    grey4.depth = 4;
    grey4.rows = {0x0F, 0x84}; // 0 15 / 8 4, expanded by 17

    PngLayout palette;
    palette.colorType = PNG_COLOR_TYPE_PALETTE;
    palette.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    palette.paletteAlpha = {0, 128};
    // Index 2 has no entry in paletteAlpha and therefore has to come out opaque.
    palette.rows = {0, 1, 2, 1};

    PngLayout rgb16;
    rgb16.depth = 16;
    // Samples are 16 bits, high byte first, and the decoder keeps the high byte: 0x1234 becomes
    // 0x12. Scaling with rounding would fail here, since 0xFE00 would become 0xFD.
    rgb16.rows = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x00,
                  0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0xFE, 0x00, 0xFD, 0x00, 0xFC, 0x00};

    PngLayout rgba;
    rgba.colorType = PNG_COLOR_TYPE_RGBA;
    // The file order is red, green, blue, alpha, so 1, 2, 3, 4 is expected as 0x04010203.
    rgba.rows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

    PngLayout rgbaInterlaced = rgba;
    rgbaInterlaced.interlaced = true;

    const struct {
        const char* name;
        PngLayout layout;
        std::vector<std::uint32_t> expected;
    } cases[] = {
        {"grey 8", grey8, {0xFF000000, 0xFF404040, 0xFF808080, 0xFFFFFFFF}},
        {"grey 4", grey4, {0xFF000000, 0xFFFFFFFF, 0xFF888888, 0xFF444444}},
        {"palette with transparency", palette, {0x00FF0000, 0x8000FF00, 0xFF0000FF, 0x8000FF00}},
        {"rgb 16", rgb16, {0xFF12569A, 0xFFFF0080, 0xFF010203, 0xFFFEFDFC}},
        {"rgba 8", rgba, {0x04010203, 0x08050607, 0x0C090A0B, 0x100D0E0F}},
        {"rgba interlaced", rgbaInterlaced, {0x04010203, 0x08050607, 0x0C090A0B, 0x100D0E0F}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedImage image = DecodeBytes("a.png", EncodePng(c.layout), DecodePng);
        ASSERT_TRUE(image.IsValid());
        EXPECT_EQ(image.width, 2);
        EXPECT_EQ(image.height, 2);
        EXPECT_EQ(image.bitsPerPixel, 32);
        EXPECT_EQ(Pixels(image), c.expected);
    }
}

// Sets the IHDR width and height and mends its checksum.
Bytes WithSize(Bytes png, std::uint32_t width, std::uint32_t height)
{
    // Width is at byte 16 and height at 20, after the 8-byte signature and the chunk's length and
    // type, both high byte first.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = std::uint8_t(width >> (24 - 8 * i));
        png[20 + i] = std::uint8_t(height >> (24 - 8 * i));
    }
    // The checksum covers the 4 type bytes and 13 data bytes from offset 12. Left stale, it could
    // get the file refused before its size matters.
    std::uint32_t crc = std::uint32_t(crc32(0, png.data() + 12, 17));
    for (int i = 0; i < 4; ++i)
        png[29 + i] = std::uint8_t(crc >> (24 - 8 * i));
    return png;
}

TEST(PngDecoder, UnsupportedAndDamagedFilesFail)
{
    PngLayout greyAlpha;
    greyAlpha.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
    greyAlpha.rows = {1, 2, 3, 4, 5, 6, 7, 8};
    PngLayout greyTrns;
    greyTrns.colorType = PNG_COLOR_TYPE_GRAY;
    greyTrns.greyTransparent = true;
    greyTrns.rows = {0, 1, 2, 3};
    PngLayout rgb;
    rgb.rows = Bytes(12, 7);
    const Bytes good = EncodePng(rgb);
    ASSERT_TRUE(DecodeBytes("good.png", good, DecodePng).IsValid());

    Bytes corrupt = good;
    // The end chunk takes the last 12 bytes and the data chunk's checksum the 4 before it, so this
    // hits the last 4 bytes of the compressed stream.
    corrupt[corrupt.size() - 20] ^= 0x55; // inside the image data
    Bytes badSignature = good;
    badSignature[1] = 'X';
    // The two grey files are well formed but of kinds the decoder refuses. 16384 x 16384 is 2^28
    // pixels, or 1 GiB at four bytes each.
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"grey with alpha", EncodePng(greyAlpha)},
        {"grey with tRNS", EncodePng(greyTrns)},
        {"corrupt data", corrupt},
        {"cut in half", Bytes(good.begin(), good.begin() + long(good.size() / 2))},
        {"signature only", Bytes(good.begin(), good.begin() + 8)},
        {"bad signature", badSignature},
        {"oversized", WithSize(good, 100000, 100000)},
        {"too many pixels", WithSize(good, 16384, 16384)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(DecodeBytes("bad.png", c.file, DecodePng).IsValid());
    }
}

} // namespace
