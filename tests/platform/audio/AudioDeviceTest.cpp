/*
 * Checks the software mixer sample by sample, with a backend whose clock moves when the test says
 * so. A test fills a buffer through lock, copy and unlock, plays it, advances the clock by a
 * number of stereo frames and takes the mixed output for an exact comparison. The device is opened
 * before each test and closed after it. The remaining tests cover refused settings, released ids
 * and calls made with no device open.
 */
#include "platform/audio/AudioDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace platform;

namespace {

class AudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Chosen before the device is opened. With this backend the output depends on the frames
        // advanced and not on how fast the machine runs.
        AudioDevice::SetBackend(AudioBackend::ManualClock);
        ASSERT_TRUE(AudioDevice::Open());
    }
    void TearDown() override { AudioDevice::Close(); }

    static SoundBufferId MakeBuffer(const PcmFormat& format, const std::vector<std::uint8_t>& bytes, bool frequencyControl = true)
    {
        const SoundBufferId id = AudioDevice::CreateBuffer(format, bytes.size(), frequencyControl);
        // A buffer that was refused or can't be locked gives null here, and the caller then gets
        // the same "no buffer" id in both cases.
        std::uint8_t* region = AudioDevice::Lock(id, 0, bytes.size());
        if (!region)
            return kNoSoundBuffer;
        std::memcpy(region, bytes.data(), bytes.size());
        AudioDevice::Unlock(id);
        return id;
    }

    // Copies the samples in the machine's own byte order, two bytes each, as the 16-bit formats
    // take them.
    static std::vector<std::uint8_t> Pcm16(const std::vector<std::int16_t>& samples)
    {
        std::vector<std::uint8_t> bytes(samples.size() * 2);
        std::memcpy(bytes.data(), samples.data(), bytes.size());
        return bytes;
    }
};

TEST_F(AudioDeviceTest, MixesEachFormatAtItsLevelAndFrequency)
{
    struct Case {
        const char* what;
        PcmFormat format;
        std::vector<std::uint8_t> data;
        int level;
        int frequency;
        std::vector<std::int16_t> expected; // first stereo frames of the output
    };
    const Case cases[] = {
        {"16-bit stereo, full", {2, 16, 44100}, Pcm16({1000, -1000, 2000, -2000}), 0, 44100, {1000, -1000, 2000, -2000}},
        {"16-bit stereo, -20 dB", {2, 16, 44100}, Pcm16({10000, -10000, 20000, -20000}), -2000, 44100, {1000, -1000, 2000, -2000}},
        {"16-bit mono to both sides", {1, 16, 44100}, Pcm16({300, 600}), 0, 44100, {300, 300, 600, 600}},
        {"8-bit mono, unsigned", {1, 8, 44100}, {0x80, 0x90, 0x70}, 0, 44100, {0, 0, 4096, 4096, -4096, -4096}},
        {"half rate is resampled", {1, 16, 22050}, Pcm16({0, 1000, 2000}), 0, 22050, {0, 0, 500, 500, 1000, 1000, 1500, 1500}},
        {"silent level", {2, 16, 44100}, Pcm16({30000, 30000}), kSilentLevel, 44100, {0, 0}},
    };
    // Levels are hundredths of a decibel: -2000 is -20 dB, a factor of 0.1, so 10000 becomes 1000.
    // An 8-bit sample is centred on 0x80 and widened by 256: (0x90 - 0x80) * 256 = 4096. At 22050
    // Hz a source frame lasts two output frames, and the one between 0 and 1000 is 500.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SoundBufferId id = MakeBuffer(c.format, c.data);
        ASSERT_NE(id, kNoSoundBuffer);
        ASSERT_TRUE(AudioDevice::SetVolume(id, c.level));
        ASSERT_TRUE(AudioDevice::SetFrequency(id, c.frequency));
        ASSERT_TRUE(AudioDevice::Play(id, false));
        // The expected list interleaves left and right, so its frames are half its length.
        AudioDevice::Advance(static_cast<int>(c.expected.size() / 2));
        EXPECT_EQ(AudioDevice::TakeOutput(), c.expected);
        // Released so that the next case is mixed alone.
        AudioDevice::Release(id);
    }
}

TEST_F(AudioDeviceTest, PlaysOnceOrLoopingAndStopsInPlace)
{
    const SoundBufferId id = MakeBuffer({1, 16, 44100}, Pcm16({1, 2, 3}));
    unsigned status = 99;

    ASSERT_TRUE(AudioDevice::Play(id, false));
    ASSERT_TRUE(AudioDevice::GetStatus(id, &status));
    EXPECT_EQ(status, kSoundPlaying);
    // Three frames of sound and two beyond the end, which must come out as silence.
    AudioDevice::Advance(5);
    EXPECT_EQ(AudioDevice::TakeOutput(), (std::vector<std::int16_t>{1, 1, 2, 2, 3, 3, 0, 0, 0, 0}));
    AudioDevice::GetStatus(id, &status);
    EXPECT_EQ(status, 0u) << "a one-shot stops at its end";

    // The one-shot ran to its end, yet this play starts at the first sample again, as the output
    // below shows.
    AudioDevice::Play(id, true);
    AudioDevice::GetStatus(id, &status);
    EXPECT_EQ(status, kSoundPlaying | kSoundLooping);
    // Four frames of a three-frame loop give 1, 2, 3, 1, so the cursor stands at frame 1, which is
    // byte 2.
    AudioDevice::Advance(4);
    AudioDevice::Stop(id);
    std::size_t cursor = 0;
    AudioDevice::GetCurrentPosition(id, &cursor);
    EXPECT_EQ(cursor, 2u) << "one frame of 2 bytes into the second round";
    // One frame while stopped gives the pair of zeros in the output and leaves the cursor where it
    // was. The next play goes on with 2 and 3.
    AudioDevice::Advance(1);
    AudioDevice::Play(id, true);
    AudioDevice::Advance(2);
    EXPECT_EQ(AudioDevice::TakeOutput(), (std::vector<std::int16_t>{1, 1, 2, 2, 3, 3, 1, 1, 0, 0, 2, 2, 3, 3}));

    // Positions are in bytes: 4 is the third 16-bit sample. The buffer is still looping, so the
    // move takes effect without another play.
    AudioDevice::SetCurrentPosition(id, 4);
    AudioDevice::Advance(1);
    EXPECT_EQ(AudioDevice::TakeOutput(), (std::vector<std::int16_t>{3, 3}));
}

TEST_F(AudioDeviceTest, ControlsAreCheckedAndReadBack)
{
    const SoundBufferId plain = MakeBuffer({2, 16, 32000}, Pcm16({0, 0}), false);
    const SoundBufferId tunable = MakeBuffer({2, 16, 32000}, Pcm16({0, 0}), true);
    int value = 0;

    EXPECT_FALSE(AudioDevice::SetFrequency(plain, 44100)) << "no frequency control";
    EXPECT_TRUE(AudioDevice::GetFrequency(plain, &value));
    EXPECT_EQ(value, 32000);
    // The limits themselves are allowed, as the maximum shows below; one step past either is
    // refused.
    EXPECT_FALSE(AudioDevice::SetFrequency(tunable, kMinFrequency - 1));
    EXPECT_FALSE(AudioDevice::SetFrequency(tunable, kMaxFrequency + 1));
    EXPECT_TRUE(AudioDevice::SetFrequency(tunable, kMaxFrequency));

    EXPECT_TRUE(AudioDevice::SetVolume(plain, -1234));
    AudioDevice::GetVolume(plain, &value);
    EXPECT_EQ(value, -1234);
    // Levels run from the silent level up to 0, so a sound can be made quieter but not louder.
    EXPECT_FALSE(AudioDevice::SetVolume(plain, 1));
    EXPECT_FALSE(AudioDevice::SetVolume(plain, kSilentLevel - 1));

    // The buffer holds 4 bytes, and 2 + 4 reaches byte 6.
    EXPECT_EQ(AudioDevice::Lock(plain, 2, 4), nullptr) << "region past the end";
    ASSERT_NE(AudioDevice::Lock(plain, 0, 4), nullptr);
    EXPECT_EQ(AudioDevice::Lock(plain, 0, 4), nullptr) << "already locked";
    EXPECT_TRUE(AudioDevice::Unlock(plain));

    // A released id names nothing, even after new buffers were made.
    AudioDevice::Release(plain);
    // Made after the release, so a device that handed the old id out again would be found here.
    const SoundBufferId later = MakeBuffer({2, 16, 32000}, Pcm16({0, 0}));
    EXPECT_NE(later, plain);
    EXPECT_FALSE(AudioDevice::Play(plain, false));
    EXPECT_FALSE(AudioDevice::SetVolume(plain, 0));
    EXPECT_EQ(AudioDevice::Lock(plain, 0, 4), nullptr);
}

TEST_F(AudioDeviceTest, WithoutDeviceEverythingIsAHarmlessNoOp)
{
    // Made while the device is open and kept past the close, so the calls below get an id that was
    // once valid.
    const SoundBufferId id = MakeBuffer({2, 16, 44100}, Pcm16({5, 5}));
    AudioDevice::Close();
    unsigned status = 0;
    EXPECT_FALSE(AudioDevice::IsOpen());
    EXPECT_EQ(AudioDevice::CreateBuffer({2, 16, 44100}, 4, true), kNoSoundBuffer);
    EXPECT_FALSE(AudioDevice::Play(id, false));
    EXPECT_FALSE(AudioDevice::GetStatus(id, &status));
    EXPECT_EQ(AudioDevice::Lock(id, 0, 4), nullptr);
    // These two return nothing to check; the empty output after them shows that advancing mixed
    // nothing.
    AudioDevice::Release(id);
    AudioDevice::Advance(10);
    EXPECT_TRUE(AudioDevice::TakeOutput().empty());
}

} // namespace
