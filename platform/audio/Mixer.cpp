/*
 * Resamples one voice by linear interpolation and adds it, scaled by its gain, to a float
 * accumulator. The 16.16 position carries over between calls, so consecutive blocks join without a
 * gap.
 */
#include "platform/audio/Mixer.h"

#include <cmath>
#include <cstring>

namespace platform {

float LevelToGain(int level)
{
    // The lowest level is forced to true silence, where the formula would still leave 0.00001;
    // -2000 gives 0.1.
    if (level <= kSilentLevel)
        return 0.0f;
    return std::pow(10.0f, static_cast<float>(level) / 2000.0f);
}

namespace {

// One channel of one frame as a 16-bit value.
inline float SampleAt(const MixVoice& voice, std::size_t frame, int channel)
{
    const std::uint8_t* p = voice.data.data() + frame * static_cast<std::size_t>(voice.format.BlockAlign());
    if (voice.format.bitsPerSample == 8)
        return static_cast<float>((static_cast<int>(p[channel]) - 128) * 256);
    std::int16_t s;
    std::memcpy(&s, p + channel * 2, 2);
    return static_cast<float>(s);
}

} // namespace

void MixVoiceInto(MixVoice& voice, float* acc, int frames, int outputRate)
{
    const std::uint64_t count = voice.FrameCount();
    if (!voice.playing || count == 0)
        return;
    const std::uint64_t end = count << 16;
    // Source frames per output frame: 22050 Hz into 44100 gives 0x8000, half a frame.
    const std::uint64_t step = (static_cast<std::uint64_t>(voice.frequency) << 16) / static_cast<std::uint64_t>(outputRate);
    const bool stereo = voice.format.channels == 2;
    const float gain = voice.gain;

    for (int i = 0; i < frames; ++i) {
        if (voice.position >= end) {
            if (!voice.looping) {
                voice.playing = false;
                voice.position = 0;
                return;
            }
            // The remainder keeps the fraction across the loop point and copes with a step longer
            // than the whole buffer.
            voice.position %= end;
        }
        const std::uint64_t frame = voice.position >> 16;
        const float t = static_cast<float>(voice.position & 0xFFFF) / 65536.0f;
        std::uint64_t next = frame + 1;
        // A loop blends its last frame into its first; a one-shot holds its last.
        if (next >= count)
            next = voice.looping ? 0 : frame;
        float left = SampleAt(voice, frame, 0);
        float right = stereo ? SampleAt(voice, frame, 1) : left;
        if (t > 0.0f) {
            const float nextLeft = SampleAt(voice, next, 0);
            const float nextRight = stereo ? SampleAt(voice, next, 1) : nextLeft;
            left += (nextLeft - left) * t;
            right += (nextRight - right) * t;
        }
        acc[2 * i] += left * gain;
        acc[2 * i + 1] += right * gain;
        voice.position += step;
    }
    // Stops a voice that ended exactly with this block, so its status is right without waiting for
    // the next mix.
    if (voice.position >= end && !voice.looping) {
        voice.playing = false;
        voice.position = 0;
    }
}

} // namespace platform
