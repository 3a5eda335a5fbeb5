/*
 * Checks how animCurve evaluates different value types once Finish has been called. Keys may be
 * added out of order, as Finish sorts them by time, and passing true also scales the times.
 */
#include "engine/scene/AnimCurve.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(AnimCurveTest, LinearAndSteppedVectorKeys)
{
    math::animCurve<math::vector2> curve;
    curve.AddKey(1.0f, {10.0f, 20.0f});
    curve.AddKey(0.0f, {0.0f, 0.0f});
    curve.Finish(false);
    // Outside the keys the nearest end value holds: -1 gives the first key and 2 the last.
    // Stepping keeps the earlier key until the next one's time, so 0.99 still gives 0.
    const struct {
        float t;
        float linearX, linearY, stepX;
    } cases[] = {{-1.0f, 0, 0, 0}, {0.0f, 0, 0, 0}, {0.25f, 2.5f, 5.0f, 0}, {0.99f, 9.9f, 19.8f, 0}, {1.0f, 10, 20, 10}, {2.0f, 10, 20, 10}};
    for (const auto& c : cases) {
        EXPECT_NEAR(curve.Evaluate(c.t).x, c.linearX, 1e-4f) << c.t;
        EXPECT_NEAR(curve.Evaluate(c.t).y, c.linearY, 1e-4f) << c.t;
        EXPECT_FLOAT_EQ(curve.EvaluateStep(c.t).x, c.stepX) << c.t;
    }
}

TEST(AnimCurveTest, IntTruncatesAndColourBlendsPerChannel)
{
    math::animCurve<int> show;
    show.AddKey(0.0f, 0);
    show.AddKey(0.5f, 1);
    show.Finish(false);
    EXPECT_EQ(show.Evaluate(0.49f), 0);
    EXPECT_EQ(show.Evaluate(0.5f), 1);

    math::animCurve<uint32_t> colour;
    colour.AddKey(0.0f, 0xFF000000u);
    colour.AddKey(1.0f, 0x00FF8040u);
    colour.Finish(false);
    // Each byte is halved and rounded down: 255 gives 127 (7F), 128 gives 64 (40) and 64 gives 32
    // (20).
    EXPECT_EQ(colour.Evaluate(0.5f), 0x7F7F4020u);
    EXPECT_EQ(colour.Evaluate(1.0f), 0x00FF8040u);
}

TEST(AnimCurveTest, FinishNormalisesByTheLastTimeUnlessItIsZero)
{
    math::animCurve<float> frames;
    for (float f : {10.0f, 0.0f, 5.0f})
        frames.AddKey(f, f);
    frames.Finish(true);
    ASSERT_EQ(frames.GetCount(), 3u);
    EXPECT_FLOAT_EQ(frames.GetKeys()[1].time, 0.5f);
    EXPECT_FLOAT_EQ(frames.GetKeys()[2].time, 1.0f);

    math::animCurve<float> zero;
    zero.AddKey(0.0f, 3.0f);
    zero.AddKey(0.0f, 3.0f);
    // With a last time of 0, scaling would compute 0/0 and yield NaN.
    zero.Finish(true);
    EXPECT_FALSE(std::isnan(zero.GetKeys()[1].time));
    EXPECT_FLOAT_EQ(zero.Evaluate(0.5f), 3.0f);

    math::animCurve<float> empty;
    EXPECT_FLOAT_EQ(empty.Evaluate(0.5f), 0.0f);
}
