#include "game/minigames/LerpColor.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Each product is truncated on its own, so two full channels blended at a
// fraction can lose one step.
TEST(LerpColorTest, BlendsFromSecondToFirst)
{
    struct Case {
        uint32_t first;
        uint32_t second;
        float t;
        uint32_t expected;
    };
    const Case cases[] = {
        {0xFFFFFFFFu, 0xFF808080u, 0.0f, 0xFF808080u},
        {0xFFFFFFFFu, 0xFF808080u, 1.0f, 0xFFFFFFFFu},
        {0xFFFFFFFFu, 0xFF808080u, 0.5f, 0xFEBFBFBFu},
        {0x00000000u, 0xC8641E0Au, 0.25f, 0x964B1607u},
        {0x12345678u, 0x12345678u, 0.0f, 0x12345678u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LerpColor(c.first, c.second, c.t), c.expected) << std::hex << c.first << " " << c.second << " " << c.t;
}

} // namespace
