// The device backend end to end, over SDL's file-writing audio driver.

#include "platform/audio/AudioDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

using namespace platform;

TEST(SdlAudioBackend, WritesSilenceThenTheSoundPlayed)
{
    // SDL reads these when its audio starts, so they must be set before the device is opened.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "sdl_disk_out.raw", 1);
    setenv("SDL_DISKAUDIODELAY", "5", 1);
    AudioDevice::SetBackend(AudioBackend::Device);
    ASSERT_TRUE(AudioDevice::Open());
    // Lets the driver write with no buffer playing, which makes the silent start of the file.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));

    // 2000 bytes are 1000 mono frames, about 45 ms at 22050 Hz, so the sound must loop to last the
    // 300 ms below.
    const SoundBufferId id = AudioDevice::CreateBuffer({1, 16, 22050}, 2000, true);
    std::uint8_t* region = AudioDevice::Lock(id, 0, 2000);
    ASSERT_NE(region, nullptr);
    for (int i = 0; i < 1000; ++i) {
        // A square wave, ten samples at each level.
        const std::int16_t s = (i / 10) % 2 ? 8000 : -8000;
        std::memcpy(region + 2 * i, &s, 2);
    }
    AudioDevice::Unlock(id);
    AudioDevice::Play(id, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Ends the writing before the file is read.
    AudioDevice::Close();

    std::FILE* f = std::fopen("sdl_disk_out.raw", "rb");
    ASSERT_NE(f, nullptr);
    std::vector<std::int16_t> out(1 << 20);
    // Cut to the number of whole samples read.
    out.resize(std::fread(out.data(), 2, out.size(), f));
    std::fclose(f);
    ASSERT_GT(out.size(), 8000u);
    std::size_t first = 0;
    while (first < out.size() && out[first] == 0)
        ++first;
    EXPECT_GT(first, 2000u) << "silent before the sound starts";
    ASSERT_LT(first, out.size()) << "signal after";
    int peak = 0;
    for (std::size_t i = first; i < out.size(); ++i)
        peak = std::max(peak, std::abs(static_cast<int>(out[i])));
    // Resampling between -8000 and 8000 must not overshoot, and the default level must not weaken
    // the sound.
    EXPECT_EQ(peak, 8000);
}
