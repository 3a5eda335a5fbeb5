/*
 * Reads a whole TGA file into memory and turns it into 32-bit 0xAARRGGBB pixels. DecodeTga checks
 * the header, allocates the image and chooses the raw or the run-length path; both fetch pixels
 * through one PixelReader, which hides the stored depth. The reader does no bounds checks, so each
 * path compares the remaining bytes with its needs before it reads. A failed step gives an empty
 * image.
 */
#include "engine/render/TgaDecoder.h"

#include <utility>
#include <vector>

namespace {

constexpr std::size_t kHeaderSize = 18;
constexpr std::size_t kColorMapSize = 256 * 3;
constexpr long kMaxFileSize = 512L * 1024 * 1024;

bool ReadWholeFile(FileHandle file, std::vector<std::uint8_t>& bytes)
{
    if (FileSeek(file, 0, 2) != 0)
        return false;
    long size = FileTell(file);
    // The lower limit lets DecodeTga index the 18 header bytes without further checks; the upper
    // one bounds the allocation below.
    if (FileSeek(file, 0, 0) != 0 || size < long(kHeaderSize) || size > kMaxFileSize)
        return false;
    bytes.resize(std::size_t(size));
    return FileRead(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// One stored pixel of `bytesPerPixel` bytes as 0xAARRGGBB.
class PixelReader {
public:
    PixelReader(const std::vector<std::uint8_t>& bytes, int depth, bool alphaBit)
        : m_bytes(bytes), m_depth(depth), m_alphaBit(alphaBit)
    {
        // Points into the caller's buffer, which must not be resized while the reader lives.
        // DecodeTga has already made sure that all 256 map entries are there.
        if (depth == 8)
            m_map = bytes.data() + kHeaderSize;
    }

    std::size_t Size() const { return std::size_t(m_depth / 8); }

    std::uint32_t Read(std::size_t at) const
    {
        const std::uint8_t* p = m_bytes.data() + at;
        switch (m_depth) {
        case 8: {
            const std::uint8_t* e = m_map + 3 * p[0];
            return 0xFF000000u | std::uint32_t(e[0]) << 16 | std::uint32_t(e[1]) << 8 | e[2];
        }
        case 16: {
            std::uint32_t v = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
            std::uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
            std::uint32_t a = (!m_alphaBit || (v & 0x8000)) ? 255 : 0;
            // Repeats the top bits at the bottom so that 5 bits span the full range: 31 becomes
            // 248 + 7 = 255, and 16 becomes 128 + 4 = 132.
            return a << 24 | ((r << 3) | (r >> 2)) << 16 | ((g << 3) | (g >> 2)) << 8 | ((b << 3) | (b >> 2));
        }
        case 24:
            return 0xFF000000u | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
        default:
            return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                   std::uint32_t(p[3]) << 24;
        }
    }

private:
    const std::vector<std::uint8_t>& m_bytes;
    int m_depth;
    bool m_alphaBit;
    const std::uint8_t* m_map = nullptr;
};

void FlipRows(DecodedImage& image)
{
    const std::size_t w = std::size_t(image.width);
    // An odd height leaves the middle row in place: of 5 rows, 0 and 4 trade places, then 1 and 3.
    for (int i = 0; i < image.height / 2; ++i) {
        std::uint32_t* a = image.pixels.get() + std::size_t(i) * w;
        std::uint32_t* b = image.pixels.get() + std::size_t(image.height - 1 - i) * w;
        for (std::size_t x = 0; x < w; ++x)
            std::swap(a[x], b[x]);
    }
}

// Stored rows in order; the first stored row goes to the bottom when
// `bottomUp` is set.
bool DecodeRaw(const std::vector<std::uint8_t>& bytes, std::size_t start, const PixelReader& reader,
               bool bottomUp, DecodedImage& image)
{
    const std::size_t w = std::size_t(image.width), h = std::size_t(image.height);
    // Division avoids an overflowing product and rounds down to whole rows: 119 bytes at 24 bits
    // and width 10 give 39 pixels, so 3 rows, too few for a height of 4. The width must not be
    // zero.
    if (bytes.size() < start || (bytes.size() - start) / reader.Size() / w < h)
        return false;
    std::size_t at = start;
    for (std::size_t y = 0; y < h; ++y) {
        std::uint32_t* row = image.pixels.get() + (bottomUp ? h - 1 - y : y) * w;
        for (std::size_t x = 0; x < w; ++x, at += reader.Size())
            row[x] = reader.Read(at);
    }
    return true;
}

// Packets across row ends until every pixel is made; a packet that reaches
// past the image is cut, one that reaches past the file fails.
bool DecodeRle(const std::vector<std::uint8_t>& bytes, std::size_t start, const PixelReader& reader,
               DecodedImage& image)
{
    const std::size_t total = std::size_t(image.width) * std::size_t(image.height);
    const std::size_t size = reader.Size();
    std::size_t at = start, done = 0;
    while (done < total) {
        if (at >= bytes.size())
            return false;
        std::uint8_t h = bytes[at++];
        // The top bit marks a run, and the low seven bits hold the count less one: 130 repeats one
        // pixel 3 times, 2 announces 3 separate pixels.
        std::size_t count = h >= 128 ? std::size_t(h) - 127 : std::size_t(h) + 1;
        // Keeps the writes inside the image. Because the cut comes before the size check, a packet
        // of separate pixels needs only the bytes it still delivers.
        if (count > total - done)
            count = total - done;
        if (h >= 128) {
            if (bytes.size() - at < size)
                return false;
            std::uint32_t value = reader.Read(at);
            at += size;
            for (std::size_t i = 0; i < count; ++i)
                image.pixels[done++] = value;
        } else {
            if ((bytes.size() - at) / size < count)
                return false;
            for (std::size_t i = 0; i < count; ++i, at += size)
                image.pixels[done++] = reader.Read(at);
        }
    }
    return true;
}

} // namespace

DecodedImage DecodeTga(FileHandle file)
{
    std::vector<std::uint8_t> bytes;
    if (!file || !ReadWholeFile(file, bytes))
        return {};
    const int type = bytes[2];
    const int width = bytes[12] | bytes[13] << 8;
    const int height = bytes[14] | bytes[15] << 8;
    const int depth = bytes[16];
    const bool topDown = (bytes[17] & 0x20) != 0;
    if (depth != 8 && depth != 16 && depth != 24 && depth != 32)
        return {};
    if (depth == 8 && bytes.size() < kHeaderSize + kColorMapSize)
        return {};

    DecodedImage image = MakeDecodedImage(width, height, depth);
    if (!image.IsValid())
        return {};
    const bool rle = type == 10 || (depth == 8 && type != 1);
    const std::size_t start = depth == 8 ? kHeaderSize + kColorMapSize : kHeaderSize;
    PixelReader reader(bytes, depth, (bytes[17] & 0x0F) == 1);

    bool ok;
    if (rle) {
        ok = DecodeRle(bytes, start, reader, image);
        // Packets can cross row ends, so rows are reordered after decoding. 8-bit run-length
        // images are flipped whatever the header bit says, raw 8-bit ones never.
        if (ok && (depth == 8 || !topDown))
            FlipRows(image);
    } else {
        ok = DecodeRaw(bytes, start, reader, depth != 8 && !topDown, image);
    }
    if (!ok)
        return {};
    return image;
}
