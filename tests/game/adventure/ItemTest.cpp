// The scale animation of items flying in from a scene and the vapor over the
// hot glass.
#include "game/adventure/qhItem.h"

#include <gtest/gtest.h>

namespace {

TEST(ItemAnimations, ScaleRunsFromStartToEnd)
{
    // Without the "_s8" curve the progress is used as it is.
    qhScaleAnim anim(2.5f, 1.0f);
    TransformNode node;
    const struct {
        float progress;
        float scale;
    } cases[] = {{-0.5f, 2.5f}, {0.0f, 2.5f}, {0.5f, 1.75f}, {1.0f, 1.0f}};
    for (const auto& c : cases) {
        anim.Apply(c.progress, &node);
        EXPECT_FLOAT_EQ(node.GetScale()->x, c.scale) << c.progress;
        EXPECT_FLOAT_EQ(node.GetScale()->y, c.scale) << c.progress;
    }
}

TEST(ItemAnimations, VaporStandsAtRestAndLeansAgainstMotion)
{
    qhGlassVapor vapor;
    for (int i = 0; i < qhGlassVapor::kSampleCount; ++i)
        vapor.Sample(math::vector2(0.0f, 0.0f), 0.02f);
    EXPECT_NEAR(vapor.GetRotation(), 0.0f, 1e-6f);
    EXPECT_NEAR(vapor.GetScale()->y, 1.05f, 1e-6f);

    // Moving right at 500 units/s for the whole window: mean motion 10 x 0.02.
    float x = 0.0f;
    for (int i = 0; i < qhGlassVapor::kSampleCount; ++i)
        vapor.Sample(math::vector2(x += 10.0f, 0.0f), 0.02f);
    EXPECT_NEAR(vapor.GetRotation(), 0.34906587f - (0.2f + 0.1f) * 3.4906586f, 1e-5f);
    EXPECT_LT(vapor.GetRotation(), 0.0f);
    EXPECT_NEAR(vapor.GetScale()->y, 1.05f, 1e-6f);
}

} // namespace
