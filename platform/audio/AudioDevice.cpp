/*
 * Keeps a table of PCM voices behind one mutex and mixes the playing ones into 16-bit stereo. Open
 * starts SDL, whose callback thread then pulls frames through Mix; with the manual clock there is
 * no such thread, and Advance collects mixed frames that TakeOutput hands over. The buffer
 * functions find their voice by id under the same mutex, so a change lands between two mixes. SDL
 * itself is opened and closed outside the mutex, because its callback needs it.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/audio/Mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace platform {

namespace {

// Ids start well above the stream handles of the sound effects (<= 1024),
// so a buffer id never reads as one of them.
constexpr SoundBufferId kFirstBufferId = 0x10000;

// The mutex guards everything here. sdlDevice is 0 while closed and under the manual clock, which
// tells Close whether there is SDL to shut down. accumulator is scratch space, kept between mixes
// so that its memory is reused.
struct DeviceState {
    std::mutex mutex;
    AudioBackend backend = AudioBackend::Device;
    bool open = false;
    SDL_AudioDeviceID sdlDevice = 0;
    std::map<SoundBufferId, std::unique_ptr<MixVoice>> voices;
    SoundBufferId nextId = kFirstBufferId;
    std::vector<float> accumulator;
    std::vector<std::int16_t> captured;
};

DeviceState& State()
{
    static DeviceState* state = new DeviceState(); // outlives every static destructor
    return *state;
}

// The voice of an id; the caller holds the mutex.
MixVoice* Find(DeviceState& s, SoundBufferId id)
{
    auto it = s.voices.find(id);
    return it == s.voices.end() ? nullptr : it->second.get();
}

void MixLocked(DeviceState& s, std::int16_t* out, int frames)
{
    s.accumulator.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
    for (auto& entry : s.voices)
        MixVoiceInto(*entry.second, s.accumulator.data(), frames, AudioDevice::kOutputRate);
    for (std::size_t i = 0; i < s.accumulator.size(); ++i) {
        // Limiting happens once, after the float sum: two samples of 30000 add up to 60000 and
        // come out as 32767. Casting an out-of-range float to int16_t would be undefined.
        const float v = std::clamp(std::nearbyint(s.accumulator[i]), -32768.0f, 32767.0f);
        out[i] = static_cast<std::int16_t>(v);
    }
}

void SdlCallback(void*, Uint8* stream, int length)
{
    // SDL gives the length in bytes; a stereo 16-bit frame takes 4, so 4096 bytes are 1024 frames.
    AudioDevice::Mix(reinterpret_cast<std::int16_t*>(stream), length / 4);
}

SDL_AudioDeviceID OpenSdl()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return 0;
    SDL_AudioSpec want{};
    want.freq = AudioDevice::kOutputRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlCallback;
    SDL_AudioSpec have{};
    // The final 0 permits no format changes, so SDL converts for the hardware and the callback can
    // rely on 16-bit stereo at kOutputRate.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return device;
}

// Runs fn on the voice under the mutex; false when the id names no buffer.
template <class F>
bool WithVoice(SoundBufferId id, F&& fn)
{
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    // A closed device answers like an unknown id. The pointer is good only while the lock is held,
    // so fn must not keep it, nor call another AudioDevice function: the mutex is not recursive.
    MixVoice* voice = s.open ? Find(s, id) : nullptr;
    if (!voice)
        return false;
    return fn(*voice);
}

} // namespace

void AudioDevice::SetBackend(AudioBackend backend)
{
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    s.backend = backend;
}

bool AudioDevice::Open()
{
    DeviceState& s = State();
    AudioBackend backend;
    {
        std::lock_guard lock(s.mutex);
        if (s.open)
            return true;
        backend = s.backend;
        if (backend == AudioBackend::ManualClock) {
            s.open = true;
            return true;
        }
    }
    // The callback takes the mutex, so SDL is opened without it.
    const SDL_AudioDeviceID device = OpenSdl();
    if (device == 0)
        return false;
    {
        std::lock_guard lock(s.mutex);
        s.sdlDevice = device;
        s.open = true;
    }
    // SDL opens devices paused; the callback starts running from here, after open and sdlDevice
    // are set.
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void AudioDevice::Close()
{
    DeviceState& s = State();
    SDL_AudioDeviceID device = 0;
    {
        std::lock_guard lock(s.mutex);
        if (!s.open)
            return;
        // Clearing open first makes buffer calls from other threads fail during the shutdown. The
        // lock is then given up, since waiting for a callback that itself waits for the mutex
        // would deadlock.
        s.open = false;
        device = s.sdlDevice;
        s.sdlDevice = 0;
    }
    if (device != 0) {
        SDL_CloseAudioDevice(device); // waits for the callback to return
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    std::lock_guard lock(s.mutex);
    s.voices.clear();
    s.captured.clear();
}

bool AudioDevice::IsOpen()
{
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    return s.open;
}

SoundBufferId AudioDevice::CreateBuffer(const PcmFormat& format, std::size_t bytes, bool frequencyControl)
{
    // These limits keep BlockAlign between 1 and 4, so later divisions by it are never by zero.
    // The size must be whole frames: 16-bit stereo accepts 8 bytes but not 6.
    const bool validFormat = (format.channels == 1 || format.channels == 2) &&
                             (format.bitsPerSample == 8 || format.bitsPerSample == 16) &&
                             format.sampleRate >= kMinFrequency && format.sampleRate <= kMaxFrequency;
    if (!validFormat || bytes == 0 || bytes % static_cast<std::size_t>(format.BlockAlign()) != 0)
        return kNoSoundBuffer;
    auto voice = std::make_unique<MixVoice>();
    voice->format = format;
    voice->frequencyControl = frequencyControl;
    voice->frequency = format.sampleRate;
    // Silence: 0x80 for unsigned 8-bit samples.
    voice->data.assign(bytes, format.bitsPerSample == 8 ? 0x80 : 0x00);

    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.open || s.nextId == 0x7FFFFFFF)
        return kNoSoundBuffer;
    const SoundBufferId id = s.nextId++;
    s.voices.emplace(id, std::move(voice));
    return id;
}

void AudioDevice::Release(SoundBufferId buffer)
{
    // Declared before the lock and so destroyed after it: the samples are freed once the mutex is
    // released, and the mixer does not wait for that.
    std::unique_ptr<MixVoice> dead;
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    auto it = s.voices.find(buffer);
    if (it != s.voices.end()) {
        dead = std::move(it->second);
        s.voices.erase(it);
    }
}

bool AudioDevice::GetFormat(SoundBufferId buffer, PcmFormat* format)
{
    return WithVoice(buffer, [&](MixVoice& v) {
        *format = v.format;
        return true;
    });
}

std::size_t AudioDevice::GetSize(SoundBufferId buffer)
{
    std::size_t size = 0;
    WithVoice(buffer, [&](MixVoice& v) {
        size = v.data.size();
        return true;
    });
    return size;
}

bool AudioDevice::Play(SoundBufferId buffer, bool looping)
{
    return WithVoice(buffer, [&](MixVoice& v) {
        v.playing = true;
        v.looping = looping;
        return true;
    });
}

bool AudioDevice::Stop(SoundBufferId buffer)
{
    return WithVoice(buffer, [&](MixVoice& v) {
        v.playing = false;
        return true;
    });
}

bool AudioDevice::SetCurrentPosition(SoundBufferId buffer, std::size_t byte)
{
    return WithVoice(buffer, [&](MixVoice& v) {
        if (byte >= v.data.size())
            return false;
        // Rounds down to a whole frame and clears the fraction: byte 10 of 16-bit stereo is frame
        // 2, stored as 0x20000, and reads back as byte 8.
        v.position = static_cast<std::uint64_t>(byte / static_cast<std::size_t>(v.format.BlockAlign())) << 16;
        return true;
    });
}

bool AudioDevice::GetCurrentPosition(SoundBufferId buffer, std::size_t* byte)
{
    return WithVoice(buffer, [&](MixVoice& v) {
        *byte = static_cast<std::size_t>(v.position >> 16) * static_cast<std::size_t>(v.format.BlockAlign());
        return true;
    });
}

bool AudioDevice::GetStatus(SoundBufferId buffer, unsigned* status)
{
    // The looping flag outlives Stop, so its bit is reported only together with playing.
    return WithVoice(buffer, [&](MixVoice& v) {
        *status = (v.playing ? kSoundPlaying : 0u) | (v.playing && v.looping ? kSoundLooping : 0u);
        return true;
    });
}

bool AudioDevice::SetVolume(SoundBufferId buffer, int level)
{
    if (level < kSilentLevel || level > kFullLevel)
        return false;
    return WithVoice(buffer, [&](MixVoice& v) {
        v.level = level;
        v.gain = LevelToGain(level);
        return true;
    });
}

bool AudioDevice::GetVolume(SoundBufferId buffer, int* level)
{
    return WithVoice(buffer, [&](MixVoice& v) {
        *level = v.level;
        return true;
    });
}

bool AudioDevice::SetFrequency(SoundBufferId buffer, int hz)
{
    if (hz < kMinFrequency || hz > kMaxFrequency)
        return false;
    return WithVoice(buffer, [&](MixVoice& v) {
        if (!v.frequencyControl)
            return false;
        v.frequency = hz;
        return true;
    });
}

bool AudioDevice::GetFrequency(SoundBufferId buffer, int* hz)
{
    return WithVoice(buffer, [&](MixVoice& v) {
        *hz = v.frequency;
        return true;
    });
}

std::uint8_t* AudioDevice::Lock(SoundBufferId buffer, std::size_t offset, std::size_t bytes)
{
    std::uint8_t* region = nullptr;
    WithVoice(buffer, [&](MixVoice& v) {
        // Testing offset first keeps the subtraction from wrapping below zero, and avoids a sum
        // that could overflow. A second Lock before Unlock fails, as a voice has one staging area.
        if (v.locked || bytes == 0 || offset > v.data.size() || bytes > v.data.size() - offset)
            return false;
        // The region starts as a copy of the current samples, so a caller that writes only part of
        // it leaves the rest as it was. Mixing goes on reading data meanwhile.
        v.staging.assign(v.data.begin() + static_cast<std::ptrdiff_t>(offset),
                         v.data.begin() + static_cast<std::ptrdiff_t>(offset + bytes));
        v.stagingOffset = offset;
        v.locked = true;
        region = v.staging.data();
        return true;
    });
    return region;
}

bool AudioDevice::Unlock(SoundBufferId buffer)
{
    return WithVoice(buffer, [&](MixVoice& v) {
        if (!v.locked)
            return false;
        std::memcpy(v.data.data() + v.stagingOffset, v.staging.data(), v.staging.size());
        v.locked = false;
        return true;
    });
}

void AudioDevice::Mix(std::int16_t* out, int frames)
{
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    MixLocked(s, out, frames);
}

void AudioDevice::Advance(int frames)
{
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.open || frames <= 0)
        return;
    // Appends, so several Advance calls before one TakeOutput give one continuous run of samples.
    const std::size_t at = s.captured.size();
    s.captured.resize(at + static_cast<std::size_t>(frames) * 2);
    MixLocked(s, s.captured.data() + at, frames);
}

std::vector<std::int16_t> AudioDevice::TakeOutput()
{
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    return std::exchange(s.captured, {});
}

} // namespace platform
