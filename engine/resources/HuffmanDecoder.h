#pragma once
// Table-driven decoding of the archive's Huffman code. Bits are taken from
// each byte least significant first; a 0 bit leads left, a 1 bit right. A
// code cut off by the end of the bits yields nothing.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace file {

// One node of the code tree; children are indices into the tree's node
// list, -1 when absent.
struct HuffmanNode {
    std::uint8_t symbol = 0;
    int left = -1;  // taken for a 0 bit
    int right = -1; // taken for a 1 bit
    bool IsLeaf() const { return left < 0 && right < 0; }
};

// Bytes whose growth leaves new elements unset: a decoder reserves room
// for the longest possible result and writes only what it decodes, so the
// untouched rest costs no work and no resident memory.
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <class U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept
    {
    }
    template <class U>
    void construct(U* at) noexcept
    {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args>
    void construct(U* at, Args&&... args)
    {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};
using DecodedBytes = std::vector<std::uint8_t, UninitialisedAllocator<std::uint8_t>>;

class HuffmanDecoder {
public:
    // Bits looked up at once.
    static constexpr int kLookupBits = 13;

    // Builds the lookup table for the tree in `nodes` (node 0 is the root,
    // every inner node has both children, the tree has at least two
    // leaves). The decoder keeps a pointer to the nodes for codes longer
    // than one lookup; the nodes must outlive it and stay unchanged.
    void Build(const std::vector<HuffmanNode>& nodes);
    bool IsBuilt() const { return !m_table.empty(); }

    // Replaces `out` with the symbols of the first `bits` bits of `bytes`;
    // false when the bits run past the given bytes.
    bool Decode(const std::uint8_t* bytes, std::size_t byteCount, std::uint64_t bits,
                DecodedBytes& out) const;

    // The room DecodeInto needs for `bits` bits of code: the longest result
    // and a little the decoder may write past it.
    std::size_t Room(std::uint64_t bits) const;
    // Decodes into `out`, which has Room(bits) bytes; answers the number of
    // symbols, or -1 when the bits run past the given bytes.
    long DecodeInto(const std::uint8_t* bytes, std::size_t byteCount, std::uint64_t bits,
                    std::uint8_t* out) const;

private:
    // One table entry: bits 0-5 the bits its whole symbols take (so that
    // the entry itself is a shift count), bits 6-7 their number (0 when
    // the code is longer than the lookup), bits 8-31 up to three symbols,
    // the first in bits 8-15; with no whole symbol, bits 8-31 are the node
    // reached after the lookup.
    std::vector<std::uint32_t> m_table;
    const HuffmanNode* m_nodes = nullptr;
    int m_shortest = 1; // the length of the shortest code
};

} // namespace file
