/*
 * Checks how localisation files are read and how texts are looked up and replaced. The files are
 * UTF-16 with one "key;text" per line; each test writes its own and loads it into its own
 * PanelManager.
 */
#include "engine/core/Log.h"
#include "engine/ui/PanelManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Writes text as UTF-16 little-endian, after an optional byte-order mark.
std::string WriteUtf16(const std::string& name, const std::wstring& text, bool mark = true)
{
    // Binary mode keeps the line ends as written; an added byte would shift every pair after it.
    std::ofstream out(name, std::ios::binary);
    if (mark)
        out.write("\xFF\xFE", 2);
    // Low byte first: U+00E9 is written as E9 00. Only the low 16 bits of a character are kept.
    for (wchar_t c : text) {
        out.put(char(c & 0xFF));
        out.put(char((c >> 8) & 0xFF));
    }
    return name;
}

TEST(LocalisationTest, ReadsKeysAndTexts)
{
    PanelManager panels;
    // "|" becomes a line break, "\r" is not kept in the text, and a line without ";" is a key with
    // an empty text.
    std::string file = WriteUtf16("loc_a.txt", L"ID_A;one|two\r\nID_B;x;y\nNOSEMI\nID_C;\u00e9t\u00e9\nID_LAST;lost");
    ASSERT_TRUE(panels.LoadLocalisation(file.c_str()));
    EXPECT_STREQ(panels.GetLocalisedText("ID_A"), L"one\ntwo");
    EXPECT_STREQ(panels.GetLocalisedText("ID_B"), L"xy"); // a second ';' is dropped
    EXPECT_TRUE(panels.HasLocalisedText("NOSEMI"));
    EXPECT_STREQ(panels.GetLocalisedText("NOSEMI"), L"");
    EXPECT_STREQ(panels.GetLocalisedText("ID_C"), L"\u00e9t\u00e9");
    EXPECT_FALSE(panels.HasLocalisedText("ID_LAST")); // no line end: not stored
    // An unknown key comes back as its own text, while the empty key gives null.
    EXPECT_STREQ(panels.GetLocalisedText("ID_LAST"), L"ID_LAST");
    EXPECT_EQ(panels.GetLocalisedText(""), nullptr);

    // A second file adds keys and replaces texts.
    std::string second = WriteUtf16("loc_b.txt", L"ID_A;new\nID_D;d\n");
    ASSERT_TRUE(panels.LoadLocalisation(second.c_str()));
    EXPECT_STREQ(panels.GetLocalisedText("ID_A"), L"new");
    EXPECT_STREQ(panels.GetLocalisedText("ID_D"), L"d");
}

TEST(LocalisationTest, TinyOrMissingFilesReadNothing)
{
    PanelManager panels;
    EXPECT_FALSE(panels.LoadLocalisation("no_such_file.txt"));
    // The fifth letter picks the content: "loc_one.txt" gets one byte, half a UTF-16 unit. Both
    // loads succeed because the file exists.
    for (const char* name : {"loc_empty.txt", "loc_one.txt"}) {
        std::ofstream(name, std::ios::binary) << (name[4] == 'o' ? "A" : "");
        EXPECT_TRUE(panels.LoadLocalisation(name)) << name;
    }
    EXPECT_FALSE(panels.HasLocalisedText("A"));
}

TEST(LocalisationTest, SetNeverAddsAKey)
{
    std::string path = std::string(QH_BINARY_DIR) + "/tests/engine/ui/loc_log.txt";
    // The log is read from its first line, so an old one must go.
    std::remove(path.c_str());
    std::string old = GetLogPath();
    SetLogPath(path);
    PanelManager panels;
    std::string file = WriteUtf16("loc_c.txt", L"K;v\n");
    ASSERT_TRUE(panels.LoadLocalisation(file.c_str()));
    panels.SetLocalisedText("K", L"w");
    panels.SetLocalisedText("NEW", L"w");
    panels.SetLocalisedText(nullptr, L"w");
    SetLogPath(old);
    EXPECT_STREQ(panels.GetLocalisedText("K"), L"w");
    EXPECT_FALSE(panels.HasLocalisedText("NEW"));
    std::ifstream in(path);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first, "can't find localisation:NEW");
    EXPECT_EQ(second, "localisation error");
}

} // namespace
