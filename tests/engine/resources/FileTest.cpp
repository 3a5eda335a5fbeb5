// Loose files through the file functions and whole-file buffers.

#include "engine/resources/File.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Only the first %% becomes the language code: the second must survive as a real folder name, so
// lang/%%/%%/server.xml has to open lang/EN/%%/server.xml.
TEST(FileFunctions, LanguageCodeReplacesFirstMarkOnly)
{
    std::filesystem::create_directories("lang/EN/%%");
    std::ofstream("lang/EN/%%/server.xml") << "x";
    FileHandle f = FileOpen("lang/%%/%%/server.xml", "rb");
    ASSERT_NE(f, nullptr);
    FileClose(f);
    // Nothing exists under lang/EN/EN, so the open above cannot have succeeded by replacing both
    // marks.
    EXPECT_EQ(FileOpen("lang/EN/EN/server.xml", "rb"), nullptr);
}

TEST(FileFunctions, OverlongPathIsRefused)
{
    EXPECT_EQ(FileOpen(std::string(600, 'a').c_str(), "rb"), nullptr);
}

TEST(TextFileBuffer, HoldsFileThenNewlineAndNul)
{
    std::ofstream("empty.txt").close();
    std::ofstream("three.txt") << "abc";
    TextFileBuffer empty("empty.txt");
    ASSERT_TRUE(empty.IsValid());
    // The size counts the file's own bytes, not the two added behind them: 0 here with "\n" in the
    // data, and 3 below where the buffer holds "abc\n" and the NUL.
    EXPECT_EQ(empty.GetSize(), 0);
    EXPECT_STREQ(empty.GetData(), "\n");
    TextFileBuffer three("three.txt");
    ASSERT_TRUE(three.IsValid());
    EXPECT_EQ(three.GetSize(), 3);
    EXPECT_STREQ(three.GetData(), "abc\n");
    TextFileBuffer missing("missing.txt");
    EXPECT_FALSE(missing.IsValid());
    EXPECT_EQ(missing.GetData(), nullptr);
    // A folder opens but has no readable size.
    std::filesystem::create_directories("folder");
    EXPECT_FALSE(TextFileBuffer("folder").IsValid());
}

} // namespace
