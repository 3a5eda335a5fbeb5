#include "engine/core/Log.h"
#include "engine/core/TraceScope.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

TEST(LogTest, LinesAreCutAt511AndArgumentsWrittenUnchanged)
{
    std::string path = std::string(QH_BINARY_DIR) + "/tests/engine/core/log_cut.txt";
    std::remove(path.c_str());
    std::string old = GetLogPath();
    SetLogPath(path);
    std::string longText(600, 'x');
    Out_log("%s", longText.c_str());
    Out_log("%s", "100% sure");
    SetLogPath(old);
    std::ifstream in(path);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first, std::string(511, 'x'));
    EXPECT_EQ(second, "100% sure");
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
