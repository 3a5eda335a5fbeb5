#include "engine/resources/HuffmanDecoder.h"

#include <bit>
#include <cstring>

namespace file {

namespace {

constexpr int kLookups = 4;
// What the fast loop may write past the last symbol.
constexpr std::size_t kSlack = 4;
constexpr std::uint32_t kMask = (1u << HuffmanDecoder::kLookupBits) - 1;

// Eight bytes as one little-endian word.
std::uint64_t LoadWord(const std::uint8_t* at)
{
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

// Writes the three symbols of a table entry and one byte more in one
// store; the caller advances by the number that are real.
void StoreSymbols(std::uint8_t* at, std::uint32_t entry)
{
    std::uint32_t symbols = entry >> 8;
    if constexpr (std::endian::native == std::endian::big)
        symbols = __builtin_bswap32(symbols);
    std::memcpy(at, &symbols, sizeof symbols);
}

int Shortest(const HuffmanNode* nodes, int node, int depth)
{
    if (nodes[node].IsLeaf())
        return depth;
    int left = Shortest(nodes, nodes[node].left, depth + 1);
    int right = Shortest(nodes, nodes[node].right, depth + 1);
    return left < right ? left : right;
}

} // namespace

void HuffmanDecoder::Build(const std::vector<HuffmanNode>& nodes)
{
    m_nodes = nodes.data();
    m_shortest = Shortest(m_nodes, 0, 0);
    m_table.assign(std::size_t(1) << kLookupBits, 0);
    for (std::uint32_t pattern = 0; pattern <= kMask; ++pattern) {
        std::uint32_t count = 0, used = 0, symbols = 0;
        int pos = 0;
        int node = 0;
        while (count < 3) {
            node = 0;
            while (!m_nodes[node].IsLeaf() && pos < kLookupBits)
                node = (pattern >> pos++) & 1 ? m_nodes[node].right : m_nodes[node].left;
            if (!m_nodes[node].IsLeaf())
                break;
            symbols |= std::uint32_t(m_nodes[node].symbol) << (8 * count);
            used = std::uint32_t(pos);
            ++count;
        }
        if (count == 0) // the code goes on past the lookup
            m_table[pattern] = std::uint32_t(node) << 8;
        else
            m_table[pattern] = used | count << 6 | symbols << 8;
    }
}

std::size_t HuffmanDecoder::Room(std::uint64_t bits) const
{
    // Every code is at least as long as the shortest.
    return std::size_t(bits / std::uint64_t(m_shortest)) + kSlack;
}

bool HuffmanDecoder::Decode(const std::uint8_t* bytes, std::size_t byteCount, std::uint64_t bits,
                            DecodedBytes& out) const
{
    out.clear();
    if (bits == 0)
        return true;
    if (!IsBuilt() || (bits + 7) / 8 > byteCount)
        return false;
    out.resize(Room(bits));
    long count = DecodeInto(bytes, byteCount, bits, out.data());
    out.resize(count < 0 ? 0 : std::size_t(count));
    return count >= 0;
}

long HuffmanDecoder::DecodeInto(const std::uint8_t* bytes, std::size_t byteCount, std::uint64_t bits,
                                std::uint8_t* out) const
{
    if (bits == 0)
        return 0;
    if (!IsBuilt() || (bits + 7) / 8 > byteCount)
        return -1;

    std::uint8_t* o = out;
    const std::uint32_t* table = m_table.data();
    const HuffmanNode* nodes = m_nodes;
    std::uint64_t pos = 0;

    // Walks on from the node a lookup reached, one bit at a time; false
    // when the code is cut off by the end of the bits.
    auto walk = [&](int node) {
        while (!nodes[node].IsLeaf() && pos < bits) {
            node = (bytes[pos >> 3] >> (pos & 7)) & 1 ? nodes[node].right : nodes[node].left;
            ++pos;
        }
        if (!nodes[node].IsLeaf())
            return false;
        *o++ = nodes[node].symbol;
        return true;
    };

    // Four lookups per refill of a bit buffer while they all look at bits
    // inside the code and the refill's word lies inside the buffer. The
    // refill adds whole bytes below the bits held (the bits above those are
    // the stream's own next bits already), so the next word's load does not
    // wait for the lookups before it.
    constexpr std::uint64_t kSpan = kLookups * kLookupBits;
    static_assert(kSpan <= 56, "a refill holds at least 56 bits");
    const std::uint8_t* in = bytes;
    const std::uint8_t* const end = bytes + byteCount;
    std::uint64_t buffer = 0;
    std::uint32_t held = 0; // bits in the buffer
    while (end - in >= 8) {
        buffer |= LoadWord(in) << held;
        in += (63 - held) >> 3;
        held |= 56;
        pos = std::uint64_t(in - bytes) * 8 - held;
        if (pos + kSpan > bits)
            break;
        std::uint32_t entry = 0;
        int i = 0;
#pragma GCC unroll 4
        for (; i < kLookups; ++i) {
            entry = table[buffer & kMask];
            if (!(entry & 0xc0))
                break;
            StoreSymbols(o, entry);
            o += (entry >> 6) & 3;
            buffer >>= entry & 63;
            held -= entry & 63;
        }
        pos = std::uint64_t(in - bytes) * 8 - held;
        if (i == kLookups)
            continue;
        pos += kLookupBits; // a long code
        if (!walk(int(entry >> 8)))
            return long(o - out);
        // Start the buffer again at the bit after it.
        in = bytes + (pos >> 3);
        if (end - in < 8)
            break;
        buffer = LoadWord(in) >> (pos & 7);
        held = 56 - std::uint32_t(pos & 7);
        in += 7;
    }

    // The last bits: lookups in a word put together from the bytes that
    // are left, while the symbols found end inside the code.
    while (pos < bits) {
        std::uint8_t rest[8] = {};
        const std::size_t at = std::size_t(pos >> 3);
        std::memcpy(rest, bytes + at, byteCount - at < 8 ? byteCount - at : 8);
        const std::uint32_t entry = table[(LoadWord(rest) >> (pos & 7)) & kMask];
        if (!(entry & 0xc0)) {
            if (pos + kLookupBits > bits)
                break;
            pos += kLookupBits;
            if (!walk(int(entry >> 8)))
                return long(o - out);
            continue;
        }
        if (pos + (entry & 63) > bits)
            break;
        StoreSymbols(o, entry);
        o += (entry >> 6) & 3;
        pos += entry & 63;
    }
    // Fewer bits than one lookup's symbols: one at a time.
    int node = 0;
    while (pos < bits) {
        node = (bytes[pos >> 3] >> (pos & 7)) & 1 ? nodes[node].right : nodes[node].left;
        ++pos;
        if (nodes[node].IsLeaf()) {
            *o++ = nodes[node].symbol;
            node = 0;
        }
    }
    return long(o - out);
}

} // namespace file
