/*
 * Writes Photoshop files byte by byte and checks both the decoded pixels and the result codes of
 * the reader. A PsdLayout holds the header fields and samples, and MakePsd writes the sections in
 * file order, packing rows with PackRow when the compression is 1. Decode follows the path to a
 * DecodedImage, while LoadResult calls PsdDecoder::Load directly for its code. The tests cover the
 * colour modes, files that yield no pixels, and the code that belongs to each stage of reading.
 */
#include "engine/render/PsdReader.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

namespace {

// The tests fill this by position, so the order of the fields matters: a new one in the middle
// would shift their values. planes needs one entry per channel, each with width x height samples.
struct PsdLayout {
    int channels = 3, width = 2, height = 1, depth = 8, mode = 3, compression = 0, version = 1;
    Bytes colorData;
    int indexedCount = -1;                 // resource 1046 when not -1
    std::vector<std::vector<unsigned>> planes; // samples per channel, rows top down
};

// PackBits per row: runs of three or more repeat, the rest are literal.
void PackRow(Bytes& out, const Bytes& row)
{
    for (std::size_t i = 0; i < row.size();) {
        std::size_t run = 1;
        while (i + run < row.size() && run < 128 && row[i + run] == row[i])
            ++run;
        if (run >= 3) {
            // A repeat count is stored as 257 - run: four equal bytes give 253, which is -3 as a
            // signed byte and means 1 + 3 copies. The cap of 128 keeps the value at 129 or above.
            out.push_back(std::uint8_t(257 - run));
            out.push_back(row[i]);
            i += run;
            continue;
        }
        // Only runs of one or two get here, and neighbours are not merged. {1, 2, 3, 4} becomes
        // four literals of one byte, 8 bytes in all, which is longer than raw but valid PackBits.
        std::size_t n = std::min<std::size_t>(run, 128);
        out.push_back(std::uint8_t(n - 1));
        out.insert(out.end(), row.begin() + long(i), row.begin() + long(i + n));
        i += n;
    }
}

Bytes MakePsd(const PsdLayout& s)
{
    Bytes b = {'8', 'B', 'P', 'S'};
    PutBe16(b, unsigned(s.version));
    // Reserved bytes 6 to 11, which must be zero. The error test patches by offset and counts on
    // this layout: width at 18, end of the header at 26.
    b.insert(b.end(), 6, 0);
    PutBe16(b, unsigned(s.channels));
    PutBe32(b, std::uint32_t(s.height));
    PutBe32(b, std::uint32_t(s.width));
    PutBe16(b, unsigned(s.depth));
    PutBe16(b, unsigned(s.mode));
    PutBe32(b, std::uint32_t(s.colorData.size()));
    b.insert(b.end(), s.colorData.begin(), s.colorData.end());
    Bytes resources = {'8', 'B', 'I', 'M', 0x03, 0xED, 0, 0}; // another block, empty name
    // The stored length is 3 though four bytes follow: resource data is padded to an even size and
    // the pad is not counted.
    PutBe32(resources, 3);
    resources.insert(resources.end(), {1, 2, 3, 0});
    if (s.indexedCount >= 0) {
        resources.insert(resources.end(), {'8', 'B', 'I', 'M', 0x04, 0x16, 0, 0});
        PutBe32(resources, 2);
        PutBe16(resources, unsigned(s.indexedCount));
    }
    PutBe32(b, std::uint32_t(resources.size()));
    b.insert(b.end(), resources.begin(), resources.end());
    PutBe32(b, 4); // layers, skipped
    b.insert(b.end(), 4, 0xAA);
    PutBe16(b, unsigned(s.compression));
    const int sampleBytes = s.depth / 8;
    std::vector<Bytes> rows; // per channel and row, stored bytes
    // Channels are stored one after the other, each as a full plane, not pixel by pixel.
    for (const auto& plane : s.planes)
        for (int y = 0; y < s.height; ++y) {
            Bytes row;
            for (int x = 0; x < s.width; ++x) {
                unsigned v = plane[std::size_t(y * s.width + x)];
                // 16-bit samples go high byte first.
                if (sampleBytes == 2)
                    row.push_back(std::uint8_t(v >> 8));
                row.push_back(std::uint8_t(v));
            }
            rows.push_back(row);
        }
    // Unsupported compression numbers also get plain rows, so the number itself is what the reader
    // has to refuse.
    if (s.compression != 1) {
        for (const Bytes& row : rows)
            b.insert(b.end(), row.begin(), row.end());
        return b;
    }
    // The packed lengths of all rows of all channels come before the first packed row, so the rows
    // are collected apart while their lengths go straight into the file.
    Bytes packed;
    for (const Bytes& row : rows) {
        std::size_t before = packed.size();
        PackRow(packed, row);
        PutBe16(b, unsigned(packed.size() - before));
    }
    b.insert(b.end(), packed.begin(), packed.end());
    return b;
}

DecodedImage Decode(const PsdLayout& layout) { return DecodeBytes("a.psd", MakePsd(layout), DecodePsd); }

// Gives the bare code of Load, which an invalid DecodedImage can't show.
int LoadResult(const Bytes& file)
{
    const std::string path = TestFileName("r.psd");
    WriteBytes(path, file);
    FileHandle handle = FileOpen(path.c_str(), "rb");
    PsdDecoder decoder;
    int result = decoder.Load(handle);
    FileClose(handle);
    return result;
}

TEST(PsdReader, ColourModesDepthsAndCodings)
{
    // The table holds 256 reds, then 256 greens, then 256 blues, so index 1 reads 0x112233.
    Bytes table(768, 0);
    table[1] = 0x11;       // red of index 1
    table[256 + 1] = 0x22; // green
    table[512 + 1] = 0x33; // blue
    // The leading numbers of a layout are channels, width, height, depth, mode, compression and
    // version. CMYK samples are stored inverted, 255 being no ink: a cyan sample of 0 takes red to
    // 0, while the others stay at 0xFD, the brightest value expected from this conversion.
    const struct {
        const char* name;
        PsdLayout layout;
        std::vector<std::uint32_t> expected;
        // Eight per channel of the file, whatever the sample depth: 16-bit grey still reports 8,
        // as only the high byte is kept.
        int bits;
    } cases[] = {
        {"grey 8 raw", {1, 2, 1, 8, 1, 0, 1, {}, -1, {{0x10, 0xF0}}}, {0xFF101010, 0xFFF0F0F0}, 8},
        {"grey 16 raw", {1, 2, 1, 16, 1, 0, 1, {}, -1, {{0x12FF, 0xAB00}}}, {0xFF121212, 0xFFABABAB}, 8},
        {"grey 16 rle", {1, 2, 1, 16, 1, 1, 1, {}, -1, {{0x12FF, 0xAB00}}}, {0xFF121212, 0xFFABABAB}, 8},
        {"duotone 8 rle", {1, 2, 1, 8, 8, 1, 1, {}, -1, {{7, 7}}}, {0xFF070707, 0xFF070707}, 8},
        {"indexed raw", {1, 2, 1, 8, 2, 0, 1, table, 2, {{1, 0}}}, {0xFF112233, 0xFF000000}, 8},
        {"rgb 8 raw", {3, 2, 1, 8, 3, 0, 1, {}, -1, {{1, 2}, {3, 4}, {5, 6}}}, {0xFF010305, 0xFF020406}, 24},
        {"rgb 8 rle", {3, 4, 1, 8, 3, 1, 1, {}, -1, {{9, 9, 9, 9}, {1, 2, 3, 4}, {0, 0, 0, 5}}},
         {0xFF090100, 0xFF090200, 0xFF090300, 0xFF090405}, 24},
        {"rgb alpha 8 rle", {4, 2, 1, 8, 3, 1, 1, {}, -1, {{1, 2}, {3, 4}, {5, 6}, {0x80, 0}}},
         {0x80010305, 0x00020406}, 32},
        {"rgb 16 raw", {3, 1, 1, 16, 3, 0, 1, {}, -1, {{0x1234}, {0x5678}, {0x9ABC}}}, {0xFF12569A}, 24},
        {"rgb alpha 16 rle", {4, 1, 1, 16, 3, 1, 1, {}, -1, {{0x1234}, {0x5678}, {0x9ABC}, {0x7F00}}},
         {0x7F12569A}, 32},
        {"cmyk no ink", {4, 1, 1, 8, 4, 0, 1, {}, -1, {{255}, {255}, {255}, {255}}}, {0xFFFDFDFD}, 32},
        {"cmyk full black", {4, 1, 1, 8, 4, 1, 1, {}, -1, {{255}, {255}, {255}, {0}}}, {0xFF000000}, 32},
        {"cmyk cyan", {4, 1, 1, 8, 4, 0, 1, {}, -1, {{0}, {255}, {255}, {255}}}, {0xFF00FDFD}, 32},
        {"multichannel rle, no black", {3, 1, 1, 8, 7, 1, 1, {}, -1, {{255}, {0}, {255}}}, {0xFFFE00FE}, 24},
        {"lab black raw", {3, 1, 1, 8, 9, 0, 1, {}, -1, {{0}, {128}, {128}}}, {0xFF000000}, 24},
        {"lab light rle", {3, 1, 1, 8, 9, 1, 1, {}, -1, {{255}, {128}, {128}}}, {0xFFFDFDFD}, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedImage image = Decode(c.layout);
        ASSERT_TRUE(image.IsValid());
        EXPECT_EQ(image.width, c.layout.width);
        EXPECT_EQ(image.height, c.layout.height);
        EXPECT_EQ(image.bitsPerPixel, c.bits);
        EXPECT_EQ(Pixels(image), c.expected);
    }
}

TEST(PsdReader, FilesThatGiveNoPixels)
{
    // The first layout differs from one that decodes above in its compression: with alpha, RGB is
    // accepted packed but not raw. Indexed images need both the 768-byte table and the colour
    // count resource.
    const struct {
        const char* name;
        PsdLayout layout;
    } cases[] = {
        {"rgb alpha stored raw", {4, 2, 1, 8, 3, 0, 1, {}, -1, {{1, 2}, {3, 4}, {5, 6}, {7, 8}}}},
        {"bitmap mode", {1, 2, 1, 8, 0, 0, 1, {}, -1, {{1, 2}}}},
        {"indexed without a table", {1, 2, 1, 8, 2, 0, 1, {}, 2, {{1, 0}}}},
        {"indexed without a colour count", {1, 2, 1, 8, 2, 0, 1, Bytes(768, 0), -1, {{1, 0}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Decode(c.layout).IsValid());
        EXPECT_EQ(LoadResult(MakePsd(c.layout)), 0);
    }
    Bytes shortRaw = MakePsd({3, 2, 1, 8, 3, 0, 1, {}, -1, {{1, 2}, {3, 4}, {5, 6}}});
    // Five of the six samples remain, so the last plane is incomplete.
    shortRaw.pop_back();
    EXPECT_EQ(LoadResult(shortRaw), 0);
    EXPECT_FALSE(DecodeBytes("s.psd", shortRaw, DecodePsd).IsValid());
}

TEST(PsdReader, ErrorCodesByStage)
{
    const PsdLayout rgb{3, 2, 1, 8, 3, 1, 1, {}, -1, {{1, 2}, {3, 4}, {5, 6}}};
    // Copies the good layout, applies one change and builds the file, so each case differs from
    // rgb in a single field.
    auto with = [&](auto change) {
        PsdLayout s = rgb;
        change(s);
        return MakePsd(s);
    };
    Bytes reserved = MakePsd(rgb);
    reserved[8] = 1;
    Bytes badResources = MakePsd(rgb);
    // Low byte of the section length, after the header and the empty colour table's length. The
    // one resource block takes 16 bytes, and the length now says 17.
    badResources[26 + 4 + 3] += 1; // section one byte longer than its blocks
    Bytes cutRle = MakePsd(rgb);
    // Each packed row takes 4 bytes, so the last one keeps a single byte.
    cutRle.erase(cutRle.end() - 3, cutRle.end());
    Bytes huge = MakePsd(rgb);
    huge[18] = 0x7F; // width 2 Gi
    const Bytes good = MakePsd(rgb);
    // The code tells the stage that failed: -2 the header, -4 the resources, -6 the image data or
    // its size, -7 and -8 the depth, -10 to -12 the compression. A file that stops right after the
    // colour table gives 0, which is no success either: no image comes of it.
    const struct {
        const char* name;
        Bytes file;
        int code;
    } cases[] = {
        {"version 2", with([](PsdLayout& s) { s.version = 2; }), -2},
        {"reserved byte", reserved, -2},
        {"not a psd", Bytes(40, 'x'), -2},
        {"image resources do not add up", badResources, -4},
        {"rle cut short", cutRle, -6},
        {"oversized", huge, -6},
        {"depth 1", with([](PsdLayout& s) { s.depth = 1; }), -7},
        {"depth 32", with([](PsdLayout& s) { s.depth = 32; }), -8},
        {"compression 2", with([](PsdLayout& s) { s.compression = 2; }), -10},
        {"compression 3", with([](PsdLayout& s) { s.compression = 3; }), -11},
        {"compression 9", with([](PsdLayout& s) { s.compression = 9; }), -12},
        {"ends before the image data", Bytes(good.begin(), good.begin() + 26 + 4), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadResult(c.file), c.code);
        EXPECT_FALSE(DecodeBytes("e.psd", c.file, DecodePsd).IsValid());
    }
    PsdDecoder decoder;
    EXPECT_EQ(decoder.Load(nullptr), -1);
}

} // namespace
