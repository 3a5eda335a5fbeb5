/*
 * Reads a GIF up to its first image and writes one byte per frame pixel into the top eight bits of
 * a buffer the caller already holds. DecodeGif checks the header, picks the colour table and the
 * transparent index, then chains the stages: ByteReader buffers the file, CodeReader cuts codes
 * out of the data sub-blocks, and DecodeLzw expands them into colour indices for PixelWriter. All
 * stages draw on the same ByteReader, so everything must be consumed strictly in file order. The
 * target stays untouched until the last check has passed; from then on bad or missing codes merely
 * stop the decoding.
 */
#include "engine/render/GifDecoder.h"

#include <cstring>
#include <vector>

namespace {

constexpr int kMaxCodes = 4096;
// Colour tables are kept at their largest size; a code names at most 8 bits.
constexpr int kTableEntries = 256;
constexpr int kMaxCodeSize = 8;

// Buffered byte reads over a file handle.
class ByteReader {
public:
    explicit ByteReader(FileHandle file) : m_file(file) {}

    // Both cursors start at 0, so the first call fills the buffer. Refills read ahead, which
    // leaves the file's own position beyond the bytes handed out.
    bool Read(std::uint8_t& byte)
    {
        if (m_at == m_size) {
            m_size = FileRead(m_buffer, 1, sizeof(m_buffer), m_file);
            m_at = 0;
            if (m_size == 0)
                return false;
        }
        byte = m_buffer[m_at++];
        return true;
    }

    bool Read(std::uint8_t* bytes, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            if (!Read(bytes[i]))
                return false;
        return true;
    }

private:
    FileHandle m_file;
    std::uint8_t m_buffer[4096];
    std::size_t m_at = 0;
    std::size_t m_size = 0;
};

// Low byte first: 0x40 0x01 gives 0x0140, which is 320.
int ReadLe16(const std::uint8_t* p) { return p[0] | p[1] << 8; }

// A colour table of 256 entries; entries the file does not give stay black.
bool ReadColorTable(ByteReader& in, int packed, std::uint8_t (&table)[kTableEntries * 3])
{
    std::memset(table, 0, sizeof(table));
    // The low three bits n stand for 2^(n+1) entries of three bytes: 0 reads 6 bytes, 7 reads 768,
    // exactly the size of the table, so no value can overrun it.
    return in.Read(table, std::size_t(3) << ((packed & 7) + 1));
}

// Codes least significant bit first from the frame's data sub-blocks.
class CodeReader {
public:
    explicit CodeReader(ByteReader& in) : m_in(in) {}

    // Collects bytes above the bits left over from the last code, so a code may straddle bytes and
    // sub-blocks. Widths stay at 12 or less, so at most 11 + 8 = 19 bits are held at once.
    bool Read(int width, int& code)
    {
        while (m_bits < width) {
            if (m_left == 0) {
                std::uint8_t size;
                // A sub-block of size 0 closes the image data. The flag keeps later calls from
                // taking the bytes after it for more codes.
                if (m_ended || !m_in.Read(size) || size == 0) {
                    m_ended = true;
                    return false;
                }
                m_left = size;
            }
            std::uint8_t byte;
            if (!m_in.Read(byte)) {
                m_ended = true;
                return false;
            }
            --m_left;
            m_value |= std::uint32_t(byte) << m_bits;
            m_bits += 8;
        }
        // With width 3 and the bits 10110 held, the code is 110 (6) and 10 remains for the next
        // one.
        code = int(m_value & ((1u << width) - 1));
        m_value >>= width;
        m_bits -= width;
        return true;
    }

private:
    ByteReader& m_in;
    std::uint32_t m_value = 0;
    int m_bits = 0;
    int m_left = 0;
    bool m_ended = false;
};

// Where each decoded pixel goes: frame row y at y x frame width.
class PixelWriter {
public:
    PixelWriter(std::uint32_t* target, int width, int height, bool interlaced, const std::uint8_t* table,
                int transparent, int channel)
        : m_target(target), m_width(width), m_total(std::size_t(width) * std::size_t(height)), m_table(table),
          m_transparent(transparent), m_channel(channel)
    {
        // Lists the rows in the order the file stores them. For height 8 that is 0, 4, 2, 6, 1, 3,
        // 5, 7; without interlacing the list stays empty and rows are used as counted.
        if (interlaced) {
            static const int kStart[4] = {0, 4, 2, 1};
            static const int kStep[4] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int y = kStart[pass]; y < height; y += kStep[pass])
                    m_rows.push_back(y);
        }
    }

    bool Full() const { return m_done >= m_total; }

    void Put(int index)
    {
        if (Full())
            return;
        std::size_t row = m_done / std::size_t(m_width), column = m_done % std::size_t(m_width);
        if (!m_rows.empty())
            row = std::size_t(m_rows[row]);
        std::uint32_t& pixel = m_target[row * std::size_t(m_width) + column];
        // The alpha goes first and the colour stays, so an unused channel number leaves alpha 0.
        // The transparent index of -1 matches no pixel.
        pixel &= 0x00FFFFFFu;
        if (index == m_transparent)
            pixel = 0;
        else if (m_channel >= 0 && m_channel <= 2 && index < kTableEntries)
            pixel |= std::uint32_t(m_table[index * 3 + m_channel]) << 24;
        ++m_done;
    }

private:
    std::uint32_t* m_target;
    int m_width;
    std::size_t m_total;
    const std::uint8_t* m_table;
    int m_transparent;
    int m_channel;
    std::vector<int> m_rows;
    std::size_t m_done = 0;
};

// Each table entry is a string kept as a link: prefix is the code of all but its last index,
// suffix is that last index. Codes below clear stand for themselves. A prefix is always a smaller
// code than its entry, so every walk ends.
void DecodeLzw(CodeReader& codes, int minSize, PixelWriter& out)
{
    // Static to keep them off the stack, per thread so that parallel decodes do not mix. Entries
    // left from an earlier image are not read, because codes above next are refused.
    static thread_local std::uint16_t prefix[kMaxCodes];
    static thread_local std::uint8_t suffix[kMaxCodes];
    static thread_local std::uint8_t stack[kMaxCodes];
    // For minSize 8, clear is 256, end is 257, the first free entry is 258 and codes start 9 bits
    // wide.
    const int clear = 1 << minSize, end = clear + 1;
    for (int i = 0; i < clear; ++i) {
        prefix[i] = 0;
        suffix[i] = std::uint8_t(i);
    }
    int width = minSize + 1, next = clear + 2, previous = -1;
    auto firstByte = [&](int code) {
        while (code >= clear)
            code = prefix[code];
        return std::uint8_t(code);
    };
    int code;
    while (!out.Full() && codes.Read(width, code)) {
        if (code > next || code == end)
            return;
        if (code == clear) {
            width = minSize + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        // Right after a clear the table holds no strings, so only a plain index is valid, and
        // there is no previous string to extend yet.
        if (previous < 0) {
            if (code >= clear)
                return;
            out.Put(code);
            previous = code;
            continue;
        }
        int depth = 0;
        int walk = code;
        // The code names the entry this very step will add: the previous string plus its own first
        // index. After code 1, code 258 arriving as next yields 1, 1.
        if (code == next) {
            stack[depth++] = firstByte(previous);
            walk = previous;
        }
        while (walk >= clear) {
            stack[depth++] = suffix[walk];
            walk = prefix[walk];
        }
        stack[depth++] = std::uint8_t(walk);
        const std::uint8_t first = stack[depth - 1];
        // The walk ran from the last index to the first, so the stack is emptied backwards.
        while (depth > 0)
            out.Put(stack[--depth]);
        // With the table full, the code just written out is the last one; a clear code arriving
        // instead would have started the table anew.
        if (next >= kMaxCodes)
            return;
        prefix[next] = std::uint16_t(previous);
        suffix[next] = first;
        ++next;
        // Codes widen as soon as next no longer fits: at 512 from 9 to 10 bits. At 4096 the width
        // stays 12.
        if (next % (1 << width) == 0 && next < kMaxCodes)
            ++width;
        previous = code;
    }
}

} // namespace

std::uint32_t* DecodeGif(FileHandle file, int width, int height, std::uint32_t* target, int channel)
{
    if (!file || !target)
        return nullptr;
    ByteReader in(file);
    std::uint8_t header[13];
    if (!in.Read(header, 13))
        return nullptr;
    if (std::memcmp(header, "GIF87", 5) != 0 && std::memcmp(header, "GIF89", 5) != 0)
        return nullptr;
    // The sizes are read as signed, so a stored value above 32767 turns negative and matches no
    // positive size.
    if (std::int16_t(ReadLe16(header + 6)) != width || std::int16_t(ReadLe16(header + 8)) != height)
        return nullptr;
    std::uint8_t globalTable[kTableEntries * 3] = {};
    if ((header[10] & 0x80) && !ReadColorTable(in, header[10], globalTable))
        return nullptr;

    int transparent = -1;
    std::uint8_t byte;
    // Skips ahead to the first image descriptor (0x2C). The trailer (0x3B) before it means there
    // is no image; other unknown bytes are passed over.
    for (;;) {
        if (!in.Read(byte) || byte == 0x3B)
            return nullptr;
        if (byte == 0x2C)
            break;
        if (byte != 0x21)
            continue;
        std::uint8_t label, size;
        if (!in.Read(label))
            return nullptr;
        // A size byte cannot exceed 255, so any sub-block fits. Each one overwrites the last.
        std::uint8_t block[255];
        std::uint8_t lastSize = 0;
        for (;;) {
            if (!in.Read(size))
                return nullptr;
            if (size == 0)
                break;
            if (!in.Read(block, size))
                return nullptr;
            lastSize = size;
        }
        // The graphic control's last sub-block names the transparent index.
        if (label == 0xF9 && lastSize >= 4 && (block[0] & 1))
            transparent = block[3];
    }

    std::uint8_t descriptor[9];
    if (!in.Read(descriptor, 9))
        return nullptr;
    const int frameWidth = ReadLe16(descriptor + 4), frameHeight = ReadLe16(descriptor + 6);
    const std::uint8_t packed = descriptor[8];
    // PixelWriter divides by the width, so zero must not pass, and the upper limits keep its
    // writes inside width x height pixels.
    if (frameWidth == 0 || frameHeight == 0 || frameWidth > width || frameHeight > height)
        return nullptr;
    std::uint8_t localTable[kTableEntries * 3];
    const std::uint8_t* table = globalTable;
    if (packed & 0x80) {
        if (!ReadColorTable(in, packed, localTable))
            return nullptr;
        table = localTable;
    }
    // Wider first codes would name colours past the table.
    std::uint8_t minSize;
    if (!in.Read(minSize) || minSize < 1 || minSize > kMaxCodeSize)
        return nullptr;

    CodeReader codes(in);
    PixelWriter out(target, frameWidth, frameHeight, (packed & 0x40) != 0, table, transparent, channel);
    DecodeLzw(codes, minSize, out);
    return target;
}
