/*
 * Builds small TGA and DDS files in memory, decodes them and compares the pixels with values
 * worked out separately from the same colour table. A list of stored colour indices is the common
 * source: MakeTga encodes it through PutPixel, and Expected tells which 32-bit value the decoder
 * must give for that index and depth. The damage tests take a sound file and cut it or overwrite
 * header bytes, so they depend on MakeTga's exact layout. The last test covers the rounding of
 * sizes to powers of two.
 */
#include "engine/render/DdsDecoder.h"
#include "engine/render/TgaDecoder.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

namespace {

// Six colours, by index; 16-bit images store them in 5 bits per channel,
// which these values survive.
const std::uint32_t kColors[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0x80102030, 0x00848484};

// The index and depth given here must be those given to PutPixel, or the two sides describe
// different pixels.
std::uint32_t Expected(int depth, int index)
{
    std::uint32_t c = kColors[index];
    if (depth == 16) {
        // Widens five bits to eight by repeating the top bits at the bottom: 0x84 gives 16, then
        // 128 | 4, which is 0x84 again, while 0x20 gives 4, then 32 | 1, which is 0x21.
        auto five = [](std::uint32_t v) { std::uint32_t f = (v >> 3) & 31; return (f << 3) | (f >> 2); };
        // One alpha bit is stored, so 0x80 comes back as 255 and 0x00 as 0.
        std::uint32_t a = (c >> 31) ? 255 : 0;
        return a << 24 | five(c >> 16) << 16 | five(c >> 8) << 8 | five(c);
    }
    // Depths 8 and 24 carry no alpha, so the decoder has to fill in 255; colour 5, with alpha 0,
    // shows whether it does.
    return depth == 32 ? c : (c | 0xFF000000u);
}

void PutPixel(Bytes& b, int depth, int index)
{
    std::uint32_t c = kColors[index];
    switch (depth) {
    case 8:
        b.push_back(std::uint8_t(index));
        break;
    case 16:
        // One bit of alpha, then five each of red, green and blue from the top down; shifting by
        // 19, 11 and 3 drops the low three bits of each channel.
        PutLe16(b, (c >> 31) << 15 | ((c >> 19) & 31) << 10 | ((c >> 11) & 31) << 5 | ((c >> 3) & 31));
        break;
    default:
        // Low byte first puts blue before green and red, the reverse of the colour map entries.
        b.push_back(std::uint8_t(c));
        b.push_back(std::uint8_t(c >> 8));
        b.push_back(std::uint8_t(c >> 16));
        if (depth == 32)
            b.push_back(std::uint8_t(c >> 24));
    }
}

// A TGA of the stored pixel indices; run-length coded greedily (runs of two
// or more repeat, the rest in raw packets).
Bytes MakeTga(int width, int height, int depth, int type, int descriptor, const std::vector<int>& stored)
{
    Bytes b(18, 0);
    b[2] = std::uint8_t(type);
    b[12] = std::uint8_t(width);
    b[13] = std::uint8_t(width >> 8);
    b[14] = std::uint8_t(height);
    b[15] = std::uint8_t(height >> 8);
    b[16] = std::uint8_t(depth);
    b[17] = std::uint8_t(descriptor);
    if (depth == 8) {
        // Index i maps to colour i % 6, so the stored indices 0 to 5 select kColors directly. The
        // map adds 768 bytes, and pixel data starts at offset 786 rather than 18.
        for (int i = 0; i < 256; ++i) {
            std::uint32_t c = kColors[i % 6];
            b.push_back(std::uint8_t(c >> 16)); // entries are red, green, blue
            b.push_back(std::uint8_t(c >> 8));
            b.push_back(std::uint8_t(c));
        }
    }
    // An 8-bit image is run-length coded for every type but 1; at the other depths only type 10
    // is.
    const bool rle = type == 10 || (depth == 8 && type != 1);
    if (!rle) {
        for (int index : stored)
            PutPixel(b, depth, index);
        return b;
    }
    for (std::size_t i = 0; i < stored.size();) {
        std::size_t run = 1;
        while (i + run < stored.size() && run < 128 && stored[i + run] == stored[i])
            ++run;
        if (run >= 2) {
            // A repeat packet has the top bit set and the length less one below it: a run of 2
            // gives 0x81, the limit of 128 gives 0xFF.
            b.push_back(std::uint8_t(127 + run));
            PutPixel(b, depth, stored[i]);
            i += run;
            continue;
        }
        std::size_t count = 1;
        // A raw packet takes the next pixel only if that pixel does not start a run itself.
        // Indices 0 1 2 2 4 5 become a raw packet of 0 1, a repeat of 2, and a raw packet of 4 5.
        while (i + count < stored.size() && count < 128 &&
               (i + count + 1 >= stored.size() || stored[i + count + 1] != stored[i + count]))
            ++count;
        b.push_back(std::uint8_t(count - 1));
        for (std::size_t k = 0; k < count; ++k)
            PutPixel(b, depth, stored[i + k]);
        i += count;
    }
    return b;
}

struct TgaCase {
    const char* name;
    int depth, type, descriptor;
    bool flipped; // the first stored row ends up at the bottom
};

// The flag 0x20 decides the row order at 16, 24 and 32 bits. At 8 bits it has no effect: raw
// images keep their rows and run-length coded ones are turned over, whichever flag is set.
TEST(TgaDecoder, DepthsCodingsAndRowOrders)
{
    // 3 x 2 pixels; stored indices 2 and 3 are equal so that a run crosses
    // the row end.
    const std::vector<int> stored = {0, 1, 2, 2, 4, 5};
    const TgaCase cases[] = {
        {"8 raw, bottom-up flag", 8, 1, 0x00, false},
        {"8 raw, top-down flag", 8, 1, 0x20, false},
        {"8 rle, top-down flag", 8, 9, 0x20, true},
        {"8 rle, bottom-up flag", 8, 9, 0x00, true},
        {"16 raw bottom-up", 16, 2, 0x01, true},
        {"16 rle top-down", 16, 10, 0x21, false},
        {"24 raw bottom-up", 24, 2, 0x00, true},
        {"24 raw top-down", 24, 2, 0x20, false},
        {"24 rle bottom-up", 24, 10, 0x00, true},
        {"24 rle top-down", 24, 10, 0x20, false},
        {"32 raw bottom-up", 32, 2, 0x08, true},
        {"32 raw top-down", 32, 2, 0x28, false},
        {"32 rle bottom-up", 32, 10, 0x08, true},
        {"32 rle top-down", 32, 10, 0x28, false},
    };
    for (const TgaCase& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedImage image = DecodeBytes("tga.tga", MakeTga(3, 2, c.depth, c.type, c.descriptor, stored), DecodeTga);
        ASSERT_TRUE(image.IsValid());
        EXPECT_EQ(image.width, 3);
        EXPECT_EQ(image.height, 2);
        EXPECT_EQ(image.bitsPerPixel, c.depth);
        // For a flipped case the second stored row comes first, so the indices expected are 2 4 5
        // 0 1 2.
        std::vector<std::uint32_t> expected;
        for (int row = 0; row < 2; ++row)
            for (int x = 0; x < 3; ++x)
                expected.push_back(Expected(c.depth, stored[std::size_t((c.flipped ? 1 - row : row) * 3 + x)]));
        EXPECT_EQ(Pixels(image), expected);
    }
}

TEST(TgaDecoder, LongestRepeatAndShortestRawPacket)
{
    std::vector<int> stored(128, 1);
    stored.push_back(2);
    Bytes file = MakeTga(129, 1, 24, 10, 0x20, stored);
    // The repeat packet takes its header at 18 and three colour bytes up to 21, which puts the raw
    // packet's header at 22. These checks make sure the file holds the two extremes before it is
    // decoded.
    ASSERT_EQ(file[18], 0xFF);
    ASSERT_EQ(file[22], 0x00);
    DecodedImage image = DecodeBytes("run.tga", file, DecodeTga);
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(image.pixels[127], Expected(24, 1));
    EXPECT_EQ(image.pixels[128], Expected(24, 2));
}

TEST(TgaDecoder, DamagedFilesFail)
{
    const std::vector<int> stored = {0, 1, 2, 2, 4, 5};
    Bytes raw = MakeTga(3, 2, 24, 2, 0x20, stored);
    Bytes rle = MakeTga(3, 2, 32, 10, 0x20, stored);
    // The file is 18 + 768 + 6 bytes long, so the cut at 400 falls inside the colour map.
    Bytes mapped = MakeTga(3, 2, 8, 1, 0, stored);
    Bytes overlong = MakeTga(3, 2, 24, 10, 0x20, {0, 0, 0, 0, 0, 0});
    overlong[18] = 0xFF; // one packet of 128 pixels for an image of 6
    Bytes odd = raw;
    odd[16] = 15;
    Bytes huge = raw;
    huge[12] = huge[13] = huge[14] = huge[15] = 0xFF;
    Bytes empty = raw;
    empty[12] = empty[13] = 0;
    // Running out of data fails the decode, but a packet that claims more pixels than the image
    // has left is only shortened, and the image stays valid.
    const struct {
        const char* name;
        Bytes file;
        bool valid;
    } cases[] = {
        {"raw cut by one byte", Bytes(raw.begin(), raw.end() - 1), false},
        {"rle cut in a packet", Bytes(rle.begin(), rle.end() - 2), false},
        {"header only", Bytes(raw.begin(), raw.begin() + 18), false},
        {"shorter than the header", Bytes(raw.begin(), raw.begin() + 10), false},
        {"colour map cut", Bytes(mapped.begin(), mapped.begin() + 400), false},
        {"depth 15", odd, false},
        {"65535 x 65535", huge, false},
        {"zero width", empty, false},
        {"packet past the image is cut", overlong, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeBytes("bad.tga", c.file, DecodeTga).IsValid(), c.valid);
    }
}

// Only the magic, the height at offset 12 and the width at 16 are filled in; the rest of the
// 128-byte header stays zero. Pixel bytes count up from 0, so each shows its own position.
Bytes MakeDds(std::uint32_t width, std::uint32_t height, std::size_t pixelBytes)
{
    Bytes b = {'D', 'D', 'S', ' '};
    b.resize(4 + 124, 0);
    for (int i = 0; i < 4; ++i) {
        b[4 + 8 + i] = std::uint8_t(height >> (8 * i));
        b[4 + 12 + i] = std::uint8_t(width >> (8 * i));
    }
    for (std::size_t i = 0; i < pixelBytes; ++i)
        b.push_back(std::uint8_t(i));
    return b;
}

TEST(DdsDecoder, ReadsPixelsRawAndChecksTheFile)
{
    DecodedImage image = DecodeBytes("a.dds", MakeDds(2, 1, 8), DecodeDds);
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(image.bitsPerPixel, 32);
    // Four bytes are read low byte first: 00 01 02 03 becomes 0x03020100.
    EXPECT_EQ(Pixels(image), (std::vector<std::uint32_t>{0x03020100, 0x07060504}));

    Bytes wrongMagic = MakeDds(2, 1, 8);
    wrongMagic[3] = 'X';
    EXPECT_FALSE(DecodeBytes("b.dds", wrongMagic, DecodeDds).IsValid());
    EXPECT_FALSE(DecodeBytes("c.dds", MakeDds(2, 2, 12), DecodeDds).IsValid());
    // In 32 bits this width times height wraps to 1, or 4 bytes of pixels, and the 8 bytes present
    // would seem enough; the size check must not wrap.
    EXPECT_FALSE(DecodeBytes("d.dds", MakeDds(0xFFFFFFFF, 0xFFFFFFFF, 8), DecodeDds).IsValid());
    EXPECT_FALSE(DecodeBytes("e.dds", Bytes(50, 'D'), DecodeDds).IsValid());
}

TEST(ImageDecoder, NextPowerOfTwo)
{
    // The result does not go below 32, and a size that is already a power of two stays as it is.
    const int cases[][2] = {{1, 32}, {0, 32}, {32, 32}, {33, 64}, {1024, 1024}, {1025, 2048}};
    for (const auto& c : cases)
        EXPECT_EQ(NextPowerOfTwo(c[0]), c[1]) << c[0];
}

} // namespace
