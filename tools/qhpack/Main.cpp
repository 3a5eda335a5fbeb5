// qhpack: makes, lists and extracts data archives.
//
//   qhpack OUT DIR           pack the tree DIR into the archive OUT
//   qhpack -a EXE OUT DIR    write a copy of EXE with the archive appended
//   qhpack -l ARCHIVE        list the entries (stored or appended archive):
//                            size, bytes in the archive, packed or stored, name
//   qhpack -x DIR ARCHIVE    extract every entry below DIR
//
// Names are stored in lower case with '/'. One code tree is built from the
// names and the bytes of the entries it packs; an entry is packed when that
// makes it clearly smaller (see ChoosePacked).

#include "engine/resources/Storage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <queue>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;
using Counts = std::array<std::uint64_t, 256>; // of each byte value

struct Input {
    std::string name; // lower case, '/' separated
    Bytes data;
};

bool ReadWhole(const fs::path& path, Bytes& out)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    std::streamoff size = in.tellg();
    if (size < 0)
        return false;
    out.resize(std::size_t(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(out.data()), std::streamsize(size));
    return in.gcount() == std::streamsize(size);
}

bool WriteWhole(const fs::path& path, const Bytes& data)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    return bool(out);
}

void AddCounts(const Bytes& data, Counts& counts)
{
    for (std::uint8_t b : data)
        ++counts[b];
}

// The code tree as the reader expects it, with the code of every symbol.
class CodeTree {
public:
    explicit CodeTree(const Counts& counts)
    {
        using Item = std::pair<std::uint64_t, int>; // weight, node
        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
        for (int s = 0; s < 256; ++s)
            if (counts[s])
                queue.push({counts[s], AddLeaf(s)});
        // A tree needs two leaves to be decodable.
        for (int s = 0; queue.size() < 2; ++s)
            if (!counts[s])
                queue.push({0, AddLeaf(s)});
        while (queue.size() > 1) {
            Item a = queue.top();
            queue.pop();
            Item b = queue.top();
            queue.pop();
            m_nodes.push_back({0, a.second, b.second});
            queue.push({a.first + b.first, int(m_nodes.size()) - 1});
        }
        m_root = queue.top().second;
        AssignCodes(m_root, {});
        for (int s = 0; s < 256; ++s) {
            m_longest = std::max(m_longest, m_codes[s].size());
            m_lengths[s] = int(m_codes[s].size());
            for (std::size_t i = 0; i < m_codes[s].size() && i < 64; ++i)
                m_words[s] |= std::uint64_t(m_codes[s][i]) << i;
        }
    }

    void Serialise(Bytes& out) const { Serialise(m_root, out); }

    // The bits of a code for bytes of these counts; kNoCode when one of
    // the bytes has no leaf in the tree.
    static constexpr std::uint64_t kNoCode = ~std::uint64_t(0);
    std::uint64_t CodedBits(const Counts& counts) const
    {
        std::uint64_t bits = 0;
        for (int s = 0; s < 256; ++s) {
            if (counts[s] && !m_leaf[s])
                return kNoCode;
            bits += counts[s] * m_codes[s].size();
        }
        return bits;
    }
    std::uint64_t CodedBits(const Bytes& data) const
    {
        Counts counts = {};
        AddCounts(data, counts);
        return CodedBits(counts);
    }

    // Appends the code of data, least significant bit first.
    void Encode(const Bytes& data, Bytes& out) const
    {
        if (m_longest > kWordCode) {
            EncodeBitByBit(data, out);
            return;
        }
        // Whole codes into a word, whole bytes out of it.
        std::uint64_t word = 0;
        int used = 0;
        for (std::uint8_t b : data) {
            word |= m_words[b] << used;
            used += m_lengths[b];
            while (used >= 8) {
                out.push_back(std::uint8_t(word));
                word >>= 8;
                used -= 8;
            }
        }
        if (used)
            out.push_back(std::uint8_t(word));
    }

private:
    // Codes up to this length go through the word at once.
    static constexpr std::size_t kWordCode = 56;

    void EncodeBitByBit(const Bytes& data, Bytes& out) const
    {
        std::uint8_t current = 0;
        int used = 0;
        for (std::uint8_t b : data)
            for (bool bit : m_codes[b]) {
                current = std::uint8_t(current | (bit ? 1 << used : 0));
                if (++used == 8) {
                    out.push_back(current);
                    current = 0;
                    used = 0;
                }
            }
        if (used)
            out.push_back(current);
    }

    struct Node {
        int symbol;
        int left, right; // -1 for a leaf
    };

    int AddLeaf(int symbol)
    {
        m_nodes.push_back({symbol, -1, -1});
        return int(m_nodes.size()) - 1;
    }

    void AssignCodes(int node, std::vector<bool> code)
    {
        const Node& n = m_nodes[std::size_t(node)];
        if (n.left < 0) {
            m_codes[n.symbol] = code;
            m_leaf[n.symbol] = true;
            return;
        }
        code.push_back(false);
        AssignCodes(n.left, code);
        code.back() = true;
        AssignCodes(n.right, code);
    }

    void Serialise(int node, Bytes& out) const
    {
        const Node& n = m_nodes[std::size_t(node)];
        if (n.left < 0) {
            out.push_back(0);
            out.push_back(std::uint8_t(n.symbol));
            return;
        }
        out.push_back(3);
        Serialise(n.left, out);
        Serialise(n.right, out);
    }

    std::vector<Node> m_nodes;
    int m_root = 0;
    std::vector<bool> m_codes[256];
    bool m_leaf[256] = {};
    std::uint64_t m_words[256] = {}; // the codes, first bit lowest
    int m_lengths[256] = {};
    std::size_t m_longest = 0;
};

void PutInt32(Bytes& out, std::int64_t value)
{
    std::uint32_t v = std::uint32_t(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

bool CollectInputs(const fs::path& root, std::vector<Input>& inputs)
{
    std::error_code error;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file())
            files.push_back(it->path());
    if (error) {
        std::fprintf(stderr, "qhpack: can't read %s\n", root.c_str());
        return false;
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        Input input;
        input.name = fs::relative(path, root).generic_string();
        for (char& c : input.name)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        if (input.name.size() > file::Storage::kMaxPath) {
            std::fprintf(stderr, "qhpack: name too long: %s\n", input.name.c_str());
            return false;
        }
        for (const Input& other : inputs)
            if (other.name == input.name)
                std::fprintf(stderr, "qhpack: %s twice; the first one is served\n", input.name.c_str());
        if (!ReadWhole(path, input.data)) {
            std::fprintf(stderr, "qhpack: can't read %s\n", path.c_str());
            return false;
        }
        inputs.push_back(std::move(input));
    }
    return true;
}



// The bytes an entry takes packed with a tree of its own: its order-0
// entropy, the least any one tree can give it.
double OwnPackedBytes(const Counts& counts, std::size_t size)
{
    double bits = 0.0;
    const double total = double(size);
    for (std::uint64_t c : counts)
        if (c)
            bits -= double(c) * std::log2(double(c) / total);
    return bits / 8.0;
}

// An entry is packed only when that saves at least this share of it: a
// packed entry is decoded whole when opened, and one that barely shrinks
// would pull the shared tree away from the entries that shrink well.
constexpr double kPackedAtMost = 0.85;

// Which entries to pack and the tree to pack them with. The tree is built
// from the names (always coded) and the bytes of the packed entries; an
// entry is packed when its code under that tree is small enough; the tree
// is built again from the entries so chosen until the choice is stable.
// Entries start packed when a tree of their own would pack them.
struct Choice {
    std::vector<bool> packed;
    std::uint64_t bytes = 0; // the entries' data, packed or stored
};

Choice ChoosePacked(const std::vector<Input>& inputs, std::unique_ptr<CodeTree>& tree)
{
    std::vector<Counts> counts(inputs.size());
    Counts names = {};
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        AddCounts(inputs[i].data, counts[i]);
        for (char c : inputs[i].name)
            ++names[std::uint8_t(c)];
    }
    std::vector<bool> packed(inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i)
        packed[i] = !inputs[i].data.empty() && OwnPackedBytes(counts[i], inputs[i].data.size()) <=
                                                   kPackedAtMost * double(inputs[i].data.size());

    constexpr int kMaxRounds = 32;
    Choice best;
    std::vector<std::vector<bool>> seen;
    for (int round = 0; round < kMaxRounds; ++round) {
        Counts total = names;
        for (std::size_t i = 0; i < inputs.size(); ++i)
            if (packed[i])
                for (int s = 0; s < 256; ++s)
                    total[s] += counts[i][s];
        auto candidate = std::make_unique<CodeTree>(total);
        Choice next;
        next.packed.resize(inputs.size());
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            std::uint64_t size = inputs[i].data.size();
            std::uint64_t coded = candidate->CodedBits(counts[i]);
            bool pack = coded != CodeTree::kNoCode && !inputs[i].data.empty() &&
                        double((coded + 7) / 8) <= kPackedAtMost * double(size);
            next.packed[i] = pack;
            next.bytes += pack ? (coded + 7) / 8 : size;
        }
        // A stable choice is taken. A choice that comes back means a
        // cycle; then the smallest archive of the rounds is taken (each
        // round's tree codes every entry that round packs).
        bool stable = next.packed == packed;
        if (stable || !tree || next.bytes < best.bytes) {
            best = next;
            tree = std::move(candidate);
        }
        if (stable || std::find(seen.begin(), seen.end(), next.packed) != seen.end())
            break;
        seen.push_back(packed);
        packed = next.packed;
    }
    return best;
}

bool BuildArchive(const std::vector<Input>& inputs, Bytes& archive)
{
    std::unique_ptr<CodeTree> chosen;
    const Choice choice = ChoosePacked(inputs, chosen);
    const CodeTree& tree = *chosen;

    struct Record {
        Bytes name;
        std::uint64_t nameBits;
        bool packed;
        std::uint64_t size; // bytes, or bits when packed
        Bytes body;
    };
    std::vector<Record> records;
    std::size_t headerSize = 8 + 4;
    Bytes treeBytes;
    tree.Serialise(treeBytes);
    headerSize += treeBytes.size() + 4;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const Input& input = inputs[i];
        Record r;
        Bytes name(input.name.begin(), input.name.end());
        r.nameBits = tree.CodedBits(name);
        tree.Encode(name, r.name);
        std::uint64_t packedBits = tree.CodedBits(input.data);
        r.packed = choice.packed[i];
        if (r.packed) {
            r.size = packedBits;
            r.body.reserve(std::size_t((packedBits + 7) / 8));
            tree.Encode(input.data, r.body);
        } else {
            r.size = input.data.size();
            r.body = input.data;
        }
        if (r.size > 0x7fffffff) {
            std::fprintf(stderr, "qhpack: %s is too large\n", input.name.c_str());
            return false;
        }
        headerSize += 16 + r.name.size();
        records.push_back(std::move(r));
    }

    archive.clear();
    std::string tag = file::ArchiveTag();
    archive.insert(archive.end(), tag.begin(), tag.end());
    PutInt32(archive, std::int64_t(records.size()));
    archive.insert(archive.end(), treeBytes.begin(), treeBytes.end());
    PutInt32(archive, 0); // reserved
    std::uint64_t offset = headerSize;
    for (const Record& r : records) {
        PutInt32(archive, std::int64_t(r.nameBits));
        archive.insert(archive.end(), r.name.begin(), r.name.end());
        PutInt32(archive, r.packed ? 1 : 0);
        PutInt32(archive, std::int64_t(offset));
        PutInt32(archive, std::int64_t(r.size));
        offset += r.body.size();
    }
    if (offset > 0x7fffffff) {
        std::fprintf(stderr, "qhpack: the archive would pass 2 GB\n");
        return false;
    }
    archive.reserve(std::size_t(offset));
    for (const Record& r : records)
        archive.insert(archive.end(), r.body.begin(), r.body.end());
    return true;
}

int Pack(const char* executable, const char* out, const char* dir)
{
    std::vector<Input> inputs;
    Bytes archive;
    if (!CollectInputs(dir, inputs) || !BuildArchive(inputs, archive))
        return 1;
    Bytes whole;
    if (executable && !ReadWhole(executable, whole)) {
        std::fprintf(stderr, "qhpack: can't read %s\n", executable);
        return 1;
    }
    whole.insert(whole.end(), archive.begin(), archive.end());
    if (!WriteWhole(out, whole)) {
        std::fprintf(stderr, "qhpack: can't write %s\n", out);
        return 1;
    }
    if (executable) {
        std::error_code ignored;
        fs::permissions(out, fs::status(executable).permissions(), ignored);
    }
    std::fprintf(stderr, "qhpack: %zu entries, %zu bytes\n", inputs.size(), archive.size());
    return 0;
}

struct Listed {
    std::string name;
    std::uint64_t bytes; // as it lies in the archive
};

void Walk(const file::ArchiveDirectory& dir, const std::string& prefix, std::vector<Listed>& entries)
{
    for (const file::ArchiveFileEntry& entry : dir.files)
        entries.push_back({prefix + entry.name, entry.packed ? (std::uint64_t(entry.size) + 7) / 8 : entry.size});
    for (const file::ArchiveDirectory& sub : dir.dirs)
        Walk(sub, prefix + sub.name + "/", entries);
}

int ListOrExtract(const char* archivePath, const char* outDir)
{
    // The tag is found at the start of a standalone archive too.
    if (!OpenArchiveAppended(archivePath)) {
        std::fprintf(stderr, "qhpack: no archive in %s\n", archivePath);
        return 1;
    }
    file::Storage& storage = *GetArchive();
    std::vector<Listed> entries;
    Walk(storage.GetRoot(), "", entries);
    int result = 0;
    for (const auto& [name, bytes] : entries) {
        file::ArchiveEntrySlot* slot = storage.OpenEntry(name.c_str());
        if (!slot) {
            std::fprintf(stderr, "qhpack: can't open %s\n", name.c_str());
            result = 1;
            continue;
        }
        if (!outDir) {
            std::printf("%10ld %10llu %s %s\n", slot->size, static_cast<unsigned long long>(bytes),
                        slot->packed ? "packed" : "stored", name.c_str());
        } else {
            Bytes data(std::size_t(slot->size));
            storage.IsOpenEntry(slot);
            bool ok = storage.Read(data.data(), 1, data.size()) == data.size();
            fs::path target = fs::path(outDir) / name;
            std::error_code ignored;
            fs::create_directories(target.parent_path(), ignored);
            if (!ok || !WriteWhole(target, data)) {
                std::fprintf(stderr, "qhpack: can't extract %s\n", name.c_str());
                result = 1;
            }
        }
        storage.CloseEntry(slot);
    }
    CloseArchive();
    return result;
}

int Usage()
{
    std::fprintf(stderr, "usage: qhpack OUT DIR | qhpack -a EXE OUT DIR | qhpack -l ARCHIVE | qhpack -x DIR ARCHIVE\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "-l")
        return ListOrExtract(argv[2], nullptr);
    if (args.size() == 3 && args[0] == "-x")
        return ListOrExtract(argv[3], argv[2]);
    if (args.size() == 4 && args[0] == "-a")
        return Pack(argv[2], argv[3], argv[4]);
    if (args.size() == 2 && args[0][0] != '-')
        return Pack(nullptr, argv[1], argv[2]);
    return Usage();
}
