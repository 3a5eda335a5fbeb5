#include "engine/core/math/Interpolation.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using math::ChannelRounding;

// Per-term rounding truncates each weighted term on its own, so two full
// channels blended at a fraction lose one step where the scaled blend keeps
// them; the colour curves and the minigames' fades rely on the former.
TEST(LerpColorTest, BlendsFromFirstToSecondInEitherRounding)
{
    struct Case {
        uint32_t a;
        uint32_t b;
        float t;
        ChannelRounding rounding;
        uint32_t expected;
    };
    const Case cases[] = {
        {0xFF808080u, 0xFFFFFFFFu, 0.0f, ChannelRounding::PerTerm, 0xFF808080u},
        {0xFF808080u, 0xFFFFFFFFu, 1.0f, ChannelRounding::PerTerm, 0xFFFFFFFFu},
        {0xFF808080u, 0xFFFFFFFFu, 0.5f, ChannelRounding::PerTerm, 0xFEBFBFBFu},
        {0xFF808080u, 0xFFFFFFFFu, 0.5f, ChannelRounding::Scaled, 0xFFBFBFBFu},
        {0xC8641E0Au, 0x00000000u, 0.25f, ChannelRounding::PerTerm, 0x964B1607u},
        {0x12345678u, 0x12345678u, 0.0f, ChannelRounding::PerTerm, 0x12345678u},
        {0x12345678u, 0x12345678u, 0.0f, ChannelRounding::Scaled, 0x12345678u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(math::LerpColor(c.a, c.b, c.t, c.rounding), c.expected)
            << std::hex << c.a << " " << c.b << " " << c.t << " " << int(c.rounding);
}

} // namespace
