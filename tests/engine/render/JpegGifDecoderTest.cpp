/*
 * Builds small JPEG and GIF files in memory, writes them to disk and compares what the decoders
 * return with the source colours. JPEG data comes from libjpeg, while the GIF container and its
 * LZW stream are put together by hand so that single bytes can be damaged at known offsets. The
 * first test pairs photo.jpg with photo.gif, whose red values become the alpha of the JPEG. The
 * others hand damaged or unusual files to DecodeJpeg and DecodeGif. The photo files stay on disk
 * between steps, so each step has to remove or overwrite the GIF it depends on.
 */
#include "engine/render/GifDecoder.h"
#include "engine/render/JpegDecoder.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <jpeglib.h>

#include <cstdlib>
#include <map>

namespace {

// A JPEG of flat 8 x 8 blocks, one colour per block, at full quality.
Bytes EncodeJpeg(int width, int height, int components, const std::vector<std::uint32_t>& blockColors)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error manager has to be in place before jpeg_create_compress, which already reports
    // through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates the memory itself and updates buffer and size when
    // compression finishes. The caller has to free it.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    info.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    // Reads in_color_space and fills comp_info, so the colour space must be set before it and the
    // sampling factors after it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    for (int k = 0; k < info.num_components; ++k)
        info.comp_info[k].h_samp_factor = info.comp_info[k].v_samp_factor = 1; // no chroma blur
    jpeg_start_compress(&info, TRUE);
    Bytes row(std::size_t(width * components));
    const int blocksPerRow = (width + 7) / 8;
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < width; ++x) {
            // Blocks are numbered row by row. For a width of 16 there are two per row, so scanline
            // 9 at x = 3 takes 9 / 8 * 2 + 0 = block 2.
            std::uint32_t c = blockColors[std::size_t(int(info.next_scanline) / 8 * blocksPerRow + x / 8)];
            // Component 0 takes bits 16 to 23, so a one-component image stores just the red byte
            // of each block colour.
            for (int k = 0; k < components; ++k)
                row[std::size_t(x * components + k)] = std::uint8_t(c >> (16 - 8 * k));
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Destroying the compressor leaves the output buffer alone, so it can still be copied here
    // before the free.
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// LZW codes least significant bit first, in data sub-blocks.
Bytes EncodeLzw(const Bytes& indices, int minSize)
{
    Bytes packed;
    std::uint32_t bits = 0;
    int count = 0;
    // New codes go in above the bits still waiting, and full bytes leave from the bottom. With
    // 5-bit codes, 16 then 5 gives 16 + (5 << 5) = 176: byte 0xB0 goes out and two zero bits wait.
    auto emit = [&](int code, int width) {
        bits |= std::uint32_t(code) << count;
        count += width;
        while (count >= 8) {
            packed.push_back(std::uint8_t(bits));
            bits >>= 8;
            count -= 8;
        }
    };
    // For a minimum size of 4 the clear code is 16, the end code 17, the first free entry 18, and
    // codes start 5 bits wide. Every index must be below the clear code, and indices must not be
    // empty. The table is not cleared again, which is enough for 256 pixels: they add at most 255
    // entries, far below the GIF limit of 4096.
    const int clear = 1 << minSize;
    int width = minSize + 1, next = clear + 2;
    std::map<std::pair<int, int>, int> table;
    emit(clear, width);
    int prefix = indices[0];
    for (std::size_t i = 1; i < indices.size(); ++i) {
        auto key = std::make_pair(prefix, int(indices[i]));
        // A known sequence is extended without output, so the code sent later stands for the
        // longest match.
        if (auto found = table.find(key); found != table.end()) {
            prefix = found->second;
            continue;
        }
        emit(prefix, width);
        table[key] = next++;
        // The decoder adds each entry one code later than this loop. When entry 32 is made here,
        // next is 33 and the width becomes 6; the decoder has just filled entry 31 and widens at
        // the same code. Widening at 32 would put the two out of step.
        if (next > (1 << width))
            ++width;
        prefix = indices[i];
    }
    emit(prefix, width);
    emit(clear + 1, width);
    if (count > 0)
        packed.push_back(std::uint8_t(bits));
    Bytes out = {std::uint8_t(minSize)};
    // A sub-block's length is a single byte, hence at most 255 data bytes in each. The zero length
    // after the loop ends the chain.
    for (std::size_t at = 0; at < packed.size(); at += 255) {
        std::size_t n = std::min<std::size_t>(255, packed.size() - at);
        out.push_back(std::uint8_t(n));
        out.insert(out.end(), packed.begin() + long(at), packed.begin() + long(at + n));
    }
    out.push_back(0);
    return out;
}

// A GIF whose colour i has red 16 x i (green 1, blue 2); rows given top
// down, written in the interlaced order when asked.
Bytes MakeGif(int width, int height, const Bytes& indices, bool interlaced, int transparent = -1, int codeSize = 4)
{
    Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
    PutLe16(b, unsigned(width));
    PutLe16(b, unsigned(height));
    b.insert(b.end(), {0x83, 0, 0}); // global table of 16 entries
    for (int i = 0; i < 16; ++i)
        b.insert(b.end(), {std::uint8_t(16 * i), 1, 2});
    b.insert(b.end(), {0x21, 0xFE, 3, 'h', 'i', '!', 0}); // a comment
    // Flag 1 marks the transparent index as valid. This block has to come before the image it
    // applies to.
    if (transparent >= 0)
        b.insert(b.end(), {0x21, 0xF9, 4, 1, 0, 0, std::uint8_t(transparent), 0});
    b.push_back(0x2C);
    PutLe16(b, 0);
    PutLe16(b, 0);
    PutLe16(b, unsigned(width));
    PutLe16(b, unsigned(height));
    b.push_back(interlaced ? 0x40 : 0);
    Bytes order;
    if (interlaced) {
        // Pass by pass, a 16-row image is stored as rows 0 and 8, then 4 and 12, then 2, 6, 10 and
        // 14, then the odd rows.
        const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = start[pass]; y < height; y += step[pass])
                order.insert(order.end(), indices.begin() + y * width, indices.begin() + (y + 1) * width);
    } else {
        order = indices;
    }
    Bytes data = EncodeLzw(order, codeSize);
    b.insert(b.end(), data.begin(), data.end());
    b.push_back(0x3B);
    return b;
}

// 16 x 16 pixels: long runs (codes that name the entry being made) and a
// changing pattern.
Bytes GifIndices()
{
    Bytes indices(256);
    // The first 100 pixels are colour 5. Pixel 100 is 700 / 3 = 233, and 233 % 16 = 9, the index
    // the alpha test makes transparent.
    for (int i = 0; i < 256; ++i)
        indices[std::size_t(i)] = std::uint8_t(i < 100 ? 5 : (i * 7 / 3) % 16);
    return indices;
}

const std::vector<std::uint32_t> kBlocks = {0xFF2040, 0x40FF20, 0x2040FF, 0xC0C0C0};

// Allows 6 steps per channel, as JPEG is lossy. Alpha is not compared.
void ExpectClose(std::uint32_t got, std::uint32_t want)
{
    for (int shift = 0; shift < 24; shift += 8) {
        int a = int((got >> shift) & 0xFF), b = int((want >> shift) & 0xFF);
        EXPECT_NEAR(a, b, 6) << std::hex << got << " vs " << want;
    }
}

TEST(JpegDecoder, ColourImageWithAndWithoutGifAlpha)
{
    WriteBytes("photo.jpg", EncodeJpeg(16, 16, 3, kBlocks));
    // A photo.gif left by an earlier run would supply alpha and spoil the opaque case.
    std::remove("photo.gif");
    DecodedImage opaque = DecodeImageFile("photo.jpg");
    ASSERT_TRUE(opaque.IsValid());
    EXPECT_EQ(opaque.width, 16);
    EXPECT_EQ(opaque.bitsPerPixel, 3);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            std::uint32_t p = opaque.pixels[std::size_t(y * 16 + x)];
            EXPECT_EQ(p >> 24, 0xFFu);
            ExpectClose(p, kBlocks[std::size_t(y / 8 * 2 + x / 8)]);
        }

    const Bytes indices = GifIndices();
    for (bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced ? "interlaced" : "progressive");
        WriteBytes("photo.gif", MakeGif(16, 16, indices, interlaced, 9));
        DecodedImage image = DecodeImageFile("photo.jpg");
        ASSERT_TRUE(image.IsValid());
        for (std::size_t i = 0; i < 256; ++i) {
            // A transparent pixel loses its colour as well and becomes 0. The others keep the JPEG
            // colour and take 16 x index as alpha, so index 5 gives 80.
            if (indices[i] == 9) {
                EXPECT_EQ(image.pixels[i], 0u) << i;
            } else {
                EXPECT_EQ(image.pixels[i] >> 24, 16u * indices[i]) << i;
                EXPECT_EQ(image.pixels[i] & 0xFFFFFF, opaque.pixels[i] & 0xFFFFFF) << i;
            }
        }
        // The size is read without the alpha file.
        EXPECT_EQ(DecodeImageFile("photo.jpg", false).pixels[0] >> 24, 0xFFu);
    }

    // A GIF of 16 x 8 does not fit the 16 x 16 photo, so its alpha is ignored: the first pixel
    // stays at 0xFF and does not become 16 x 3 = 48.
    WriteBytes("photo.gif", MakeGif(16, 8, Bytes(128, 3), false));
    DecodedImage mismatched = DecodeImageFile("photo.jpg");
    ASSERT_TRUE(mismatched.IsValid());
    EXPECT_EQ(mismatched.pixels[0] >> 24, 0xFFu);
}

TEST(JpegDecoder, GreyDamagedAndOversizedGiveNoImage)
{
    const Bytes good = EncodeJpeg(16, 16, 3, kBlocks);
    Bytes garbage = good;
    // The first two bytes, the start marker, stay intact so that the damage is met further into
    // the file.
    for (std::size_t i = 2; i < garbage.size(); ++i)
        garbage[i] = std::uint8_t(i * 37);
    Bytes huge = good;
    // FF C0 starts the baseline frame header. After the marker come two length bytes and one
    // precision byte, then height and width at offsets 5 to 8, so both become 0xF0F0 = 61680.
    for (std::size_t i = 2; i + 8 < huge.size(); ++i)
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            huge[i + 5] = huge[i + 6] = huge[i + 7] = huge[i + 8] = 0xF0;
            break;
        }
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"grey", EncodeJpeg(16, 16, 1, kBlocks)},
        {"cut in half", Bytes(good.begin(), good.begin() + long(good.size() / 2))},
        {"garbage after the start marker", garbage},
        {"empty", {}},
        {"oversized", huge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(DecodeBytes("bad.jpg", c.file, DecodeJpeg).IsValid());
    }
}

TEST(GifDecoder, DamagedFramesStayInsideTheTarget)
{
    const Bytes good = MakeGif(16, 16, GifIndices(), false);
    Bytes notGif = good;
    notGif[3] = '9';
    Bytes zeroFrame = good;
    Bytes bigFrame = good;
    // Index 69, just past the 0x2C. From here the frame's left and top take four bytes, width is
    // at +4, height at +6, flags at +8 and the LZW code size at +9. It holds only without a
    // transparency block, which would move the descriptor.
    const std::size_t descriptor = 13 + 48 + 7 + 1; // header, table, comment, 0x2C
    zeroFrame[descriptor + 4] = 0;
    zeroFrame[descriptor + 5] = 0;
    bigFrame[descriptor + 5] = 0x10; // 4112 wide
    Bytes noImage = Bytes(good.begin(), good.begin() + long(descriptor - 1));
    noImage.push_back(0x3B);
    // Codes 12 bits wide from the start: code 256 would be colour 256 of a
    // table of 256.
    Bytes wideCodes = Bytes(good.begin(), good.begin() + long(descriptor + 9));
    wideCodes.insert(wideCodes.end(), {11, 2, 0x00, 0x01, 0, 0x3B});
    Bytes codeSize9 = wideCodes;
    // The same data read as 10-bit codes still begins with 256.
    codeSize9[descriptor + 9] = 9;
    const struct {
        const char* name;
        Bytes file;
        bool decoded;
        int firstUntouched; // pixels from here on keep their value
    } cases[] = {
        {"good", good, true, 256},
        {"frame cut short", Bytes(good.begin(), good.begin() + long(descriptor + 20)), true, 200},
        {"not a gif", notGif, false, 0},
        {"zero-width frame", zeroFrame, false, 0},
        {"frame wider than the screen", bigFrame, false, 0},
        {"trailer before any image", noImage, false, 0},
        {"file ends in the header", Bytes(good.begin(), good.begin() + 20), false, 0},
        {"code size 11", wideCodes, false, 0},
        {"code size 9", codeSize9, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An opaque fill with a known colour shows which pixels were written and that only their
        // alpha changed.
        std::vector<std::uint32_t> target(256, 0xFF123456);
        WriteBytes("alpha.gif", c.file);
        FileHandle file = FileOpen("alpha.gif", "rb");
        ASSERT_NE(file, nullptr);
        std::uint32_t* result = DecodeGif(file, 16, 16, target.data(), 0);
        FileClose(file);
        EXPECT_EQ(result != nullptr, c.decoded);
        if (c.decoded) {
            EXPECT_EQ(target[0], 0x50123456u); // red of colour 5 as alpha
        }
        // A rejected file must leave all 256 pixels alone. The short frame keeps nine data bytes:
        // 72 bits hold the clear code and 13 codes of 5 bits, for runs of 1 to 13 pixels, 91 in
        // all, so pixel 200 lies well beyond them.
        for (int i = c.firstUntouched; i < 256; ++i)
            ASSERT_EQ(target[std::size_t(i)], 0xFF123456u) << i;
    }
}

TEST(GifDecoder, ColoursPastTheFilesTableAreBlack)
{
    // 8-bit codes over a table of 16 colours: colour 200 has no entry.
    Bytes indices(256, 200);
    // One index inside the table shows that real entries still work beside the missing ones: 3 x
    // 16 = 0x30.
    indices[1] = 3;
    std::vector<std::uint32_t> target(256, 0xFF123456);
    WriteBytes("past.gif", MakeGif(16, 16, indices, false, -1, 8));
    FileHandle file = FileOpen("past.gif", "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(DecodeGif(file, 16, 16, target.data(), 0), target.data());
    FileClose(file);
    // A missing entry counts as red 0, so just the alpha goes to zero and the colour bits stay.
    EXPECT_EQ(target[0], 0x00123456u);
    EXPECT_EQ(target[1], 0x30123456u);
    EXPECT_EQ(target[255], 0x00123456u);
}

} // namespace
