// The archive through the file functions: archives made by qhpack from a
// tree, read back standalone and appended to an executable; damaged archives.

#include "engine/resources/File.h"
#include "engine/resources/Storage.h"
#include "platform/System.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The tests run the built packer as a separate program, so that tool must exist before they start.
const std::string kPack = QH_BINARY_DIR "/tools/qhpack/qhpack";

// CTest runs the cases as parallel processes in one folder.
std::string Unique(const char* name) { return std::string(name) + "_" + std::to_string(getpid()); }

// A file that can't be opened reads as an empty string, the same as an empty file.
std::string ReadDisk(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A bare name such as Top.txt has an empty parent path; the error that creating it may give is
// ignored, and the file is still written.
void WriteDisk(const fs::path& path, const std::string& data)
{
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
    std::ofstream(path, std::ios::binary) << data;
}

// The tree packed by every test: archive name -> contents.
std::map<std::string, std::string> MakeTree(const fs::path& root)
{
    // The keys are lower case while the disk names are not: Data/Levels and data/levels are two
    // folders on a case-sensitive disk, but their files must end up in one archive folder.
    std::map<std::string, std::string> files;
    std::string big;
    for (int i = 0; big.size() < 5 * 1024 * 1024; ++i)
        big += "line " + std::to_string(i * 7919 % 100003) + " of the big text file\n";
    // Noise from a fixed seed is the same on each run, yet has no byte frequencies a packer could
    // gain from. The unsigned arithmetic wraps by design, and bits 16 to 23 are kept.
    std::string noise;
    unsigned x = 12345;
    for (int i = 0; i < 4096; ++i) {
        x = x * 1103515245 + 12345;
        noise += char(x >> 16);
    }
    const std::pair<const char*, std::string> disk[] = {
        {"Data/Levels/Scores.XML", "<Scores><Score name=\"a\"/></Scores>"},
        {"data/levels/deep/er/one.txt", "one"},
        {"data/empty.bin", ""},
        {"data/big.txt", big},
        {"data/noise.bin", noise},
        {"top.txt", "top level"},
    };
    // A folder left by an earlier run with the same process number would add its files to the
    // archive.
    fs::remove_all(root);
    for (const auto& [name, data] : disk) {
        WriteDisk(root / name, data);
        std::string lower = name;
        for (char& c : lower)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        files[lower] = data;
    }
    return files;
}

// A missing entry gives the text <missing>, which keeps it apart from an empty entry. The loop
// stops at the first read of nothing, and by then the end must be reported without an error.
std::string ReadThroughFiles(const char* path)
{
    FileHandle f = FileOpen(path, "rb");
    if (!f)
        return "<missing>";
    std::string out;
    char piece[1000];
    // The pieces are smaller than most of the data, so an entry of 4096 bytes takes five reads,
    // the last one of 96 bytes.
    while (std::size_t got = FileRead(piece, 1, sizeof piece, f))
        out.append(piece, got);
    EXPECT_NE(FileEof(f), 0);
    EXPECT_EQ(FileError(f), 0);
    FileClose(f);
    return out;
}

class ArchiveTest : public ::testing::TestWithParam<bool> {
protected:
    // Both archives are packed once for all cases of the process, and s_files keeps the contents
    // after the tree is deleted. The second archive is appended to this test program itself.
    static void SetUpTestSuite()
    {
        const std::string tree = Unique("tree");
        s_files = MakeTree(tree);
        ASSERT_EQ(std::system((kPack + " " + Unique("pack") + " " + tree + " 2>/dev/null").c_str()), 0);
        ASSERT_EQ(std::system((kPack + " -a " + platform::ExecutablePath() + " " + Unique("appended") + " " + tree +
                               " 2>/dev/null").c_str()),
                  0);
        fs::remove_all(tree);
    }

    static void TearDownTestSuite()
    {
        fs::remove(Unique("pack"));
        fs::remove(Unique("appended"));
    }

    // The parameter chooses the archive: false opens the standalone file, true the one behind the
    // executable. TearDown closes it, so each case starts from a fresh open.
    void SetUp() override
    {
        bool appended = GetParam();
        ASSERT_TRUE(appended ? OpenArchiveAppended(Unique("appended").c_str()) : OpenArchive(Unique("pack").c_str()));
    }
    void TearDown() override { CloseArchive(); }

    // Keyed by lower-case name with forward slashes; cases must look names up in that form, as
    // operator[] would quietly add an empty entry for another spelling.
    static std::map<std::string, std::string> s_files;
};

std::map<std::string, std::string> ArchiveTest::s_files;

TEST_P(ArchiveTest, EveryEntryReadsBackByteIdentical)
{
    for (const auto& [name, data] : s_files)
        EXPECT_EQ(ReadThroughFiles(name.c_str()), data) << name;
}

TEST_P(ArchiveTest, NamesFoundWhateverCaseAndSeparators)
{
    EXPECT_EQ(ReadThroughFiles("DATA\\Levels\\SCORES.xml"), s_files["data/levels/scores.xml"]);
    // The path leaves out the levels folder, so a search that matched only the last parts of a
    // name would wrongly find the file.
    EXPECT_EQ(FileOpen("data/deep/er/one.txt", "rb"), nullptr); // second level missing
    EXPECT_EQ(FileOpen("data/levels/none.txt", "rb"), nullptr);
}

// Seek origins are 1 for the current position and 2 for the end. One entry is packed and the other
// stored, and both must behave alike.
TEST_P(ArchiveTest, SeekTellEofOnPackedAndStoredEntries)
{
    for (const char* name : {"data/big.txt", "data/noise.bin"}) {
        const std::string& data = s_files[name];
        FileHandle f = FileOpen(name, "rb");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(FileSeek(f, 0, 2), 0);
        EXPECT_EQ(FileTell(f), long(data.size()));
        // The end is reported as soon as the position reaches it, before a read has failed, which
        // differs from the C library's feof.
        EXPECT_EQ(FileEof(f), 1);
        char c = 0;
        EXPECT_EQ(FileRead(&c, 1, 1, f), 0u);
        EXPECT_EQ(FileSeek(f, -10, 1), 0);
        EXPECT_EQ(FileEof(f), 0);
        // From size - 10 this would lead to position -10. The seek is refused and the position
        // stays where it was, as the next check shows.
        EXPECT_EQ(FileSeek(f, -long(data.size()), 1), -1) << "negative position";
        EXPECT_EQ(FileTell(f), long(data.size()) - 10);
        char tail[10];
        // Ten bytes remain and elements are four bytes long, so two fit: the result counts
        // elements, not bytes, and 8 bytes are compared.
        EXPECT_EQ(FileRead(tail, 4, 3, f), 2u) << "only whole elements";
        EXPECT_EQ(std::string(tail, 8), data.substr(data.size() - 10, 8));
        FileClose(f);
    }
}

// Each handle has its own position, so reading one entry between two reads of another must not
// move it, even though they lie in the same archive.
TEST_P(ArchiveTest, InterleavedEntriesKeepTheirPositions)
{
    FileHandle a = FileOpen("data/noise.bin", "rb");
    FileHandle b = FileOpen("data/big.txt", "rb");
    FileHandle e = FileOpen("data/empty.bin", "rb");
    ASSERT_TRUE(a && b && e);
    std::string ra, rb;
    char buf[300];
    for (int i = 0; i < 5; ++i) {
        // The read is an argument of append, so it fills the buffer before append copies from it.
        ra.append(buf, FileRead(buf, 1, sizeof buf, a));
        rb.append(buf, FileRead(buf, 1, sizeof buf, b));
    }
    EXPECT_EQ(ra, s_files["data/noise.bin"].substr(0, ra.size()));
    // Five reads of 300 bytes make 1500; a short read from the packed entry would fail here.
    EXPECT_EQ(rb, s_files["data/big.txt"].substr(0, 1500));
    EXPECT_EQ(FileEof(e), 1);
    EXPECT_EQ(FileClose(e), 0) << "an empty entry stays open until closed";
    FileClose(a);
    FileClose(b);
}

TEST_P(ArchiveTest, ThreadsReadEntriesSideBySide)
{
    // Loader threads share the archive: each thread keeps a stored and a
    // packed entry open and reads them in turns while the others do the same.
    const std::string& noise = s_files.at("data/noise.bin");
    const std::string& scores = s_files.at("data/levels/scores.xml");
    // Runs in each thread and reports through the flag passed in; a round that reads something
    // wrong ends the loop.
    auto reader = [&](bool& same) {
        same = true;
        for (int round = 0; round < 30 && same; ++round) {
            FileHandle stored = FileOpen("data/noise.bin", "rb");
            FileHandle packed = FileOpen("DATA/levels/scores.xml", "rb");
            if (!stored || !packed) {
                same = false;
                break;
            }
            std::string a, b;
            // Seven bytes at a time make many switches between the two entries. The scores run out
            // after 5 reads and the noise after 586, so most turns read nothing from the packed
            // entry, which must be harmless.
            char piece[7];
            for (;;) {
                std::size_t gotA = FileRead(piece, 1, sizeof piece, stored);
                a.append(piece, gotA);
                std::size_t gotB = FileRead(piece, 1, sizeof piece, packed);
                b.append(piece, gotB);
                if (gotA == 0 && gotB == 0)
                    break;
            }
            same = a == noise && b == scores;
            FileClose(stored);
            FileClose(packed);
        }
    };
    // Each thread writes its own element, and the array is read only after all threads are joined.
    // A vector of bool would not do, as std::ref needs a real bool.
    bool same[4] = {};
    std::vector<std::thread> threads;
    for (bool& result : same)
        threads.emplace_back(reader, std::ref(result));
    for (std::thread& t : threads)
        t.join();
    for (bool result : same)
        EXPECT_TRUE(result);
}

// The limit counts open handles, not different entries: the same empty file opened 256 times uses
// it up.
TEST_P(ArchiveTest, TwoHundredFiftySixOpenEntriesAtMost)
{
    std::vector<FileHandle> open;
    for (int i = 0; i < 256; ++i)
        open.push_back(FileOpen("data/empty.bin", "rb"));
    for (FileHandle f : open)
        ASSERT_NE(f, nullptr);
    EXPECT_EQ(FileOpen("top.txt", "rb"), nullptr);
    // Closing one handle must free its place at once, or top.txt could not be opened next.
    FileClose(open.back());
    open.pop_back();
    EXPECT_EQ(ReadThroughFiles("top.txt"), "top level");
    for (FileHandle f : open)
        FileClose(f);
}

TEST_P(ArchiveTest, LooseFileShadowsEntry)
{
    // A folder of our own, so that the loose files are seen by this case
    // only; the loose files are looked for when the archive is opened.
    CloseArchive();
    // The name is relative, so the folder can be removed only after changing back to its parent.
    // The archives lie in that parent, hence the leading ../ in their path.
    const std::string dir = Unique("loose");
    fs::create_directories(dir);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    WriteDisk("Top.txt", "loose");
    WriteDisk("DATA/Levels/scores.xml", "loose scores");
    const std::string archive = "../" + Unique(GetParam() ? "appended" : "pack");
    ASSERT_TRUE(GetParam() ? OpenArchiveAppended(archive.c_str()) : OpenArchive(archive.c_str()));
    // The disk file is Top.txt and the request TOP.TXT, so loose files too are matched without
    // regard to case.
    EXPECT_EQ(ReadThroughFiles("TOP.TXT"), "loose");
    EXPECT_EQ(ReadThroughFiles("data\\levels\\Scores.xml"), "loose scores");
    EXPECT_EQ(ReadThroughFiles("data/levels/deep/er/one.txt"), "one") << "no loose file there";
    fs::remove("Top.txt");
    // The loose file was known when the archive was opened and is deleted since; opening must then
    // fall back to the entry instead of failing.
    EXPECT_EQ(ReadThroughFiles("top.txt"), "top level") << "the entry once the loose file is gone";
    ASSERT_EQ(chdir(".."), 0);
    fs::remove_all(dir);
}

// Runs each case twice, first with false for the standalone archive, then with true for the
// appended one.
INSTANTIATE_TEST_SUITE_P(StandaloneAndAppended, ArchiveTest, ::testing::Bool());

// The output is looked up under the lower-case names from MakeTree, so extracting must write
// lower-case paths whatever the packed tree used.
TEST(ArchiveTool, ExtractRestoresTheTree)
{
    const std::string tree = Unique("tree_x"), out = Unique("out_x"), archive = Unique("x");
    auto files = MakeTree(tree);
    ASSERT_EQ(std::system((kPack + " " + archive + " " + tree + " 2>/dev/null").c_str()), 0);
    ASSERT_EQ(std::system((kPack + " -x " + out + " " + archive + " >/dev/null").c_str()), 0);
    for (const auto& [name, data] : files)
        EXPECT_EQ(ReadDisk(fs::path(out) / name), data) << name;
    fs::remove(archive);
    fs::remove_all(tree);
    fs::remove_all(out);
}

// Walks the sample tree and compares each file with the extracted one under its lower-cased
// relative path.
TEST(ArchiveTool, ExtractOfTheSampleArchiveRestoresItsTree)
{
    const fs::path sample = QH_BINARY_DIR "/sample", archive = QH_BINARY_DIR "/qh.dat";
    if (!fs::exists(archive) || !fs::exists(sample))
        GTEST_SKIP() << "the sample data is not built";
    const std::string out = Unique("out_sample");
    ASSERT_EQ(std::system((kPack + " -x " + out + " " + archive.string() + " >/dev/null").c_str()), 0);
    int files = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(sample)) {
        if (!e.is_regular_file())
            continue;
        std::string name = fs::relative(e.path(), sample).generic_string();
        for (char& c : name)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        // Comparing inside EXPECT_TRUE makes a failure print the name rather than the contents of
        // two whole files.
        EXPECT_TRUE(ReadDisk(fs::path(out) / name) == ReadDisk(e.path())) << name;
        ++files;
    }
    // An empty sample tree would otherwise pass without comparing anything.
    EXPECT_GT(files, 0);
    fs::remove_all(out);
}

// The entry as it lies in the archive: bytes, and whether it is packed.
std::pair<std::uint64_t, bool> PackedSize(const std::string& name)
{
    // Searches only the root folder, so name must not contain a path. A packed entry's size is a
    // count of bits and is rounded up to bytes: 17 bits give 3. A stored entry's size is already
    // in bytes. A name not found gives 0 and false.
    for (const file::ArchiveFileEntry& e : GetArchive()->GetRoot().files)
        if (e.name == name)
            return {e.packed ? (std::uint64_t(e.size) + 7) / 8 : e.size, e.packed};
    return {0, false};
}

TEST(ArchiveTool, TreeFitsTheEntriesItPacks)
{
    // Text beside a larger block of noise: the noise is stored and its bytes
    // stay out of the tree, so the text packs as it would alone.
    const std::string tree = Unique("tree_fit"), archive = Unique("fit.dat");
    fs::remove_all(tree);
    std::string text;
    for (int i = 0; text.size() < 20000; ++i)
        text += "<Sprite name=\"item" + std::to_string(i * 7919 % 1009) + "\" x=\"" + std::to_string(i % 90) + "\"/>\n";
    // The noise is ten times as long as the text. Counted into the tree, its nearly even byte
    // frequencies would lengthen the codes of the text's common characters.
    std::string noise;
    unsigned x = 777;
    for (int i = 0; i < 200000; ++i) {
        x = x * 1103515245 + 12345;
        noise += char(x >> 16);
    }
    WriteDisk(fs::path(tree) / "a.xml", text);
    WriteDisk(fs::path(tree) / "b.bin", noise);
    ASSERT_EQ(std::system((kPack + " " + archive + " " + tree + " 2>/dev/null").c_str()), 0);
    ASSERT_TRUE(OpenArchive(archive.c_str()));
    // The text's own byte entropy: the least any tree can pack it to.
    double counts[256] = {}, bits = 0.0;
    for (char c : text)
        ++counts[static_cast<unsigned char>(c)];
    // A byte seen c times in n costs c * log2(n / c) bits in all, so one that fills half the text
    // costs 1 bit each time. Bytes that do not occur are left out, since the logarithm of zero is
    // infinite.
    for (double c : counts)
        if (c > 0)
            bits -= c * std::log2(c / double(text.size()));
    auto [textBytes, textPacked] = PackedSize("a.xml");
    auto [noiseBytes, noisePacked] = PackedSize("b.bin");
    EXPECT_TRUE(textPacked);
    // A tree of whole-bit codes can't reach the entropy exactly; the packed text may exceed it by
    // 2 percent.
    EXPECT_LT(double(textBytes), 1.02 * bits / 8.0) << "text packed to " << textBytes << " of " << text.size();
    EXPECT_FALSE(noisePacked);
    EXPECT_EQ(noiseBytes, noise.size());
    EXPECT_EQ(ReadThroughFiles("a.xml"), text);
    EXPECT_EQ(ReadThroughFiles("b.bin"), noise);
    CloseArchive();
    fs::remove(archive);
    fs::remove_all(tree);
}

TEST(ArchiveTool, ArchiveOfTheEarlierPackerStillReads)
{
    // Written by the packer that built its one tree from every byte given.
    ASSERT_TRUE(OpenArchive(QH_SOURCE_DIR "/tests/engine/resources/data/old_format.dat"));
    // The contents are generated again to match the stored archive byte for byte, so these loops
    // and the seed must stay as they are unless the data file changes with them.
    std::string scores = "<Scores>\n";
    for (int i = 0; i < 20; ++i)
        scores += "<Score name=\"player " + std::to_string(i) + "\" points=\"" + std::to_string(i * 137) + "\"/>\n";
    scores += "</Scores>\n";
    std::string noise;
    unsigned x = 12345;
    for (int i = 0; i < 200; ++i) {
        x = x * 1103515245 + 12345;
        noise += char(x >> 16);
    }
    EXPECT_EQ(ReadThroughFiles("Data/Levels/Scores.XML"), scores);
    EXPECT_EQ(ReadThroughFiles("data/noise.bin"), noise);
    EXPECT_EQ(ReadThroughFiles("data/empty.bin"), "");
    EXPECT_EQ(ReadThroughFiles("top.txt"), "top level");
    CloseArchive();
}

// Archives written by hand: tag, count, tree, reserved, records, data.
struct RawArchive {
    std::string bytes;
    // Writes the low byte first. The cast to unsigned comes before the shift, so -1 gives four
    // bytes of 0xFF.
    void Int(std::int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes += char(std::uint32_t(v) >> (8 * i));
    }
};

// A two-leaf tree {'a' on 0, 'b' on 1} and one entry named "ab" (bits 0,1).
std::string SmallArchive(const std::string& tree, std::int32_t nameBits, std::int32_t offset, std::int32_t size)
{
    // The caller sets only the fields that the damage cases bend: the tree, the length of the name
    // in bits, and the offset and size of the data. The rest is fixed, so the sizes of the parts
    // can be added up by hand.
    RawArchive a;
    a.bytes = file::ArchiveTag();
    a.Int(1);
    a.bytes += tree;
    a.Int(0);
    a.Int(nameBits);
    // Bits are taken from the lowest up: 0x2 gives 0, then 1, which the tree turns into a and b.
    a.bytes += char(0x2);
    a.Int(0);
    a.Int(offset);
    a.Int(size);
    a.bytes += "data";
    return a.bytes;
}

TEST(ArchiveDamage, RefusedWithoutCrash)
{
    // 3 marks a node with two children and 0 a leaf with its byte behind it. The length is passed
    // because the text contains zero bytes, and the literal is split because a hex escape would
    // swallow the a or b that follows it.
    const std::string good = std::string("\x03\x00" "a\x00" "b", 5);
    // Tag, count, tree, reserved field, name length, name byte and three record fields add up to
    // 38, where the four data bytes begin. The file ends at 42, so a size of 5 is one byte too
    // many.
    const int dataAt = 8 + 4 + 5 + 4 + 4 + 1 + 12;
    struct Case {
        const char* what;
        std::string bytes;
        bool opens;
    } cases[] = {
        {"sound", SmallArchive(good, 2, dataAt, 4), true},
        {"truncated", SmallArchive(good, 2, dataAt, 4).substr(0, 20), false},
        {"one-child node", SmallArchive(std::string("\x01\x00" "a", 3), 2, dataAt, 4), false},
        {"single leaf", SmallArchive(std::string("\x00" "a", 2), 2, dataAt, 4), false},
        {"name bits past file", SmallArchive(good, 100000, dataAt, 4), false},
        {"offset past file", SmallArchive(good, 2, 5000, 4), false},
        {"size past file", SmallArchive(good, 2, dataAt, 5), false},
        {"negative count", std::string(file::ArchiveTag()) + std::string("\xff\xff\xff\xff\x03\0a\0b\0\0\0\0", 13), false},
    };
    for (const Case& c : cases) {
        WriteDisk(Unique("raw.dat"), c.bytes);
        EXPECT_EQ(OpenArchive(Unique("raw.dat").c_str()), c.opens) << c.what;
        // A refused archive must leave nothing open, and closing after a refusal has to be
        // harmless, as the loop does it in both cases.
        EXPECT_EQ(GetArchive() != nullptr, c.opens) << c.what;
        if (c.opens) {
            EXPECT_EQ(ReadThroughFiles("ab"), "data");
        }
        CloseArchive();
    }
    fs::remove(Unique("raw.dat"));
}

TEST(ArchiveDamage, TagFoundAfterAFalseStart)
{
    std::string archive = SmallArchive(std::string("\x03\x00" "a\x00" "b", 5), 2, 8 + 4 + 5 + 4 + 4 + 1 + 12, 4);
    // Six bytes precede the archive while its data offset stays 38, so offsets in an appended
    // archive count from the tag and not from the start of the file.
    WriteDisk(Unique("prefixed.exe"), "junkPP" + archive);
    ASSERT_TRUE(OpenArchiveAppended(Unique("prefixed.exe").c_str()));
    EXPECT_EQ(ReadThroughFiles("AB"), "data");
    CloseArchive();
    WriteDisk(Unique("plain.exe"), "no archive in here");
    EXPECT_FALSE(OpenArchiveAppended(Unique("plain.exe").c_str()));
    // A file without a tag is refused and leaves no archive open, not even the one opened before.
    EXPECT_EQ(GetArchive(), nullptr);
    fs::remove(Unique("prefixed.exe"));
    fs::remove(Unique("plain.exe"));
}

} // namespace
