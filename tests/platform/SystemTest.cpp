// A shutdown under a deadline: a stalled one is ended with the status given,
// one that finishes in time keeps its own.

#include "platform/System.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

TEST(SystemDeathTest, StalledShutdownEndsAtItsDeadline)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            platform::EndProcessAfter(100, 3);
            std::this_thread::sleep_for(std::chrono::seconds(30)); // a join that never returns
            std::exit(0);
        },
        ::testing::ExitedWithCode(3), "took too long");
    EXPECT_EXIT(
        {
            platform::EndProcessAfter(5000, 3);
            std::exit(7);
        },
        ::testing::ExitedWithCode(7), "");
}

} // namespace
