/*
 * Takes sounds from loading to playback and checks instance limits, pausing, streaming and the
 * lowering of music. A sound must be loaded before PlaySound can answer a handle for its name, and
 * the handle then serves Stop and IsPlaying. For a one-shot the handle is also the device buffer,
 * so level and status are read from it directly; a streamed sound packs its id and instance number
 * instead. Streams and music levels move on through Update, while one-shots run out on the device
 * clock alone.
 */
#include "AudioTestSupport.h"

#include "engine/audio/Volume.h"
#include "engine/core/Log.h"

#include <cmath>

using platform::AudioDevice;
using platform::kSilentLevel;
using platform::kSoundLooping;
using platform::kSoundPlaying;

namespace {

class SoundManagerTest : public AudioTest {
protected:
    SoundManager& Sounds() { return *SoundManager::Instance(); }

    // Fields not set here keep the defaults of SoundDesc; the ducking test fills its own
    // description because it needs the music fields.
    bool Load(const char* name, const std::string& file, int multi = 1, bool stream = false, bool looped = false)
    {
        SoundDesc desc;
        desc.name = name;
        desc.filename = file;
        desc.multi = multi;
        desc.stream = stream;
        desc.looped = looped;
        return Sounds().LoadSound(desc);
    }
};

TEST_F(SoundManagerTest, MultiLimitsTheOverlappingInstances)
{
    // 0.1 s long, and the clock stands still during the plays below, so no instance can run out
    // and free itself.
    ASSERT_TRUE(Load("click", WriteToneWav("click.wav", 4410), 3));
    int handles[3];
    for (int& h : handles)
        h = PlaySound("CLICK", 0.5f); // names ignore case
    EXPECT_NE(handles[0], handles[1]);
    EXPECT_NE(handles[1], handles[2]);
    for (int h : handles) {
        EXPECT_GT(static_cast<unsigned>(h), 1024u) << "a one-shot handle is never read as a stream handle";
        EXPECT_EQ(LevelOf(h), VolumeToLevel(0.375f)); // 0.5 x master 0.75
    }
    // -1 asks for no particular volume; the mix below shows such a play at the full master of
    // 0.75.
    EXPECT_EQ(PlaySound("click", -1.0f), -1) << "all three busy";
    Sounds().Stop(handles[1]);
    EXPECT_EQ(PlaySound("click", -1.0f), handles[1]);
    EXPECT_EQ(PlaySound("nothing", -1.0f), -1);

    // The mix holds the three voices, each at its level.
    const auto gain = [](float volume) { return std::pow(10.0f, static_cast<float>(VolumeToLevel(volume)) / 2000.0f); };
    // The tone is constant, so the playing position does not matter. Levels of -1419 and -416 give
    // gains of about 0.195 and 0.619, and 10000 * (2 * 0.195 + 0.619) is about 10099, well inside
    // 16 bits.
    AudioDevice::TakeOutput();
    Run(0.02, false);
    EXPECT_NEAR(AudioDevice::TakeOutput().at(0), 10000.0f * (2 * gain(0.375f) + gain(0.75f)), 1.0f);
}

TEST_F(SoundManagerTest, LoadRefusesWhatItCannotPlayOrEncode)
{
    EXPECT_FALSE(Load("missing", "missing.wav"));
    EXPECT_FALSE(Load("broken", WriteFile("broken.wav", {'R', 'I', 'F', 'F', 0, 0})));
    // The instance number takes the low four bits of a stream handle, so 0 to 15 is all it can
    // hold.
    EXPECT_FALSE(Load("many", TestStream("stereo_2500ms.ogg"), 17, true)) << "16 instances at most";
    // Ids start at 1. With 63 as the highest and 15 as the last instance, a stream handle reaches
    // at most (63 << 4) | 15 = 1023.
    for (int i = 1; i <= SoundManager::kMaxStreamId; ++i)
        ASSERT_TRUE(Load(FormatText("s%d", i), TestStream("mono_500ms.ogg"), 16, true));
    EXPECT_FALSE(Load("s64", TestStream("mono_500ms.ogg"), 1, true)) << "stream ids stay below 64";
    // The failed load has registered nothing under this name.
    EXPECT_EQ(PlaySound("missing", -1.0f), -1);
    EXPECT_EQ(PlaySound("s63", -1.0f), (63 << 4) | 0);
    EXPECT_EQ(PlaySound("s63", -1.0f), (63 << 4) | 1);
}

TEST_F(SoundManagerTest, PausesOnFocusLossAndResumes)
{
    // "shot" lasts 1 s and outlives the pause below, while "gone" lasts 0.1 s and does not.
    ASSERT_TRUE(Load("shot", WriteToneWav("shot.wav", 44100)));
    ASSERT_TRUE(Load("hum", WriteToneWav("hum.wav", 4410), 1, false, true));
    ASSERT_TRUE(Load("gone", WriteToneWav("gone.wav", 4410)));
    const int shot = PlaySound("shot", 1.0f);
    const int hum = PlaySound("hum", 1.0f);
    const int gone = PlaySound("gone", 1.0f);
    const int level = VolumeToLevel(0.75f);

    Sounds().PauseAll();
    EXPECT_EQ(StatusOf(shot), kSoundPlaying) << "a one-shot plays on, muted";
    EXPECT_EQ(LevelOf(shot), kSilentLevel);
    EXPECT_EQ(StatusOf(hum), 0u) << "a looped sound stops in place";
    // Without updates, only the device clock moves: "gone" ends and its single instance becomes
    // free for the play further down.
    Run(0.2, false); // "gone" runs out while paused

    ASSERT_TRUE(Load("loop2", WriteToneWav("loop2.wav", 4410), 1, false, true));
    const int late = PlaySound("loop2", 1.0f);
    EXPECT_EQ(StatusOf(late), 0u) << "looped sounds wait for the focus";
    const int quiet = PlaySound("gone", 1.0f);
    EXPECT_EQ(StatusOf(quiet), kSoundPlaying);
    EXPECT_EQ(LevelOf(quiet), kSilentLevel);

    Sounds().ResumeAll();
    EXPECT_EQ(LevelOf(shot), level);
    EXPECT_EQ(StatusOf(hum), kSoundPlaying | kSoundLooping);
    EXPECT_EQ(LevelOf(hum), level);
    EXPECT_EQ(StatusOf(late), kSoundPlaying | kSoundLooping);
    EXPECT_EQ(LevelOf(late), level);
    // This sound was started muted, so ResumeAll must know the volume asked for at that time, not
    // a level read before the pause.
    EXPECT_EQ(LevelOf(quiet), level);
    EXPECT_EQ(quiet, gone);
}

TEST_F(SoundManagerTest, StreamedSoundsRefillAndFreeTheirInstance)
{
    ASSERT_TRUE(Load("rain", TestStream("stereo_2500ms.ogg"), 1, true));
    const int handle = PlaySound("rain", 1.0f);
    // The first stream gets id 1 and its first instance is 0, which makes the handle 16.
    ASSERT_EQ(handle, 1 << 4);
    EXPECT_TRUE(Sounds().IsPlaying(handle));
    EXPECT_EQ(PlaySound("rain", 1.0f), -1) << "its one instance streams";

    // 2.5 s: the last samples lie in segment 2; leaving it frees the instance.
    Run(2.96);
    EXPECT_TRUE(Sounds().IsPlaying(handle));
    Run(0.1);
    EXPECT_FALSE(Sounds().IsPlaying(handle));

    // Stop releases at once; the next play opens the stream from its start.
    const int again = PlaySound("rain", 1.0f);
    EXPECT_EQ(again, handle);
    Run(0.5);
    Sounds().Stop(again);
    EXPECT_FALSE(Sounds().IsPlaying(again));
    Sounds().PauseAll();
    Sounds().ResumeAll();
    EXPECT_FALSE(Sounds().IsPlaying(again)) << "a stopped stream is not resumed";
    // The single instance is free again, so the stop released it and the resume did not take it
    // back.
    EXPECT_EQ(PlaySound("rain", 1.0f), handle);
}

TEST_F(SoundManagerTest, DuckingLowersAndRestoresTheMusic)
{
    MusicManager& music = *MusicManager::Instance();
    ASSERT_TRUE(music.AddMusic("theme", TestStream("stereo_2500ms.ogg").c_str(), 1.0f, true));
    music.SetCrossFadeTime(0.1f);
    const int slot = music.Play("theme");
    Run(0.2);
    EXPECT_EQ(LevelOf(slot), VolumeToLevel(0.75f));

    SoundDesc desc;
    desc.name = "bell";
    // 441 frames are only 10 ms: the music stays lowered for the 2 s of musicTime, not for the
    // length of the sound.
    desc.filename = WriteToneWav("bell.wav", 441);
    desc.musicVolume = 0.3f;
    desc.musicTime = 2.0f;
    ASSERT_TRUE(Sounds().LoadSound(desc));
    PlaySound("bell", -1.0f);
    // Two steps are enough to lower the music to 0.75 * 0.3 = 0.225. The checks that follow are at
    // 1.94 s, still lowered, and 2.04 s, restored, on either side of the 2 s.
    Run(0.04);
    EXPECT_EQ(LevelOf(slot), VolumeToLevel(0.75f * 0.3f));
    Run(1.9);
    EXPECT_EQ(LevelOf(slot), VolumeToLevel(0.75f * 0.3f));
    Run(0.1);
    EXPECT_EQ(LevelOf(slot), VolumeToLevel(0.75f));
}

} // namespace
