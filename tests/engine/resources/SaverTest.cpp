/*
 * Pins down the bytes that Saver writes and the way its reads fail, then does the same for
 * SaveTable and LoadTable on top of it. A value is a tag byte followed by its data, low byte
 * first, and strings put a four-byte length before their characters; raw writes have the length
 * but no tag. The tests fill a file, through a Saver or as plain bytes, and open it again for
 * reading once it is closed. The failure cases rest on two rules: an error sticks until the next
 * open, and a failed read still sets its output to a default.
 */
#include "engine/resources/SavedTable.h"
#include "engine/resources/Saver.h"

#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using test_support::Bytes;

// Joins the two parts directly, so it relies on TempDir() ending in a separator.
std::string TempPath(const char* name) { return std::string(::testing::TempDir()) + name; }

using test_support::ReadFileBytes;

void WriteFileBytes(const std::string& path, const Bytes& bytes) { ASSERT_TRUE(test_support::WriteFileBytes(path, bytes)); }

// One write call on a freshly opened Saver, with the complete file it must leave behind, tag
// included.
struct WriteCase {
    const char* name;
    std::function<bool(Saver&)> write;
    Bytes expected;
};

TEST(Saver, EveryTagWritesItsByteString)
{
    // The four bytes of 0x01020304 all differ, so the expected 4, 3, 2, 1 proves the order. -2 is
    // stored as 0xFFFFFFFE and 1.0f as 0x3F800000. A bool takes four bytes after its tag, and a
    // null C string is written just like an empty one.
    const std::vector<WriteCase> cases = {
        {"uint", [](Saver& s) { return s.WriteUInt(0x01020304u); }, {1, 4, 3, 2, 1}},
        {"int 7", [](Saver& s) { return s.WriteInt(7); }, {2, 7, 0, 0, 0}},
        {"int -2", [](Saver& s) { return s.WriteInt(-2); }, {2, 0xFE, 0xFF, 0xFF, 0xFF}},
        {"string", [](Saver& s) { return s.WriteString("Score"); }, {3, 5, 0, 0, 0, 'S', 'c', 'o', 'r', 'e'}},
        {"empty string", [](Saver& s) { return s.WriteString(""); }, {3, 0, 0, 0, 0}},
        {"bool true", [](Saver& s) { return s.WriteBool(true); }, {4, 1, 0, 0, 0}},
        {"bool false", [](Saver& s) { return s.WriteBool(false); }, {4, 0, 0, 0, 0}},
        {"float 1", [](Saver& s) { return s.WriteFloat(1.0f); }, {5, 0, 0, 0x80, 0x3F}},
        {"char", [](Saver& s) { return s.WriteChar('x'); }, {6, 'x'}},
        {"c string", [](Saver& s) { return s.WriteCString("ab"); }, {7, 2, 0, 0, 0, 'a', 'b'}},
        {"null c string", [](Saver& s) { return s.WriteCString(nullptr); }, {7, 0, 0, 0, 0}},
        {"raw", [](Saver& s) { return s.WriteRaw("xyz", 3); }, {3, 0, 0, 0, 'x', 'y', 'z'}},
    };
    const std::string path = TempPath("saver_tags.bin");
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        Saver saver;
        // The cases share one path, so opening must truncate: the empty string's 5 bytes follow
        // the 10 bytes of "Score", and leftovers would break the comparison.
        ASSERT_TRUE(saver.OpenWrite(path));
        EXPECT_TRUE(c.write(saver));
        EXPECT_TRUE(saver.Close());
        EXPECT_FALSE(saver.HasError());
        EXPECT_EQ(ReadFileBytes(path), c.expected);
    }
}

TEST(Saver, ValuesComeBackInOrder)
{
    const std::string path = TempPath("saver_round.bin");
    Saver out;
    ASSERT_TRUE(out.OpenWrite(path));
    // Larger than the biggest int, 2147483647, so the top bit has to survive the trip.
    out.WriteUInt(4000000000u);
    out.WriteInt(-5);
    out.WriteString("Ann");
    out.WriteBool(true);
    // 0.25 has an exact binary form, which allows the exact comparison below.
    out.WriteFloat(0.25f);
    out.WriteChar('q');
    out.WriteCString("text");
    ASSERT_TRUE(out.Close());

    Saver in;
    ASSERT_TRUE(in.OpenRead(path));
    unsigned u;
    int i;
    std::string s;
    bool b;
    float f;
    char c;
    std::unique_ptr<char[]> blob;
    int length;
    EXPECT_TRUE(in.ReadUInt(u));
    EXPECT_TRUE(in.ReadInt(i));
    EXPECT_TRUE(in.ReadString(s));
    EXPECT_TRUE(in.ReadBool(b));
    EXPECT_TRUE(in.ReadFloat(f));
    EXPECT_TRUE(in.ReadChar(c));
    // ReadBlob takes what WriteCString wrote; both use tag 7.
    EXPECT_TRUE(in.ReadBlob(blob, length));
    EXPECT_FALSE(in.HasError());
    EXPECT_EQ(u, 4000000000u);
    EXPECT_EQ(i, -5);
    EXPECT_EQ(s, "Ann");
    EXPECT_TRUE(b);
    EXPECT_EQ(f, 0.25f);
    EXPECT_EQ(c, 'q');
    ASSERT_EQ(length, 4);
    // Built from an explicit length, so the check does not depend on a terminator after the four
    // characters.
    EXPECT_EQ(std::string(blob.get(), 4), "text");

    // Past the end: the error is set and sticks.
    EXPECT_FALSE(in.ReadInt(i));
    EXPECT_TRUE(in.HasError());
}

TEST(Saver, WrongTagSetsAStickyErrorThatReopeningClears)
{
    const std::string path = TempPath("saver_wrong.bin");
    Saver out;
    ASSERT_TRUE(out.OpenWrite(path));
    out.WriteString("Score");
    out.WriteString("Next");
    ASSERT_TRUE(out.Close());

    Saver in;
    ASSERT_TRUE(in.OpenRead(path));
    // The outputs start with values other than the defaults, which shows that a failed read
    // overwrites them: 9 becomes 0, "old" becomes empty and 'z' becomes a space.
    int value = 9;
    EXPECT_FALSE(in.ReadInt(value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(in.HasError());
    std::string text = "old";
    EXPECT_FALSE(in.ReadString(text)); // a string stands next, but the error sticks
    EXPECT_EQ(text, "");
    char c = 'z';
    EXPECT_FALSE(in.ReadChar(c));
    EXPECT_EQ(c, ' ');

    // Opening again goes back to the start of the file, so the string read next is "Score" and not
    // "Next".
    ASSERT_TRUE(in.OpenRead(path));
    EXPECT_FALSE(in.HasError());
    EXPECT_TRUE(in.ReadString(text));
    EXPECT_EQ(text, "Score");
}

struct TruncatedCase {
    const char* name;
    Bytes file;
    std::function<bool(Saver&)> read;
};

TEST(Saver, CutOffValuesAndOversizedLengthsFail)
{
    // The lambdas capture these by reference and the loop checks blob, length and text after every
    // case, including cases that read something else. They can be shared because no case reads
    // successfully.
    std::unique_ptr<char[]> blob;
    int length = 0;
    std::string text;
    int i = 0;
    unsigned u = 0;
    float f = 0;
    bool b = false;
    char c = 0;
    // The damaged lengths are stored low byte first: FF FF FF 7F is 2147483647 with a single byte
    // behind it, four FF bytes are -1 as an int, and 00 00 00 40 is 1073741824 with two bytes
    // behind it. A value cut in the middle must fail as a whole: "Sc" out of five promised
    // characters is not handed back.
    const std::vector<TruncatedCase> cases = {
        {"empty file", {}, [&](Saver& s) { return s.ReadInt(i); }},
        {"int cut", {2, 7, 0}, [&](Saver& s) { return s.ReadInt(i); }},
        {"uint tag only", {1}, [&](Saver& s) { return s.ReadUInt(u); }},
        {"float cut", {5, 0, 0}, [&](Saver& s) { return s.ReadFloat(f); }},
        {"bool cut", {4, 1}, [&](Saver& s) { return s.ReadBool(b); }},
        {"char tag only", {6}, [&](Saver& s) { return s.ReadChar(c); }},
        {"string length cut", {3, 5, 0}, [&](Saver& s) { return s.ReadString(text); }},
        {"string bytes cut", {3, 5, 0, 0, 0, 'S', 'c'}, [&](Saver& s) { return s.ReadString(text); }},
        {"string length huge", {3, 0xFF, 0xFF, 0xFF, 0x7F, 'S'}, [&](Saver& s) { return s.ReadString(text); }},
        {"string length negative", {3, 0xFF, 0xFF, 0xFF, 0xFF}, [&](Saver& s) { return s.ReadString(text); }},
        {"blob length huge", {7, 0, 0, 0, 0x40, 1, 2}, [&](Saver& s) { return s.ReadBlob(blob, length); }},
        {"blob bytes cut", {7, 3, 0, 0, 0, 1}, [&](Saver& s) { return s.ReadBlob(blob, length); }},
    };
    const std::string path = TempPath("saver_cut.bin");
    for (const TruncatedCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        WriteFileBytes(path, tc.file);
        Saver in;
        // Even the empty file opens; the failure must come from the read.
        ASSERT_TRUE(in.OpenRead(path));
        EXPECT_FALSE(tc.read(in));
        EXPECT_TRUE(in.HasError());
        EXPECT_EQ(blob, nullptr);
        EXPECT_EQ(length, 0);
        EXPECT_EQ(text, "");
    }
}

TEST(Saver, ClosedSaverAndFailedWritesAnswerFalse)
{
    Saver saver;
    int i;
    EXPECT_FALSE(saver.ReadInt(i));
    EXPECT_FALSE(saver.WriteInt(1));
    // Using a Saver that was never opened returns false without setting the error, so HasError()
    // alone does not tell whether a call worked.
    EXPECT_FALSE(saver.HasError());
    EXPECT_FALSE(saver.OpenRead(TempPath("no_such_folder/none.bin")));

    // A full disk: the buffered write fails at the latest on close.
    if (!saver.OpenWrite("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    std::string big(1 << 16, 'x');
    bool written = saver.WriteString(big);
    bool closed = saver.Close();
    // Either step may be the one to notice: the 65536 characters may overflow the buffer during
    // the write, or wait there until Close. The test only rules out that both report success.
    EXPECT_FALSE(written && closed);
    // The error can still be queried after Close.
    EXPECT_TRUE(saver.HasError());
}

// A table: the count with its own tag (an int, or an unsigned where the
// table asks for one), then each record's fields.
TEST(SavedTable, CountThenRecordsEitherCountType)
{
    // The second record holds a negative number and an empty string, the edge values of both
    // fields.
    const std::vector<std::pair<int, std::string>> records = {{7, "a"}, {-1, ""}};
    const auto write = [](Saver& out, const std::pair<int, std::string>& r) {
        out.WriteInt(r.first);
        out.WriteString(r.second);
    };
    // The && stops at the first field that fails, so a broken number is not followed by an attempt
    // at the string.
    const auto read = [](Saver& in, std::pair<int, std::string>& r) { return in.ReadInt(r.first) && in.ReadString(r.second); };
    const std::string path = TempPath("saved_table.bin");
    for (bool asUnsigned : {false, true}) {
        SCOPED_TRACE(asUnsigned ? "unsigned count" : "int count");
        Saver out;
        ASSERT_TRUE(out.OpenWrite(path));
        EXPECT_TRUE(asUnsigned ? SaveTable<unsigned>(out, records, write) : SaveTable(out, records, write));
        ASSERT_TRUE(out.Close());
        const Bytes body = {2, 7, 0, 0, 0, 3, 1, 0, 0, 0, 'a', 2, 0xFF, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 0};
        // The count type changes only the first byte, 1 for unsigned and 2 for int; the count of 2
        // and the records after it are the same bytes either way.
        Bytes expected = {static_cast<unsigned char>(asUnsigned ? 1 : 2), 2, 0, 0, 0};
        expected.insert(expected.end(), body.begin(), body.end());
        EXPECT_EQ(ReadFileBytes(path), expected);

        std::vector<std::pair<int, std::string>> back;
        Saver in;
        ASSERT_TRUE(in.OpenRead(path));
        // The bound equals the count here, so it is inclusive: two records pass a bound of 2.
        EXPECT_TRUE(asUnsigned ? LoadTable<unsigned>(in, back, 2u, read) : LoadTable(in, back, 2, read));
        EXPECT_EQ(back, records);
        EXPECT_FALSE(in.HasError());
    }
}

// A count out of range is not followed (the file reads on right after it);
// a record that does not read stops the table. The read fails, and the
// records read whole before the damage stay.
TEST(SavedTable, DamagedTableFailsAndKeepsWhatReadWhole)
{
    // Being constexpr, both constants can be used in the lambdas below without a capture.
    constexpr int kBound = 4;
    constexpr int kAfter = 77;
    // readsOn says whether the value after the table can still be read. A count of -1 or 5 has the
    // right tag and is merely refused, so 77 comes next. A wrong tag sets the sticky error, which
    // blocks later reads. In the last case the count promises 3 ints, but a string follows the 5,
    // so 5 is kept and the error stays.
    const struct {
        const char* name;
        std::function<void(Saver&)> write;
        std::vector<int> kept;
        bool readsOn;
    } cases[] = {
        {"negative count", [](Saver& out) { out.WriteInt(-1); }, {}, true},
        {"count beyond the bound", [](Saver& out) { out.WriteInt(kBound + 1); }, {}, true},
        {"count of another type", [](Saver& out) { out.WriteUInt(1); }, {}, false},
        {"records cut short", [](Saver& out) { out.WriteInt(3); out.WriteInt(5); out.WriteString("x"); }, {5}, false},
    };
    const std::string path = TempPath("saved_table_damaged.bin");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Saver out;
        ASSERT_TRUE(out.OpenWrite(path));
        c.write(out);
        out.WriteInt(kAfter);
        ASSERT_TRUE(out.Close());
        std::vector<int> values;
        Saver in;
        ASSERT_TRUE(in.OpenRead(path));
        EXPECT_FALSE(LoadTable(in, values, kBound, [](Saver& s, int& value) { return s.ReadInt(value); }));
        EXPECT_EQ(values, c.kept);
        int next = 0;
        // next is compared only when the read succeeded, so a blocked read counts as not reading
        // on.
        EXPECT_EQ(in.ReadInt(next) && next == kAfter, c.readsOn);
    }
}

} // namespace
