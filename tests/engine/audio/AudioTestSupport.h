/*
 * Tests build WAV bytes in memory, write them to disk and hand the path to the code under test,
 * while a fixture opens the audio device on a clock that tests advance by hand. Run ties the parts
 * together: it moves the device clock one step and then updates whichever managers exist, so fades
 * and refills keep pace with the output. Levels and status are read back from the device, not from
 * the managers.
 */
#pragma once
// Shared by the audio tests: the manual-clock device, small WAV files, and
// the test streams.

#include "engine/audio/MusicManager.h"
#include "engine/audio/SoundManager.h"
#include "platform/audio/AudioDevice.h"
#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

inline std::string TestStream(const char* name) { return std::string(QH_SOURCE_DIR) + "/tests/engine/audio/data/" + name; }

// Writes the lowest byte first: 22050 is 0x5622, so two bytes come out as 22 56. bytes must not
// exceed 4, since a shift by 32 or more is undefined here.
inline void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline void PutTag(std::vector<std::uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// A RIFF/WAVE file of 16-bit PCM; formatTag, the chunk sizes and the data
// size field can be bent to make damaged files.
inline std::vector<std::uint8_t> MakeWav(const std::vector<std::int16_t>& samples, int channels, int rate, int formatTag = 1)
{
    std::vector<std::uint8_t> out;
    PutTag(out, "RIFF");
    // The RIFF size stays 0, so a test that expects such a file to load also pins that this field
    // is not enforced.
    PutLe(out, 0, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLe(out, 16, 4);
    PutLe(out, static_cast<std::uint32_t>(formatTag), 2);
    PutLe(out, static_cast<std::uint32_t>(channels), 2);
    PutLe(out, static_cast<std::uint32_t>(rate), 4);
    PutLe(out, static_cast<std::uint32_t>(rate * channels * 2), 4);
    PutLe(out, static_cast<std::uint32_t>(channels * 2), 2);
    PutLe(out, 16, 2);
    PutTag(out, "data");
    PutLe(out, static_cast<std::uint32_t>(samples.size() * 2), 4);
    for (std::int16_t s : samples)
        PutLe(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

inline std::string WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    test_support::WriteFileBytes(name, bytes);
    return name;
}

// A one-shot test sound: n frames of a constant 16-bit stereo value.
inline std::string WriteToneWav(const std::string& name, int frames, std::int16_t value = 10000)
{
    // The value fills both channels, hence frames * 2 samples; 4410 frames last 0.1 s.
    return WriteFile(name, MakeWav(std::vector<std::int16_t>(static_cast<std::size_t>(frames) * 2, value), 2, 44100));
}

inline int LevelOf(int buffer)
{
    // 1 lies above the full level of 0, so a read that writes nothing cannot pass for a real
    // level.
    int level = 1;
    platform::AudioDevice::GetVolume(buffer, &level);
    return level;
}

inline unsigned StatusOf(int buffer)
{
    // A read that writes nothing looks like a stopped buffer here; to tell a released one apart,
    // check the result of GetStatus itself.
    unsigned status = 0;
    platform::AudioDevice::GetStatus(buffer, &status);
    return status;
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::AudioDevice::SetBackend(platform::AudioBackend::ManualClock);
        ASSERT_TRUE(platform::AudioDevice::Open());
    }
    void TearDown() override
    {
        // The managers hold buffers of the device, so they go before it closes.
        Singleton<MusicManager>::Destroy();
        Singleton<SoundManager>::Destroy();
        platform::AudioDevice::Close();
    }

    // Plays the clock forward in 20 ms steps, refilling like the music thread.
    static void Run(double seconds, bool refill = true)
    {
        // The 0.5 rounds to the nearest step; plain truncation could lose one when the division
        // lands just under a whole number.
        const int steps = static_cast<int>(seconds / 0.02 + 0.5);
        for (int i = 0; i < steps; ++i) {
            // 882 frames are 20 ms at 44100 Hz, matching the 0.02 given to the managers.
            platform::AudioDevice::Advance(882);
            if (refill) {
                // Instance() would create a missing manager, so existence is asked first.
                if (Singleton<MusicManager>::Exists())
                    MusicManager::Instance()->Update(0.02f);
                if (Singleton<SoundManager>::Exists())
                    SoundManager::Instance()->Update(0.02f);
            }
        }
    }
};
