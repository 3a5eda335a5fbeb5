/*
 * Plays registered music through the manager's two slots and reads the device buffers behind them
 * to check fades, focus changes, the end of non-looping music and the refill thread. All but the
 * thread test move time with Run, which updates the manager on the test's own thread; the thread
 * test advances the clock and leaves refilling to the manager. While fading, a level is master
 * volume times the music's own volume times its share of the fade.
 */
#include "AudioTestSupport.h"

#include "engine/audio/Volume.h"

#include <chrono>
#include <thread>

using platform::AudioDevice;
using platform::kNoSoundBuffer;
using platform::kSilentLevel;

namespace {

class MusicManagerTest : public AudioTest {
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        // "menu" and "once" share a stream and differ only in looping. "mono" has a volume of 0.5,
        // so a level shows whether a music's own volume was applied.
        ASSERT_TRUE(Music().AddMusic("menu", TestStream("stereo_2500ms.ogg").c_str(), 1.0f, true));
        ASSERT_TRUE(Music().AddMusic("mono", TestStream("mono_500ms.ogg").c_str(), 0.5f, true));
        ASSERT_TRUE(Music().AddMusic("once", TestStream("stereo_2500ms.ogg").c_str(), 1.0f, false));
    }
    MusicManager& Music() { return *MusicManager::Instance(); }
};

TEST_F(MusicManagerTest, CrossFadesBetweenTheTwoSlots)
{
    EXPECT_FALSE(Music().AddMusic("menu", TestStream("mono_500ms.ogg").c_str(), 1.0f, true)) << "exists";
    EXPECT_FALSE(Music().AddMusic("none", "missing.ogg", 1.0f, true));
    // The refused AddMusic has left no entry behind that could be played.
    EXPECT_EQ(Music().Play("none"), -1);

    const int first = Music().Play("menu");
    ASSERT_NE(first, kNoSoundBuffer);
    EXPECT_EQ(LevelOf(first), kSilentLevel) << "a new music starts silent";
    // Names ignore case, so this is the current music: -1 means no new slot was taken, not that
    // playback failed.
    EXPECT_EQ(Music().Play("MENU"), -1) << "the music that plays goes on";
    Run(3.0);
    EXPECT_EQ(LevelOf(first), VolumeToLevel(0.75f));

    const int second = Music().Play("mono");
    ASSERT_NE(second, kNoSoundBuffer);
    EXPECT_EQ(Music().GetPlayingName(), "mono");
    // Halfway, the new music is at 0.5 * 0.75 * 0.5 = 0.1875 and the old one at 0.5 * 0.75 =
    // 0.375. The last point lies one step past the end of the fade.
    const struct {
        double after;  // seconds into the 3 s fade
        float b;       // share of the old music
    } points[] = {{0.02, 1.0f - 0.02f / 3.0f}, {1.5, 0.5f}, {3.02, 0.0f}};
    double at = 0;
    for (const auto& p : points) {
        // Run takes a duration, so only the time since the previous point is played: 0.02, then
        // 1.48, then 1.52 s.
        Run(p.after - at);
        at = p.after;
        SCOPED_TRACE(p.after);
        EXPECT_NEAR(LevelOf(second), VolumeToLevel((1.0f - p.b) * 0.75f * 0.5f), 2);
        if (p.b > 0) {
            EXPECT_NEAR(LevelOf(first), VolumeToLevel(p.b * 0.75f), 2);
        }
    }
    EXPECT_EQ(StatusOf(first), 0u) << "the old slot stops at the end of the fade";
    EXPECT_EQ(StatusOf(second), platform::kSoundPlaying | platform::kSoundLooping);

    // Back into the first slot: its ring has another format and is made anew.
    ASSERT_TRUE(Music().AddMusic("mono too", TestStream("mono_500ms.ogg").c_str(), 1.0f, true));
    const int third = Music().Play("mono too");
    EXPECT_NE(third, kNoSoundBuffer);
    EXPECT_NE(third, first);
    unsigned status = 0;
    EXPECT_FALSE(AudioDevice::GetStatus(first, &status)) << "the old ring is released";
}

TEST_F(MusicManagerTest, FocusAndVolumeGoToTheCurrentSlot)
{
    const int slot = Music().Play("mono");
    // Past the 3 s fade. "mono" now stands at 0.75 * 0.5, so the level of 0.75 after Resume shows
    // that its own volume is left out there.
    Run(3.1);
    Music().StopAll();
    EXPECT_EQ(StatusOf(slot), 0u);
    Music().Resume();
    EXPECT_EQ(StatusOf(slot), platform::kSoundPlaying | platform::kSoundLooping);
    EXPECT_EQ(LevelOf(slot), VolumeToLevel(0.75f)) << "the master alone";
    Music().SetVolume(0.5f);
    EXPECT_EQ(Music().GetVolume(), 0.5f);
    EXPECT_EQ(LevelOf(slot), VolumeToLevel(0.5f));
}

TEST_F(MusicManagerTest, NonLoopingMusicRaisesTheFinishedFlagOnce)
{
    // The lambda captures nothing, so the counter has to be static; the reset keeps a repeated run
    // in the same process from starting at 1.
    static int calls = 0;
    calls = 0;
    const int slot = Music().PlayWithCallback("once", [](CallbackArg) { ++calls; });
    // 2.5 s: the last samples lie in segment 2; the flag rises as the cursor leaves it.
    Run(2.96);
    // Segment 2 covers seconds 2 to 3. After 2.96 s the cursor is still inside it; the next 0.1 s
    // takes it past 3.
    EXPECT_FALSE(Music().TakeFinishedFlag());
    Run(0.1);
    EXPECT_TRUE(Music().TakeFinishedFlag());
    EXPECT_TRUE(Music().Invoke(0));
    EXPECT_EQ(calls, 1);
    // 5 s is longer than one round of the four-second ring, so passing the same segments again
    // must not raise the flag.
    Run(5.0);
    EXPECT_FALSE(Music().TakeFinishedFlag()) << "only once";
    EXPECT_EQ(StatusOf(slot), platform::kSoundPlaying | platform::kSoundLooping) << "plays on over silence";
    // Drops the output that still holds the music, leaving only the second played next.
    AudioDevice::TakeOutput();
    Run(1.0);
    for (std::int16_t s : AudioDevice::TakeOutput())
        ASSERT_EQ(s, 0);
}

TEST_F(MusicManagerTest, ThreadRefillsAndEndsBeforeTheSlotsClose)
{
    // The short fade is over well inside the first second, which the count of silent values below
    // leaves out.
    Music().SetCrossFadeTime(0.01f);
    ASSERT_TRUE(Music().StartThread());
    const int slot = Music().Play("menu");
    // Play 4 s of clock while the thread refills: no stale ring, only music.
    for (int i = 0; i < 200; ++i) {
        // The clock runs up to ten times faster than real time here, so the thread has to fill a
        // one-second segment in a fraction of that.
        AudioDevice::Advance(882);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (i % 50 == 49) // give the thread time to catch up now and then
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    ASSERT_NE(slot, kNoSoundBuffer);
    // Seconds 1 to 3 come from segments only the thread filled.
    const std::vector<std::int16_t> out = AudioDevice::TakeOutput();
    ASSERT_GE(out.size(), 4u * 88200);
    std::size_t silent = 0;
    // Music may hold zeros of its own, so up to 2000 of these 176400 values are tolerated; a
    // segment left empty would give 88200.
    for (std::size_t i = 88200; i < 3 * 88200; ++i)
        silent += out[i] == 0;
    EXPECT_LT(silent, 2000u);
    // The sound manager's destruction ends the thread too, whichever goes first.
    Singleton<SoundManager>::Destroy();
    Singleton<MusicManager>::Destroy();
    EXPECT_FALSE(AudioDevice::IsOpen());
}

} // namespace
