#include "AnimationTestSupport.h"

#include "engine/scene/Mover.h"
#include "engine/scene/TransformNode.h"

#include <gtest/gtest.h>

namespace {
// One frame as the application runs it: the mover's pre-update advances the
// clock, then the animation manager applies it.
void Frame(TransformNode* node, float dt)
{
    if (Mover* mover = node->GetMover().Get())
        mover->PreUpdate(dt);
    AnimationManager::Instance()->Update();
}
} // namespace

TEST_F(AnimationFixture, MoverReachesItsTargetBySpeedOrTime)
{
    SignalRecorder signals;
    RecordingNode node;
    node.MoveToSpeed({300.0f, 400.0f}, 100.0f);
    Mover* mover = node.GetMover().Get();
    ASSERT_NE(mover, nullptr);
    EXPECT_FLOAT_EQ(mover->GetDuration(), 5.0f);
    EXPECT_EQ(node.GetTimeChannel(), -1); // only the mover runs the clock
    Frame(&node, 2.5f);
    EXPECT_NEAR(node.GetPosition()->x, 150.0f, 1e-3f);
    EXPECT_NEAR(node.GetPosition()->y, 200.0f, 1e-3f);
    Frame(&node, 3.0f); // progress 1.1: clamped to the target
    EXPECT_FLOAT_EQ(node.GetPosition()->x, 300.0f);
    EXPECT_EQ(signals.endCount, 1);
    EXPECT_EQ(node.GetMover().Get(), nullptr);
    EXPECT_EQ(node.GetTimeChannel(), 0);

    // By time, with overshoot past the target.
    node.MoveToTime({400.0f, 400.0f}, 0.0005f);
    EXPECT_FLOAT_EQ(node.GetMover().Get()->GetDuration(), 0.001f);
    node.MoveToTime({400.0f, 400.0f}, 2.0f);
    node.GetMover().Get()->SetOvershoot(true);
    Frame(&node, 2.4f);
    EXPECT_NEAR(node.GetPosition()->x, 420.0f, 1e-3f);
    EXPECT_EQ(signals.endCount, 2);

    // Decelerating to a stop never arrives.
    node.MoveToTime({0.0f, 400.0f}, 4.0f);
    node.GetMover().Get()->Decelerate(2.0f);
    for (int i = 0; i < 100; ++i)
        Frame(&node, 0.1f);
    EXPECT_GT(node.GetPosition()->x, 0.0f);
    EXPECT_NE(node.GetMover().Get(), nullptr);
    AnimationManager::Instance()->StopAnimator(&node);
    EXPECT_EQ(node.GetMover().Get(), nullptr);
}

TEST_F(AnimationFixture, PathPositionsFollowTheMoversLine)
{
    ASSERT_TRUE(LoadAnimationText("swing.xml", R"(<Splines>
      <Spline type="mod_position"><Point t="0" x="0" y="0"/><Point t="1" x="1" y="-1"/></Spline></Splines>)"));
    RecordingNode node;
    Animator* animator = node.MoveToTime({100.0f, 0.0f}, 1.0f);
    animator->AddByName("swing");
    node.SetTime(0.5f);
    animator->Update(); // mover first, then the path track
    EXPECT_NEAR(node.GetPosition()->x, 50.0f, 1e-3f);
    EXPECT_NEAR(node.GetPosition()->y, -50.0f, 1e-3f);
}

// A move clamped to no time (the node already stands at its target) still
// ends at once, so whatever waits for its end goes on.
TEST_F(AnimationFixture, AMoveOfNoTimeStillEnds)
{
    SignalRecorder signals;
    RecordingNode node;
    node.SetPosition({50.0f, 60.0f});
    const float time = node.ClampMoveTime({50.0f, 60.0f}, 1.0f, 200.0f, 0.0f);
    EXPECT_FLOAT_EQ(time, 0.0f);
    node.MoveToTime({50.0f, 60.0f}, time);
    ASSERT_NE(node.GetMover().Get(), nullptr);
    EXPECT_FLOAT_EQ(node.GetMover().Get()->GetDuration(), 0.001f);
    Frame(&node, 0.02f);
    EXPECT_EQ(signals.endCount, 1);
    EXPECT_EQ(node.GetMover().Get(), nullptr);
}
