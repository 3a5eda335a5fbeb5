/*
 * Plays XML animations on recording nodes and checks the node state, events and end signals at
 * chosen times. Loading text registers a chain of tracks under a name; PlayAnimation looks the
 * name up, applies the starting values at once and creates an Animator for the node; RunAt then
 * brings that node to a given time. Key times are fractions of the play time, so the same chain
 * can run at different lengths. The later tests cover what happens around the end: callbacks,
 * loops, stops, replaced chains and nodes that die while animated.
 */
#include "AnimationTestSupport.h"

#include "engine/scene/AnimTracks.h"
#include "engine/scene/TransformNode.h"

#include <gtest/gtest.h>

namespace {

const AnimationEventName kEvents[] = {{"open", 11}, {"close", 12}, {nullptr, 0}};

// Some entries are there to be ignored or converted. The rotation keys use frames 0, 5 and 10,
// which become 0, 0.5 and 1. The morph track has room for 2 vertices, so id 7 falls outside it.
// Type names are case-sensitive: the last track, "Position", must not move the node to 5.
const char* kEveryTrack = R"(<Splines>
  <Spline type="position"><Point t="0" x="0" y="0"/><Point t="1" x="10" y="20"/></Spline>
  <Spline type="rotation" ipol="step"><Point f="0" x="0"/><Point f="5" x="1"/><Point f="10" x="2"/></Spline>
  <Spline type="scale"><Point t="0" x="1"/><Point t="1" x="3"/></Spline>
  <Spline type="color" clrtype="color"><Point t="0" x="FF000000"/><Point t="1" x="FFFFFFFF"/></Spline>
  <Spline type="alpharef"><Point t="0" x="-50"/><Point t="1" x="400"/></Spline>
  <Spline type="sort"><Point t="0" x="3"/><Point t="0.5" x="7"/></Spline>
  <Spline type="show"><Point t="0" x="0"/><Point t="0.75" x="1"/></Spline>
  <Spline type="special" animtype="1"><Point t="0" x="0"/><Point t="1" x="4"/></Spline>
  <Spline type="morph" num="2"><Vertex2 id="1"><Point t="0" x="0" y="0"/><Point t="1" x="8" y="4"/></Vertex2>
    <Vertex2 id="7"><Point t="0" x="1" y="1"/></Vertex2></Spline>
  <Spline type="event"><Point t="0.5" x="open"/><Point t="0.9" x="close"/><Point t="1" x="open"/></Spline>
  <Spline type="Position"><Point t="0" x="5"/></Spline>
</Splines>)";

} // namespace

TEST_F(AnimationFixture, EveryTrackKindAtGivenTimes)
{
    // Set before loading, because event names are turned into numbers while the text is loaded.
    AnimationManager::Instance()->SetEventTable(kEvents);
    ASSERT_TRUE(LoadAnimationText("data_anims_every.xml", kEveryTrack));
    ASSERT_EQ(AnimationManager::Instance()->IndexOf("data_anims_every"), 0);

    SignalRecorder signals;
    RecordingNode node;
    ASSERT_NE(node.PlayAnimation("data_anims_every", 2.0f), nullptr);
    // The event track's first key fires already at the start.
    EXPECT_EQ(signals.events, (std::vector<int>{11}));

    // The play time is 2, so progress is half of time. At 1.2 it is 0.6: x is 6, scale is 1 + 2 *
    // 0.6 = 2.2, and the alpha reference is -50 + 450 * 0.6 = 220. That reference is clamped to
    // 0..255, so -50 shows as 0 and the 310 at time 1.6 as 255. Rotation, sort and show step
    // instead of blending. The colour's top byte reads FE between two FF keys because the blend
    // rounds down.
    const struct {
        float time;
        float x, y, rotation, scale;
        std::uint32_t color;
        int alphaRef, depth;
        bool visible;
        float special, morphX;
    } frames[] = {
        {0.0f, 0, 0, 0, 1, 0xFF000000u, 0, 3, false, 0, 0},
        {0.5f, 2.5f, 5, 0, 1.5f, 0xFE3F3F3Fu, 62, 3, false, 1, 2},
        {1.2f, 6, 12, 1, 2.2f, 0xFE999999u, 220, 7, false, 2.4f, 4.8f},
        {1.6f, 8, 16, 1, 2.6f, 0xFECCCCCCu, 255, 7, true, 3.2f, 6.4f},
    };
    for (const auto& f : frames) {
        RunAt(&node, f.time);
        EXPECT_NEAR(node.GetPosition()->x, f.x, 1e-4f) << f.time;
        EXPECT_NEAR(node.GetPosition()->y, f.y, 1e-4f) << f.time;
        EXPECT_FLOAT_EQ(node.GetRotation(), f.rotation) << f.time;
        EXPECT_NEAR(node.GetScale()->y, f.scale, 1e-4f) << f.time;
        EXPECT_EQ(node.color, f.color) << f.time;
        EXPECT_EQ(node.colorMode, 1);
        EXPECT_EQ(node.blend, (f.alphaRef << 24) | 5) << f.time;
        EXPECT_EQ(node.depth, f.depth) << f.time;
        EXPECT_EQ(node.IsVisible(false), f.visible) << f.time;
        EXPECT_NEAR(node.special, f.special, 1e-4f) << f.time;
        ASSERT_EQ(node.morph.size(), 2u);
        EXPECT_FLOAT_EQ(node.morph[0].x, -1.0f); // no keys: left alone
        EXPECT_NEAR(node.morph[1].x, f.morphX, 1e-4f) << f.time;
    }
    // One call for depth 3 and one for 7, although four frames were applied.
    EXPECT_EQ(node.depthCalls, 2); // only when the value changes
    EXPECT_EQ(signals.events, (std::vector<int>{11}));

    RunAt(&node, 2.6f); // progress 1.3: applied at exactly 1, then ended
    EXPECT_FLOAT_EQ(node.GetPosition()->x, 10.0f);
    EXPECT_FLOAT_EQ(node.GetRotation(), 2.0f);
    // The step from progress 0.8 past the end crosses the keys at 0.9 and 1, and both fire, in key
    // order.
    EXPECT_EQ(signals.events, (std::vector<int>{11, 12, 11}));
    EXPECT_EQ(signals.endCount, 1);
    EXPECT_EQ(AnimationManager::Instance()->FindAnimator(&node), nullptr);
}

TEST_F(AnimationFixture, NamesTargetsAndUnknownEvents)
{
    EXPECT_EQ(AnimationBaseName("data/anim/door_open.xml"), "door_open");
    // Both kinds of slash end the folder part, and the name stops at its first dot, so
    // "fade.in.xmlb" gives "fade".
    EXPECT_EQ(AnimationBaseName("anim\\fade.in.xmlb"), "fade");
    EXPECT_EQ(AnimationBaseName("intro"), "intro");
    // Names are cut to 511 characters.
    EXPECT_EQ(AnimationBaseName(std::string(600, 'a').c_str()).size(), 511u);

    ASSERT_TRUE(LoadAnimationText("wave.xml", R"(<Splines aniname="hello">
      <Spline type="position" name="arm"><Point t="0" x="1"/></Spline>
      <Spline type="rotation"><Point t="0" x="1"/></Spline>
      <Spline type="scale" name="arm" time="0"><Point t="0" x="2"/></Spline>
      <Spline type="event"><Point t="0" x="missing"/></Spline></Splines>)"));
    AnimationManager* manager = AnimationManager::Instance();
    // The aniname attribute replaces the file name, so "wave" is not registered at all.
    EXPECT_EQ(manager->IndexOf("wave"), -1);
    Animation* head = manager->FindAnimation("hello");
    ASSERT_NE(head, nullptr);
    std::vector<int> indices;
    for (Animation* track = head; track; track = track->GetNext())
        indices.push_back(track->GetTargetIndex());
    // Tracks with the same target share an index, numbered by first appearance: "arm" is 0 and the
    // unnamed target is 1. The chain keeps the order of the document.
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 0, 1}));
    // The scale track asks for time="0" and gets a duration of 1 instead.
    EXPECT_FLOAT_EQ(head->GetNext()->GetNext()->GetDuration(), 1.0f);
    auto* event = dynamic_cast<AnimEvent*>(head->GetNext()->GetNext()->GetNext());
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->GetKeys()[0].value, 0); // an unknown event becomes 0

    // Targets: "arm" below the animated node, the rest on the node itself.
    RecordingNode root("root");
    auto* arm = new RecordingNode("arm");
    root.AddChild(arm);
    root.PlayAnimation("hello", 1.0f);
    // No RunAt comes before these checks: the values at time 0 are applied by PlayAnimation
    // itself.
    EXPECT_FLOAT_EQ(arm->GetPosition()->x, 1.0f);
    EXPECT_FLOAT_EQ(arm->GetScale()->x, 2.0f);
    EXPECT_FLOAT_EQ(root.GetRotation(), 1.0f);
    EXPECT_FLOAT_EQ(root.GetPosition()->x, 0.0f);
}

namespace {
// Globals, because the callbacks are plain functions and cannot capture a test's locals. The test
// resets the counter before use.
int g_callbacks = 0;
TransformNode* g_callbackNode = nullptr;
void CountEnd(CallbackArg node)
{
    ++g_callbacks;
    g_callbackNode = FromCallbackArg<TransformNode*>(node);
}
void ReplayOnEnd(CallbackArg node)
{
    ++g_callbacks;
    // "none" was never loaded, so this starts an empty animation. It passes no callback, so the
    // replay does not call this function again.
    FromCallbackArg<TransformNode*>(node)->PlayAnimation("none", 1.0f);
}
} // namespace

TEST_F(AnimationFixture, EndSignalCallbacksRepeatAndStop)
{
    SignalRecorder signals;
    RecordingNode node;
    g_callbacks = 0;

    // An unknown name plays the empty animation for the given time.
    ASSERT_NE(node.PlayAnimationNameCb("nothing", 0.5f, &CountEnd), nullptr);
    RunAt(&node, 0.4f);
    EXPECT_EQ(signals.endCount, 0);
    // Reaching the play time exactly is enough to end the animation.
    RunAt(&node, 0.5f);
    EXPECT_EQ(signals.endCount, 1);
    EXPECT_EQ(g_callbacks, 1);
    EXPECT_EQ(g_callbackNode, &node);

    // A callback that plays again deletes the running Animator inside.
    node.PlayAnimationNameCb("nothing", 1.0f, &ReplayOnEnd);
    RunAt(&node, 1.0f);
    EXPECT_EQ(g_callbacks, 2);
    // This must be the Animator started inside the callback: it is still registered and at time 0,
    // so finishing the old one neither removed nor advanced it.
    Animator* next = AnimationManager::Instance()->FindAnimator(&node);
    ASSERT_NE(next, nullptr);
    EXPECT_FLOAT_EQ(node.GetTime(), 0.0f);

    ASSERT_TRUE(LoadAnimationText("loop.xml", R"(<Splines loop="true">
      <Spline type="position"><Point t="0" x="0"/><Point t="1" x="10"/></Spline></Splines>)"));
    node.PlayAnimation("loop", 1.0f);
    RunAt(&node, 2.3f);
    // Two full rounds are taken off: 2.3 becomes 0.3.
    EXPECT_NEAR(node.GetTime(), 0.3f, 1e-5f);
    RunAt(&node, node.GetTime());
    EXPECT_NEAR(node.GetPosition()->x, 3.0f, 1e-4f);
    // Both signals come from the two "nothing" runs; wrapping around in a loop does not count as
    // an end.
    EXPECT_EQ(signals.endCount, 2);

    // A stop snaps to the end without a signal; pausing holds the clock.
    ASSERT_TRUE(LoadAnimationText("slide.xml", R"(<Splines>
      <Spline type="position"><Point t="0" x="0"/><Point t="1" x="10"/></Spline></Splines>)"));
    node.PlayAnimation("slide", 1.0f);
    node.PauseAnimations(true);
    RunAt(&node, 0.5f);
    EXPECT_FLOAT_EQ(node.GetPosition()->x, 0.0f);
    node.PauseAnimations(false);
    // The same time that had no effect while paused now moves the node halfway, to 5.
    RunAt(&node, 0.5f);
    EXPECT_FLOAT_EQ(node.GetPosition()->x, 5.0f);
    AnimationManager::Instance()->StopAnimator(&node);
    EXPECT_FLOAT_EQ(node.GetPosition()->x, 10.0f);
    EXPECT_EQ(signals.endCount, 2);
}

TEST_F(AnimationFixture, ReplacedChainsAndDyingNodes)
{
    // The chains end at 10 and 50, so the position at half time tells which one is playing: 5 for
    // the old, 25 for the new.
    const char* first = R"(<Splines><Spline type="position"><Point t="0" x="0"/><Point t="1" x="10"/></Spline></Splines>)";
    const char* second = R"(<Splines><Spline type="position"><Point t="0" x="0"/><Point t="1" x="50"/></Spline></Splines>)";
    ASSERT_TRUE(LoadAnimationText("move.xml", first));
    RecordingNode node;
    node.PlayAnimation("move", 1.0f);
    // Replaced while running: same id; the running Animator keeps the old chain.
    ASSERT_TRUE(LoadAnimationText("move.xml", second));
    EXPECT_EQ(AnimationManager::Instance()->IndexOf("move"), 0);
    EXPECT_EQ(AnimationManager::Instance()->GetCount(), 1);
    RunAt(&node, 0.5f);
    EXPECT_FLOAT_EQ(node.GetPosition()->x, 5.0f);
    RunAt(&node, 1.0f);
    // Only a new play picks up the replacement chain.
    node.PlayAnimation("move", 1.0f);
    RunAt(&node, 0.5f);
    EXPECT_FLOAT_EQ(node.GetPosition()->x, 25.0f);

    // A node that dies takes its Animator with it.
    auto* doomed = new RecordingNode("doomed");
    // This handle does not keep the Animator alive; it turns invalid when the Animator is
    // destroyed, which makes the deletion visible to the test.
    ref<Animator> animator(doomed->PlayAnimation("move", 1.0f));
    ASSERT_TRUE(animator.IsValid());
    doomed->Release();
    EXPECT_FALSE(animator.IsValid());
    // Nothing is asserted here: the update just has to get through without touching the dead node
    // or its Animator.
    AnimationManager::Instance()->Update();
}
