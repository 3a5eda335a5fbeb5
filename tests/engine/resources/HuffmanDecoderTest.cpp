// The table decoder against a plain walk of the tree, one bit at a time,
// on trees whose codes are shorter and longer than one lookup.

#include "engine/resources/HuffmanDecoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using file::HuffmanNode;

// A tree with the given number of leaves, each leaf one level deeper than
// the one before (codes 0, 10, 110, ...), so the deepest codes run far past
// one lookup; symbols are the leaf indices times 7.
std::vector<HuffmanNode> Ladder(int leaves)
{
    std::vector<HuffmanNode> nodes(1);
    int inner = 0;
    for (int i = 0; i < leaves - 1; ++i) {
        int leaf = int(nodes.size());
        nodes.push_back({std::uint8_t(i * 7), -1, -1});
        int next = int(nodes.size());
        nodes.push_back({std::uint8_t((i + 1) * 7), -1, -1});
        nodes[std::size_t(inner)].left = leaf;
        nodes[std::size_t(inner)].right = next;
        inner = next;
    }
    return nodes;
}

// A full tree of depth 8: every byte value has an 8-bit code.
std::vector<HuffmanNode> Balanced()
{
    std::vector<HuffmanNode> nodes(1);
    std::vector<int> level{0};
    for (int depth = 0; depth < 8; ++depth) {
        std::vector<int> next;
        for (int n : level) {
            nodes[std::size_t(n)].left = int(nodes.size());
            nodes.emplace_back();
            nodes[std::size_t(n)].right = int(nodes.size());
            nodes.emplace_back();
            next.push_back(nodes[std::size_t(n)].left);
            next.push_back(nodes[std::size_t(n)].right);
        }
        level = next;
    }
    for (std::size_t i = 0; i < level.size(); ++i)
        nodes[std::size_t(level[i])].symbol = std::uint8_t(i * 37);
    return nodes;
}

std::vector<std::uint8_t> Walk(const std::vector<HuffmanNode>& nodes, const std::vector<std::uint8_t>& bytes,
                               std::uint64_t bits)
{
    std::vector<std::uint8_t> out;
    int node = 0;
    for (std::uint64_t i = 0; i < bits; ++i) {
        node = (bytes[i / 8] >> (i % 8)) & 1 ? nodes[std::size_t(node)].right : nodes[std::size_t(node)].left;
        if (nodes[std::size_t(node)].IsLeaf()) {
            out.push_back(nodes[std::size_t(node)].symbol);
            node = 0;
        }
    }
    return out;
}

std::vector<std::uint8_t> Noise(std::size_t size, unsigned seed, unsigned density)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::uint8_t& b : bytes) {
        seed = seed * 1103515245 + 12345;
        unsigned r = seed >> 8;
        // Mostly 1 bits for the ladder's long codes when density is high.
        b = std::uint8_t((r & 0xff) | ((r >> 8) % 16 < density ? 0xff : 0));
    }
    return bytes;
}

TEST(HuffmanDecoder, MatchesTheBitWalk)
{
    struct Case {
        const char* what;
        std::vector<HuffmanNode> tree;
        std::size_t bytes;
        unsigned density;
    } cases[] = {
        {"two leaves", Ladder(2), 4000, 0},
        {"codes up to 40 bits", Ladder(40), 4000, 14},
        {"codes up to 255 bits", Ladder(256), 3000, 16},
        {"8-bit codes", Balanced(), 4000, 0},
        {"short input", Ladder(20), 5, 8},
    };
    for (const Case& c : cases) {
        file::HuffmanDecoder decoder;
        decoder.Build(c.tree);
        std::vector<std::uint8_t> bytes = Noise(c.bytes, 99, c.density);
        // Every length near the ends and a few inside, so the code is cut
        // off inside a symbol as well as behind one.
        std::vector<std::uint64_t> lengths;
        for (std::uint64_t n = 0; n < 100 && n <= bytes.size() * 8; ++n) {
            lengths.push_back(n);
            lengths.push_back(bytes.size() * 8 - n);
        }
        for (std::uint64_t n = 1000; n < bytes.size() * 8; n += 997)
            lengths.push_back(n);
        for (std::uint64_t bits : lengths) {
            file::DecodedBytes out;
            ASSERT_TRUE(decoder.Decode(bytes.data(), bytes.size(), bits, out)) << c.what << " " << bits;
            std::vector<std::uint8_t> expected = Walk(c.tree, bytes, bits);
            ASSERT_EQ(std::vector<std::uint8_t>(out.begin(), out.end()), expected) << c.what << " " << bits;
        }
    }
}

TEST(HuffmanDecoder, RefusesBitsPastTheBytes)
{
    file::HuffmanDecoder decoder;
    decoder.Build(Ladder(3));
    std::vector<std::uint8_t> bytes(4, 0xff);
    file::DecodedBytes out{1, 2};
    EXPECT_FALSE(decoder.Decode(bytes.data(), bytes.size(), 33, out));
    EXPECT_TRUE(decoder.Decode(bytes.data(), bytes.size(), 0, out));
    EXPECT_TRUE(out.empty());
}

} // namespace
