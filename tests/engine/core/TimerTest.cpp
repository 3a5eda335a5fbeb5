/*
 * Drives Timer with a hand-moved clock, so that frame times are exact and no real time passes.
 * Each test sets the clock and then calls Update, which measures the step since the last call; the
 * smoothed delta, blink state and channels follow from it.
 */
#include "engine/core/Timer.h"

#include <gtest/gtest.h>

namespace {

// A clock the test moves by hand, in milliseconds.
struct FakeClock {
    std::int64_t now = 0;
    TimerClock Make()
    {
        TimerClock clock;
        // The clock keeps a pointer to this object, so the FakeClock must outlive the timer. With
        // a frequency of 1000, one count is one millisecond.
        clock.counter = [](void* self) { return static_cast<FakeClock*>(self)->now; };
        clock.context = this;
        clock.frequency = 1000;
        return clock;
    }
};

TEST(TimerTest, SmoothsAndClampsFrameTimes)
{
    FakeClock fake;
    Timer timer(fake.Make());
    EXPECT_EQ(timer.GetDelta(), 0.0f);
    // A long frame enters the ring and the current half as 0.08.
    fake.now = 500;
    timer.Update();
    EXPECT_FLOAT_EQ(timer.GetFrameTime(), 0.5f);
    double clamped = double(0.08f);
    // The ring holds 20 samples that start at 0.01, and one is now 0.08: the mean is 0.27 / 20 =
    // 0.0135. Half of that plus half of 0.08 gives 0.04675. GetFrameTime still reports the
    // unclamped 0.5.
    double expected = 0.5 * ((19 * double(0.01f) + clamped) / 20) + 0.5 * clamped;
    EXPECT_FLOAT_EQ(timer.GetDelta(), float(expected));

    // A steady 20 ms settles to 20 ms once the ring is full of it.
    for (int i = 0; i < 20; ++i) {
        // Twenty updates replace all 20 samples, including the long one.
        fake.now += 20;
        timer.Update();
    }
    EXPECT_NEAR(timer.GetDelta(), 0.02f, 1e-6);

    timer.ResetSamples();
    EXPECT_EQ(timer.GetDelta(), 0.01f);
}

TEST(TimerTest, ClockGoingBackwardsGivesAnEmptyFrame)
{
    FakeClock fake;
    fake.now = 1000;
    Timer timer(fake.Make());
    // The clock steps back by 100 ms, which must count as a frame of zero length and not a
    // negative one.
    fake.now = 900;
    timer.Update();
    EXPECT_EQ(timer.GetFrameTime(), 0.0f);
    EXPECT_GE(timer.GetDelta(), 0.0f);
}

TEST(TimerTest, BlinkPhaseRestartsAtZero)
{
    FakeClock fake;
    Timer timer(fake.Make());
    // 0.08 s clamped frames: the delta climbs toward 0.08.
    bool sawOff = false;
    bool sawOnAgain = false;
    // Forty frames of 80 ms are enough to see the blink go off and come on again; the second flag
    // is set only after the first.
    for (int i = 0; i < 40; ++i) {
        fake.now += 80;
        timer.Update();
        if (!timer.IsBlinkOn())
            sawOff = true;
        else if (sawOff)
            sawOnAgain = true;
    }
    EXPECT_TRUE(sawOff);
    EXPECT_TRUE(sawOnAgain);
}

TEST(TimerTest, ChannelsAdvanceOnlyOnTime)
{
    struct Case {
        const char* name;
        int id;
    };
    // Only the exact lower-case "time" is channel 0. Other text, even empty, gives 1, and null
    // gives -1.
    const Case cases[] = {{"time", 0}, {"Time", 1}, {"", 1}, {nullptr, -1}};
    for (const Case& k : cases)
        EXPECT_EQ(Timer::GetChannelId(k.name), k.id) << (k.name ? k.name : "null");

    FakeClock fake;
    Timer timer(fake.Make());
    fake.now = 16;
    timer.Update();
    // Channel 0 adds the smoothed delta to the value; the other ids return it unchanged.
    EXPECT_FLOAT_EQ(timer.Advance(0, 1.0f), 1.0f + timer.GetDelta());
    EXPECT_EQ(timer.Advance(1, 1.0f), 1.0f);
    EXPECT_EQ(timer.Advance(-1, 1.0f), 1.0f);
}

} // namespace
