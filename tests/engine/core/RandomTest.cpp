/*
 * Pins the random generator to a known MT19937 sequence and checks its range helpers, then checks
 * interpolation of numbers and packed colours and the arithmetic on float colours. Exact values
 * are compared, so a change in rounding or in the order of draws shows up here.
 */
#include "engine/core/math/Interpolation.h"
#include "engine/core/math/Random.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The 1998 reference MT19937 seeded with 4357, top bit cleared: draws 1 to 6
// and 625 (the first of the second twist).
TEST(RandomTest, MatchesReferenceSequence)
{
    const uint32_t expected[] = {1362922229u, 2143450242u, 44471691u, 564929546u, 152112058u, 2115140544u};
    math::random fresh;
    math::random zeroSeed;
    // One draw moves the generator on, so Seed(0) has to restart the whole state. Seed 0 must give
    // the same sequence as a generator that was never seeded.
    zeroSeed.Next();
    zeroSeed.Seed(0);
    for (uint32_t value : expected) {
        EXPECT_EQ(fresh.Next(), value);
        EXPECT_EQ(zeroSeed.Next(), value);
    }
    // Six draws are done; this loop takes draws 7 to 624, so the next one is the first after the
    // state of 624 words is renewed.
    for (int i = 6; i < 624; ++i)
        fresh.Next();
    EXPECT_EQ(fresh.Next(), 74634703u);
}

TEST(RandomTest, RangesStayInBoundsAndEmptySpansAnswerLowerBound)
{
    math::random generator;
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        // Both ends of Range are included, while Below(7) stays under 7.
        const int32_t v = generator.Range(-2, 2);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 2);
        sawLow = sawLow || v == -2;
        sawHigh = sawHigh || v == 2;
        ASSERT_LT(generator.Below(7), 7u);
        const float f = generator.NextFloat();
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(generator.Range(3, 3), 3);
    // A reversed span answers its lower argument instead of dividing by an empty width.
    EXPECT_EQ(generator.Range(5, 4), 5);
    EXPECT_EQ(generator.Below(0), 0u);
}

TEST(InterpolationTest, LerpClampsOnlyBelowZero)
{
    struct Case {
        float t;
        float expected;
    };
    const float start = 2.0f, end = 10.0f;
    // With t = 0.25 the result is 2 + 8 * 0.25 = 4. A t of 2 runs on to 18, but -0.1 is held at
    // the start, 2, instead of giving 1.2.
    const Case cases[] = {{-0.1f, 2.0f}, {0.0f, 2.0f}, {0.25f, 4.0f}, {1.0f, 10.0f}, {2.0f, 18.0f}};
    for (const Case& c : cases)
        EXPECT_EQ(math::Lerp(start, end, c.t), c.expected) << c.t;
}

TEST(InterpolationTest, LerpColorTruncatesEachChannel)
{
    // Half of 255 is 127.5, which is cut to 127, or 0x7F; rounding would give 0x80.
    EXPECT_EQ(math::LerpColor(0xFF000000u, 0xFFFFFFFFu, 0.5f), 0xFF7F7F7Fu);
    EXPECT_EQ(math::LerpColor(0x00FF8000u, 0xFF00FF40u, -1.0f), 0x00FF8000u);
    // Each of the four channels passes through all 256 byte values, and a weight of 0 must return
    // every one unchanged.
    for (uint32_t v = 0; v < 256; ++v) {
        const uint32_t a = (v << 24) | ((255 - v) << 16) | (v << 8) | (v ^ 0x5Au);
        ASSERT_EQ(math::LerpColor(a, 0x80808080u, 0.0f), a) << v;
    }
}

TEST(InterpolationTest, ColorArithmetic)
{
    const math::ColorF x{0.5f, 0.25f, 1.0f, 0.75f};
    const math::ColorF y{0.25f, 0.25f, 0.5f, 1.0f};
    math::ColorF out;
    math::ColorF::Sub(out, x, y);
    EXPECT_EQ(out.b, 0.5f);
    // Channels are not clamped: 0.75 - 1.0 stays at -0.25, and the scaled alpha below goes past 1.
    EXPECT_EQ(out.a, -0.25f);
    math::ColorF::Add(out, x, y);
    EXPECT_EQ(out.r, 0.75f);
    math::ColorF::Scale(out, x, 2.0f);
    EXPECT_EQ(out.g, 0.5f);
    EXPECT_EQ(out.a, 1.5f);
}

} // namespace
