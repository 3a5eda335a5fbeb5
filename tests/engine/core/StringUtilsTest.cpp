/*
 * Runs the string helpers through tables of inputs and expected answers: wildcard matching,
 * comparison, prefix tests, integer parsing and splitting. Null text is a valid input throughout
 * and has a defined answer. Several rows pin results that a standard function would not give, so
 * callers may depend on them.
 */
#include "engine/core/StringUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(StringUtilsTest, WildcardMatchIsSinglePass)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // The match does not go back to try a later start, so "*aab" refuses "aaab" although the name
    // ends in aab. In "a**" the second star stands for a literal star, so "a*" matches and "ab"
    // does not. A null pattern matches a null name alone, not an empty one.
    const Case cases[] = {
        {"*", "", true},          {"*", "anything", true},  {"ok_*", "ok_1", true},
        {"ok_*", "OK_1", false},  {"btn?", "btn1", true},   {"btn?", "btn", false},
        {"btn?", "btn12", false}, {"", "", true},           {"", "a", false},
        {"a*c", "abbbc", true},   {"a*c", "abbbd", false},  {"*ab", "aab", true},
        {"*aab", "aaab", false},  {"*_goto_*", "door_goto_Hall", true},
        {"a**", "a*", true},      {"a**", "ab", false},     {"?*?", "ab", true},
        {nullptr, nullptr, true}, {nullptr, "", false},     {"*", nullptr, false},
    };
    for (const Case& c : cases) {
        WildcardMatch matcher;
        matcher.SetPattern(c.pattern);
        EXPECT_EQ(matcher.Match(c.name), c.matches)
            << (c.pattern ? c.pattern : "(null)") << " / " << (c.name ? c.name : "(null)");
    }
}

TEST(StringUtilsTest, ComparisonsAcceptNull)
{
    EXPECT_EQ(SafeStrCmp(nullptr, nullptr), 0);
    // Null sorts before any text, even the empty one, and equals only null.
    EXPECT_EQ(SafeStrCmp(nullptr, ""), -1);
    EXPECT_EQ(SafeStrCmp("", nullptr), 1);
    EXPECT_LT(SafeStrCmp("Music", "music"), 0);
    EXPECT_EQ(SafeStrICmp("Music", "MUSIC"), 0);
    EXPECT_GT(SafeStrICmp("b", "A"), 0);
    EXPECT_EQ(SafeStrICmp(nullptr, "a"), -1);

    EXPECT_FALSE(StartsWith(nullptr, "snd"));
    EXPECT_TRUE(StartsWith("sndSlider", "snd"));
    EXPECT_TRUE(StartsWith("x", ""));
    EXPECT_FALSE(StartsWith("sn", "snd"));
    EXPECT_FALSE(StartsWith("SndSlider", "snd"));
    EXPECT_TRUE(StartsWithW(L"musSlider", L"mus"));
    EXPECT_FALSE(StartsWithW(nullptr, L"mus"));
}

TEST(StringUtilsTest, ParseIntReadsLeadingDigitsAndWraps)
{
    struct Case {
        const char* text;
        int32_t value;
    };
    // Text that does not start with a digit or a minus answers -1, the same as a real "-1". A
    // minus negates the answer for the rest, so "-" gives 1 and "--7" gives 7. Values wrap at 32
    // bits: 4294967296 becomes 0, and 99999999999 less 23 times 4294967296 is 1215752191.
    const Case cases[] = {
        {nullptr, -1},  {"", -1},    {"ab", -1},   {" 5", -1},         {"12ab", 12},
        {"007", 7},     {"-7", -7},  {"-", 1},     {"--7", 7},         {"2147483647", 2147483647},
        {"4294967295", -1},          {"4294967296", 0},                {"99999999999", 1215752191},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseInt(c.text), c.value) << (c.text ? c.text : "(null)");
    EXPECT_EQ(ParseIntW(L"42x"), 42);
    EXPECT_EQ(ParseIntW(L"-"), 1);
    EXPECT_EQ(ParseIntW(nullptr), -1);
}

TEST(StringUtilsTest, SplitStringKeepsInnerEmptyPieces)
{
    using Pieces = std::vector<std::string>;
    // Empty pieces are kept at the start and in the middle, but a separator at the end adds none,
    // so "a/" gives one piece.
    EXPECT_EQ(SplitString("a//b", '/'), (Pieces{"a", "", "b"}));
    EXPECT_EQ(SplitString("/a", '/'), (Pieces{"", "a"}));
    EXPECT_EQ(SplitString("a/", '/'), (Pieces{"a"}));
    EXPECT_EQ(SplitString("a,b/c", ','), (Pieces{"a", "b/c"}));
    EXPECT_TRUE(SplitString("", '/').empty());
    EXPECT_TRUE(SplitString(nullptr, '/').empty());
}

} // namespace
