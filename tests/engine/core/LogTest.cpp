/*
 * Checks the text log by writing real files under QH_BINARY_DIR and reading them back, then checks
 * the two text formatters and the trace scopes. The log path is global state, so each test that
 * redirects it saves GetLogPath() first and restores it before reading the file.
 */
#include "engine/core/Log.h"
#include "engine/core/TraceScope.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

TEST(LogTest, LinesAreCutAt511AndArgumentsWrittenUnchanged)
{
    std::string path = std::string(QH_BINARY_DIR) + "/tests/engine/core/log_cut.txt";
    std::remove(path.c_str());
    std::string old = GetLogPath();
    SetLogPath(path);
    // 600 characters pass the 511 limit, so the line is cut. The cut line must still end in a
    // newline, or the second getline would not find its own text.
    std::string longText(600, 'x');
    Out_log("%s", longText.c_str());
    // The percent sign comes in as an argument, so it must reach the file without being read as a
    // format again.
    Out_log("%s", "100% sure");
    SetLogPath(old);
    std::ifstream in(path);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first, std::string(511, 'x'));
    EXPECT_EQ(second, "100% sure");
}

// A new run's log keeps the previous one as the one older copy.
TEST(LogTest, StartKeepsThePreviousRunsLog)
{
    const std::string path = std::string(QH_BINARY_DIR) + "/tests/engine/core/Start_log.txt";
    const std::string old = OldLogPath(path);
    EXPECT_EQ(old, std::string(QH_BINARY_DIR) + "/tests/engine/core/Start_log.old.txt");
    // Files left by an earlier execution would otherwise mix with the runs counted below.
    std::remove(path.c_str());
    std::remove(old.c_str());
    const std::string before = GetLogPath();
    auto read = [](const std::string& file) {
        std::ifstream in(file);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // Three starts are needed to show that just one older copy stays: the third start moves run 2
    // into the old file, and run 1 is gone.
    for (const char* run : {"run 1", "run 2", "run 3"}) {
        ASSERT_TRUE(StartLog(path, "first line"));
        Out_log("%s", run);
    }
    SetLogPath(before);
    EXPECT_EQ(read(path), "first line\nrun 3\n");
    EXPECT_EQ(read(old), "first line\nrun 2\n");
}

// Each formatter keeps its own buffer, so a text of one survives a call of
// the other; both cut at 511 characters and answer empty text for no format.
TEST(LogTest, FormattersKeepTheirOwnBuffers)
{
    const std::string longText(600, 'y');
    using Formatter = const char* (*)(const char*, ...);
    for (Formatter format : {&FormatText, &FormatText2}) {
        EXPECT_EQ(std::string(format("%s", longText.c_str())), std::string(511, 'y'));
        EXPECT_STREQ(format(nullptr), "");
    }
    const char* one = FormatText("a%d", 1);
    const char* two = FormatText2("b%d", 2);
    EXPECT_STREQ(one, "a1");
    EXPECT_STREQ(two, "b2");
}

TEST(LogTest, NestedTraceScopesDumpOutermostFirst)
{
    TraceScope a("A::Run");
    std::string out;
    {
        TraceScope b("B::Step");
        TraceScope c("C::Update");
        TraceScope::Dump(out);
    }
    EXPECT_NE(out.find("A::Run|B::Step|C::Update|"), std::string::npos);
}

} // namespace
