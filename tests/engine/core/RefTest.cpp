/*
 * Checks references that learn of their target's death. A target keeps a chain of the references
 * to it; its destructor empties them, and a reference leaves the chain when it is dropped or
 * assigned elsewhere.
 */
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

struct Node : ref_object {};

TEST(RefTest, DyingTargetEmptiesEveryReference)
{
    auto node = std::make_unique<Node>();
    ref<Node> a(node.get());
    ref<Node> b(a); // a copy is its own member of the chain
    // Held on the heap so that it can be dropped while the target and the other two references
    // live on.
    auto c = std::make_unique<ref<Node>>(node.get());
    c.reset(); // dropping one reference leaves the others linked
    EXPECT_TRUE(a.IsValid());
    EXPECT_TRUE(b.Equals(node.get()));
    node.reset();
    EXPECT_FALSE(a.IsValid());
    EXPECT_EQ(b.Get(), nullptr);
}

TEST(RefTest, AssignMovesTheReferenceBetweenChains)
{
    auto first = std::make_unique<Node>();
    Node second;
    ref<Node> r(first.get());
    // Assign has to unlink from the old target first; otherwise the death of first would empty r,
    // which now points to second.
    r.Assign(&second);
    first.reset(); // r is no longer in the first chain
    EXPECT_EQ(r.Get(), &second);
    r.Assign(nullptr);
    EXPECT_FALSE(r.IsValid());
}

TEST(RefTest, CopiedTargetStartsWithoutReferences)
{
    Node original;
    ref<Node> r(&original);
    {
        // The copy dies at the end of this block. Had it taken over the chain of the original, its
        // destructor would have emptied r.
        Node copy(original);
    }
    EXPECT_EQ(r.Get(), &original);
}

TEST(RefTest, GetCheckedOnAnEmptyReferenceLogs)
{
    std::string path = std::string(QH_BINARY_DIR) + "/tests/ref_log.txt";
    std::remove(path.c_str());
    std::string old = GetLogPath();
    SetLogPath(path);
    ref<Node> empty;
    EXPECT_EQ(empty.GetChecked(), nullptr);
    SetLogPath(old);
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "Null ptr from ref");
}

} // namespace
