#pragma once
// The mixer's view of one sound buffer: its PCM, format, play state, gain
// and resampling step, and how it is added into the output.

#include "platform/audio/AudioDevice.h"

#include <cstdint>
#include <vector>

namespace platform {

struct MixVoice {
    PcmFormat format;
    std::vector<std::uint8_t> data;
    bool frequencyControl = false;
    bool playing = false;
    bool looping = false;
    int level = kFullLevel;
    float gain = 1.0f;
    int frequency = 44100;
    // Play position in frames, 16.16 fixed point.
    std::uint64_t position = 0;

    // Staging region between Lock and Unlock.
    std::vector<std::uint8_t> staging;
    std::size_t stagingOffset = 0;
    bool locked = false;

    std::size_t FrameCount() const { return data.size() / static_cast<std::size_t>(format.BlockAlign()); }
};

// 10^(level / 2000), 0 at kSilentLevel.
float LevelToGain(int level);

// Adds frames of the voice, resampled to outputRate, into acc (stereo
// interleaved floats) and advances it; a non-looping voice that runs out
// stops and rewinds.
void MixVoiceInto(MixVoice& voice, float* acc, int frames, int outputRate);

} // namespace platform
