#pragma once
// The sound output: one process-wide device with a mixer of its own that
// plays sound buffers. Each buffer holds PCM of its own format and is
// resampled at its own frequency to the output rate. The device backend is
// SDL's audio device; the manual-clock backend has no device and mixes only
// when asked to (tests, benchmarks).
//
// Buffers are named by small integer ids that are never reused, so an id of
// a released buffer stays harmless: every operation on it fails. Without an
// open device every operation is a no-op that fails. All functions are safe
// to call from any thread.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

using SoundBufferId = int;
inline constexpr SoundBufferId kNoSoundBuffer = -1;

struct PcmFormat {
    int channels = 2;       // 1 or 2
    int bitsPerSample = 16; // 8 (unsigned) or 16 (signed, little-endian)
    int sampleRate = 44100;

    // Widened: a damaged file's header may hold any two 16-bit values.
    int BlockAlign() const { return static_cast<int>(static_cast<long long>(channels) * bitsPerSample / 8); }
    bool operator==(const PcmFormat&) const = default;
};

// Status bits. "Exactly playing" is kSoundPlaying alone (a one-shot).
inline constexpr unsigned kSoundPlaying = 0x1;
inline constexpr unsigned kSoundLooping = 0x4;

// Attenuation in hundredths of a decibel.
inline constexpr int kSilentLevel = -10000;
inline constexpr int kFullLevel = 0;
inline constexpr int kMinFrequency = 100;
inline constexpr int kMaxFrequency = 200000;

enum class AudioBackend { Device, ManualClock };

class AudioDevice {
public:
    // Stereo 16-bit output at this rate.
    static constexpr int kOutputRate = 44100;

    // The backend the next Open uses (Device unless set).
    static void SetBackend(AudioBackend backend);
    // True when the device is open or was opened now.
    static bool Open();
    // Releases every buffer and closes the device.
    static void Close();
    static bool IsOpen();

    // A silent, stopped buffer of the given size; frequencyControl allows
    // SetFrequency. kNoSoundBuffer on failure.
    static SoundBufferId CreateBuffer(const PcmFormat& format, std::size_t bytes, bool frequencyControl);
    static void Release(SoundBufferId buffer);
    static bool GetFormat(SoundBufferId buffer, PcmFormat* format);
    static std::size_t GetSize(SoundBufferId buffer);

    // Starts or resumes at the current position.
    static bool Play(SoundBufferId buffer, bool looping);
    // Pauses in place.
    static bool Stop(SoundBufferId buffer);
    static bool SetCurrentPosition(SoundBufferId buffer, std::size_t byte);
    // The play cursor in bytes of the buffer's own format.
    static bool GetCurrentPosition(SoundBufferId buffer, std::size_t* byte);
    static bool GetStatus(SoundBufferId buffer, unsigned* status);
    // level from kSilentLevel to kFullLevel; the gain is 10^(level / 2000).
    static bool SetVolume(SoundBufferId buffer, int level);
    static bool GetVolume(SoundBufferId buffer, int* level);
    // kMinFrequency..kMaxFrequency; fails without frequency control.
    static bool SetFrequency(SoundBufferId buffer, int hz);
    static bool GetFrequency(SoundBufferId buffer, int* hz);

    // A region to write; Unlock copies it into the buffer. The region stays
    // valid until Unlock. Null when the region lies outside the buffer.
    static std::uint8_t* Lock(SoundBufferId buffer, std::size_t offset, std::size_t bytes);
    static bool Unlock(SoundBufferId buffer);

    // Mixes the next frames of every playing buffer into out (stereo,
    // interleaved). The device backend calls it from its own thread.
    static void Mix(std::int16_t* out, int frames);

    // Manual clock: mixes frames and keeps them for TakeOutput.
    static void Advance(int frames);
    static std::vector<std::int16_t> TakeOutput();
};

} // namespace platform
