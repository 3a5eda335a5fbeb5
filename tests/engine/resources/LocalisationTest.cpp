/*
 * Checks how translation files become a table of keys and wide texts. Each test writes small files
 * into the working directory, loads them into its own Localisation and looks the keys up. Loading
 * twice into one object merges the files. The last test also redirects the log, because a refused
 * change shows there and not in a return value.
 */
#include "engine/core/Log.h"
#include "engine/resources/Localisation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Writes text as UTF-16 little-endian, after an optional byte-order mark.
std::string WriteUtf16(const std::string& name, const std::wstring& text, bool mark = true)
{
    // Binary mode keeps the stream from translating a 0x0A byte, which would shift the two-byte
    // units that follow.
    std::ofstream out(name, std::ios::binary);
    if (mark)
        out.write("\xFF\xFE", 2);
    // Low byte first, so U+00E9 goes out as E9 00. Bits above the sixteenth are dropped, so the
    // texts must stay within U+FFFF.
    for (wchar_t c : text) {
        out.put(char(c & 0xFF));
        out.put(char((c >> 8) & 0xFF));
    }
    return name;
}

TEST(LocalisationTest, ReadsKeysAndTexts)
{
    Localisation texts;
    std::string file = WriteUtf16("loc_a.txt", L"ID_A;one|two\r\nID_B;x;y\nNOSEMI\nID_C;\u00e9t\u00e9\nID_LAST;lost");
    ASSERT_TRUE(texts.LoadLocalisation(file.c_str()));
    // The '|' in the file comes back as a line break, and the "\r" before the line end is not part
    // of the text.
    EXPECT_STREQ(texts.GetLocalisedText("ID_A"), L"one\ntwo");
    EXPECT_STREQ(texts.GetLocalisedText("ID_B"), L"xy"); // a second ';' is dropped
    EXPECT_TRUE(texts.HasLocalisedText("NOSEMI"));
    EXPECT_STREQ(texts.GetLocalisedText("NOSEMI"), L"");
    EXPECT_STREQ(texts.GetLocalisedText("ID_C"), L"\u00e9t\u00e9");
    EXPECT_FALSE(texts.HasLocalisedText("ID_LAST")); // no line end: not stored
    EXPECT_STREQ(texts.GetLocalisedText("ID_LAST"), L"ID_LAST");
    // An empty key gives null, unlike the unknown key above, which comes back as its own text.
    EXPECT_EQ(texts.GetLocalisedText(""), nullptr);

    // A second file adds keys and replaces texts.
    std::string second = WriteUtf16("loc_b.txt", L"ID_A;new\nID_D;d\n");
    ASSERT_TRUE(texts.LoadLocalisation(second.c_str()));
    EXPECT_STREQ(texts.GetLocalisedText("ID_A"), L"new");
    EXPECT_STREQ(texts.GetLocalisedText("ID_D"), L"d");
}

TEST(LocalisationTest, TinyOrMissingFilesReadNothing)
{
    Localisation texts;
    EXPECT_FALSE(texts.LoadLocalisation("no_such_file.txt"));
    for (const char* name : {"loc_empty.txt", "loc_one.txt"}) {
        // The fifth letter picks the content: 'o' in loc_one.txt writes one byte, less than a
        // byte-order mark, and loc_empty.txt stays empty. Both still count as loaded.
        std::ofstream(name, std::ios::binary) << (name[4] == 'o' ? "A" : "");
        EXPECT_TRUE(texts.LoadLocalisation(name)) << name;
    }
    EXPECT_FALSE(texts.HasLocalisedText("A"));
}

TEST(LocalisationTest, SetNeverAddsAKey)
{
    std::string path = std::string(QH_BINARY_DIR) + "/tests/engine/ui/loc_log.txt";
    // The log is read from its first line below, so lines from an earlier run must go.
    std::remove(path.c_str());
    std::string old = GetLogPath();
    SetLogPath(path);
    Localisation texts;
    std::string file = WriteUtf16("loc_c.txt", L"K;v\n");
    ASSERT_TRUE(texts.LoadLocalisation(file.c_str()));
    texts.SetLocalisedText("K", L"w");
    texts.SetLocalisedText("NEW", L"w");
    texts.SetLocalisedText(nullptr, L"w");
    // The old path is put back before the checks, so later tests do not write to this file.
    SetLogPath(old);
    EXPECT_STREQ(texts.GetLocalisedText("K"), L"w");
    EXPECT_FALSE(texts.HasLocalisedText("NEW"));
    std::ifstream in(path);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first, "can't find localisation:NEW");
    EXPECT_EQ(second, "localisation error");
}

} // namespace
