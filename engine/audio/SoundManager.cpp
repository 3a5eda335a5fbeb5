/*
 * Plays named sound effects, each with a fixed number of instances that can sound at the same
 * time. LoadSound fills the sound table; Play picks a free instance and returns a handle, which
 * the other calls turn back into a buffer through FindBuffer. Sounds held in memory keep their
 * buffers until the manager ends, while a streamed instance gets a ring and an open decoder at
 * play time and needs regular Update calls to refill and finally end it. The table, the list of
 * looping handles and the remembered volumes are shared with the streaming thread's work under
 * m_lock.
 */
#include "engine/audio/SoundManager.h"

#include "engine/audio/MusicManager.h"
#include "engine/audio/OggBuffer.h"
#include "engine/audio/Volume.h"
#include "engine/audio/WavBuffer.h"
#include "engine/core/Log.h"
#include "engine/core/TraceScope.h"
#include "engine/resources/File.h"

#include <algorithm>
#include <cmath>

using platform::AudioDevice;
using platform::kNoSoundBuffer;
using platform::SoundBufferId;

namespace {

// Handles of 1024 or less are stream handles; buffer ids lie far above.
constexpr unsigned kLastStreamHandle = 1024;

bool IsStreamHandle(int handle) { return static_cast<unsigned>(handle) <= kLastStreamHandle; }

// Stream id 5 with instance 3 gives 5 * 16 + 3 = 83. The instance must stay below 16 or it would
// run into the id bits.
int StreamHandle(const SoundRecord& record, int instance) { return (record.streamId << 4) | instance; }

} // namespace

SoundManager::SoundManager()
{
    m_random.Randomize();
    m_sliderSlot.Connect<&SoundManager::OnSliderCommitted>(GetSignal(SignalSliderCommitted), this);
}

void SoundManager::OnSliderCommitted(const SliderValue* slider)
{
    if (!slider || !StartsWith(slider->name, "snd"))
        return;
    // Applies to later Play and SetVolume calls; sounds already playing keep their level. The
    // default sound then lets the user hear the new setting.
    m_masterVolume = slider->value;
    Play("default", -1.0f);
}

SoundManager::~SoundManager()
{
    // The music thread refills the streamed sounds; it ends first.
    if (Singleton<MusicManager>::Exists())
        MusicManager::Instance()->EndThread();
    // Taken only after the thread has ended: Update needs this lock, so waiting for the thread
    // while holding it could hang.
    std::lock_guard lock(m_lock);
    for (auto& [name, record] : m_sounds) {
        for (SoundBufferId buffer : record.buffers)
            AudioDevice::Release(buffer);
        for (int i = 0; i < static_cast<int>(record.streams.size()); ++i)
            CloseStream(record, i);
    }
    m_sounds.clear();
    AudioDevice::Close();
}

bool SoundManager::CreateDevice() { return AudioDevice::Open(); }

bool SoundManager::LoadSound(const SoundDesc& desc)
{
    TraceScope scope("SoundManager::LoadSound");
    const char* path = desc.filename.c_str();
    {
        // Checks the file before a stream id is used up; the scope frees this copy before decoding
        // starts.
        TextFileBuffer whole(path);
        if (!whole.IsValid()) {
            Out_log("Can't load sound file:%s", path);
            return false;
        }
    }
    SoundRecord record;
    // A volume of 0, as from an absent attribute, means full volume, so a sound cannot be declared
    // silent this way.
    record.volume = desc.volume == 0.0f ? 1.0f : desc.volume;
    record.looped = desc.looped;
    record.musicDuckLevel = desc.musicVolume;
    record.musicDuckTime = desc.musicTime;
    record.key = desc.key;
    record.instanceCount = desc.multi <= 0 ? 1 : desc.multi;
    record.name = desc.name;
    record.pitch = desc.pitch;
    if (desc.stream) {
        // The handle holds 4 bits of instance and the stream id below 64.
        if (record.instanceCount > kMaxStreamInstances || m_streamIdCounter >= kMaxStreamId) {
            Out_log("Too many streamed sounds or instances:%s", desc.name.c_str());
            return false;
        }
        // Ids start at 1 and are not given back if loading fails later.
        record.streamId = ++m_streamIdCounter;
        for (int i = 0; i < record.instanceCount; ++i)
            record.streams.push_back(std::make_unique<SoundStream>());
        record.filePath = desc.filename;
    }
    record.buffers.assign(static_cast<std::size_t>(record.instanceCount), kNoSoundBuffer);

    bool failed = false;
    for (SoundBufferId& buffer : record.buffers) {
        // WAV is tried first whatever the description says. If that fails, a streamed sound keeps
        // its empty buffer until Play, and any other is decoded whole as Ogg, once per instance.
        buffer = CreateWavBuffer(path);
        if (buffer != kNoSoundBuffer) {
            record.streams.clear(); // a WAV file is never streamed
            AudioDevice::GetFrequency(buffer, &record.baseFrequency);
        } else if (record.IsStreamed()) {
            continue; // opened at play time
        } else {
            buffer = OpenOggBuffer(path, nullptr, false, kNoSoundBuffer);
            AudioDevice::GetFrequency(buffer, &record.baseFrequency);
        }
        if (buffer == kNoSoundBuffer && !record.IsStreamed()) {
            Out_log("Can't load sound buffer:%s", path);
            failed = true;
            break;
        }
    }

    // Locked only now, so that decoding the files does not hold up playback or stream refills.
    std::lock_guard lock(m_lock);
    // On a duplicate name the sound loaded first stays and the new buffers are released.
    if (failed || m_sounds.count(record.name) != 0) {
        for (SoundBufferId buffer : record.buffers)
            AudioDevice::Release(buffer);
        return false;
    }
    std::string name = record.name;
    m_sounds.emplace(std::move(name), std::move(record));
    return true;
}

// Returns -1 when the device is closed, the name is unknown or no instance is free. A negative
// volume selects the sound's own.
int SoundManager::Play(const char* name, float volume)
{
    if (!AudioDevice::IsOpen() || !name)
        return -1;
    std::lock_guard lock(m_lock);
    auto found = m_sounds.find(name);
    if (found == m_sounds.end())
        return -1;
    SoundRecord& record = found->second;
    const bool streamed = record.IsStreamed();

    int chosen = -1;
    for (int i = 0; i < record.instanceCount && chosen < 0; ++i) {
        SoundBufferId& buffer = record.buffers[static_cast<std::size_t>(i)];
        if (streamed) {
            // A streamed instance counts as busy for as long as it has a buffer; Stop and
            // EndStreamInstance clear it.
            if (buffer != kNoSoundBuffer)
                continue; // streaming
            // Stop releases the buffer but leaves the decoder open. It must be closed here, since
            // OpenOggBuffer zeroes the state and the file handle would be lost.
            CloseStream(record, i);
            SoundStream& stream = *record.streams[static_cast<std::size_t>(i)];
            stream.lastFilled = 0;
            stream.endCounter = 0;
            buffer = OpenOggBuffer(record.filePath.c_str(), stream.decoder.get(), true, kNoSoundBuffer, record.looped);
            stream.decoderOpen = buffer != kNoSoundBuffer;
            if (buffer == kNoSoundBuffer)
                continue;
        }
        unsigned status = 0;
        if (AudioDevice::GetStatus(buffer, &status) && status != platform::kSoundPlaying)
            chosen = i;
    }
    if (chosen < 0)
        return -1;
    const SoundBufferId buffer = record.buffers[static_cast<std::size_t>(chosen)];

    // A sound volume of 0.5 under a master volume of 0.5 plays at 0.25.
    const float v = (volume >= 0.0f ? volume : record.volume) * m_masterVolume;
    const int level = VolumeToLevel(v);
    AudioDevice::SetCurrentPosition(buffer, 0);
    AudioDevice::SetVolume(buffer, m_enabled ? level : platform::kSilentLevel);
    // While disabled the sound is set silent and its intended level kept for ResumeAll.
    if (!m_enabled)
        m_remembered.push_back({buffer, level});
    // A streamed ring has to go round even for a sound that plays once; Update ends that one when
    // its data has run out.
    const bool loops = streamed || record.looped;
    if (m_enabled || !loops)
        AudioDevice::Play(buffer, loops); // looping ones wait for ResumeAll while disabled

    if (record.pitch != 0.0f) {
        const float r = 2.0f * m_random.NextSigned(); // -1 to 1
        // With a base of 44100, a pitch of 0.25 and r at 0.5, the rate is 44100 * 1.125 = 49612.5,
        // cut to 49612.
        const double hz = std::trunc(record.baseFrequency * (1.0 + record.pitch * r));
        AudioDevice::SetFrequency(buffer, static_cast<int>(std::clamp(hz, double(platform::kMinFrequency), double(platform::kMaxFrequency))));
    }
    if (record.musicDuckTime > 0.0f && Singleton<MusicManager>::Exists())
        MusicManager::Instance()->Duck(record.musicDuckTime, record.musicDuckLevel);

    const int handle = streamed ? StreamHandle(record, chosen) : buffer;
    // This includes streamed sounds that play once, so PauseAll stops their ring instead of
    // letting it run on silently.
    if (loops)
        AddLoopHandle(handle);
    return handle;
}

// The caller must hold m_lock, also while it uses the returned record pointer. Without a match the
// pointers stay as they were, so check the buffer before using them. A streamed instance that is
// not playing does match, yet still answers kNoSoundBuffer.
SoundBufferId SoundManager::FindBuffer(int handle, SoundRecord** record, int* instance)
{
    if (handle < 0)
        return kNoSoundBuffer;
    for (auto& [name, r] : m_sounds) {
        for (int i = 0; i < r.instanceCount; ++i) {
            const SoundBufferId buffer = r.buffers[static_cast<std::size_t>(i)];
            const bool match = IsStreamHandle(handle) ? r.IsStreamed() && StreamHandle(r, i) == handle
                                                      : !r.IsStreamed() && buffer == handle;
            if (match) {
                *record = &r;
                *instance = i;
                return buffer;
            }
        }
    }
    return kNoSoundBuffer;
}

void SoundManager::Stop(int handle)
{
    std::lock_guard lock(m_lock);
    SoundRecord* record = nullptr;
    int instance = 0;
    const SoundBufferId buffer = FindBuffer(handle, &record, &instance);
    if (buffer != kNoSoundBuffer) {
        AudioDevice::Stop(buffer);
        // Releasing the ring frees the instance for the next Play. A sound held in memory keeps
        // its buffer for reuse.
        if (record->IsStreamed()) {
            AudioDevice::Release(buffer);
            record->buffers[static_cast<std::size_t>(instance)] = kNoSoundBuffer;
        }
    }
    RemoveLoopHandle(handle);
}

// A streamed sound that plays once still counts as playing during its trailing silence, until
// Update releases the ring.
bool SoundManager::IsPlaying(int handle)
{
    std::lock_guard lock(m_lock);
    SoundRecord* record = nullptr;
    int instance = 0;
    unsigned status = 0;
    return AudioDevice::GetStatus(FindBuffer(handle, &record, &instance), &status) && (status & platform::kSoundPlaying);
}

void SoundManager::Restart(int handle)
{
    // Position 0 of a ring holds whichever part of the stream was decoded there last, not the
    // beginning of the sound.
    if (IsStreamHandle(handle))
        return;
    std::lock_guard lock(m_lock);
    SoundRecord* record = nullptr;
    int instance = 0;
    const SoundBufferId buffer = FindBuffer(handle, &record, &instance);
    unsigned status = 0;
    if (!AudioDevice::GetStatus(buffer, &status))
        return;
    const bool looping = (status & platform::kSoundLooping) != 0;
    AudioDevice::SetCurrentPosition(buffer, 0);
    AudioDevice::Play(buffer, looping);
    if (looping)
        AddLoopHandle(handle);
}

void SoundManager::SetVolume(int handle, float volume)
{
    std::lock_guard lock(m_lock);
    SoundRecord* record = nullptr;
    int instance = 0;
    AudioDevice::SetVolume(FindBuffer(handle, &record, &instance), VolumeToLevel(volume * m_masterVolume));
}

void SoundManager::SetFrequencyFactor(int handle, float factor)
{
    std::lock_guard lock(m_lock);
    SoundRecord* record = nullptr;
    int instance = 0;
    const SoundBufferId buffer = FindBuffer(handle, &record, &instance);
    if (buffer != kNoSoundBuffer)
        AudioDevice::SetFrequency(buffer, static_cast<int>(static_cast<float>(record->baseFrequency) * factor));
}

void SoundManager::PlayByKey(char key)
{
    // Names are copied under the lock and played after it is released, so Play can lock for itself
    // and look each one up afresh.
    std::vector<std::string> names;
    {
        std::lock_guard lock(m_lock);
        for (const auto& [name, record] : m_sounds)
            if (record.key == key)
                names.push_back(name);
    }
    for (const std::string& name : names)
        Play(name.c_str(), -1.0f);
}

void SoundManager::PauseAll()
{
    std::lock_guard lock(m_lock);
    // Looping and streamed sounds are stopped where they are, to go on from there in ResumeAll.
    for (int handle : m_loopHandles) {
        SoundRecord* record = nullptr;
        int instance = 0;
        AudioDevice::Stop(FindBuffer(handle, &record, &instance));
    }
    for (auto& [name, record] : m_sounds) {
        for (SoundBufferId buffer : record.buffers) {
            unsigned status = 0;
            int level = 0;
            // Equality, not a bit test: it picks sounds that play without the looping flag. They
            // run on silently and end at their usual time, and their level is remembered.
            if (AudioDevice::GetStatus(buffer, &status) && status == platform::kSoundPlaying &&
                AudioDevice::GetVolume(buffer, &level)) {
                AudioDevice::SetVolume(buffer, platform::kSilentLevel);
                m_remembered.push_back({buffer, level});
            }
        }
    }
    m_enabled = false;
}

void SoundManager::ResumeAll()
{
    std::lock_guard lock(m_lock);
    // Must come before the volumes are restored: a looping sound started while disabled is not
    // playing yet, and the loop below skips buffers that are not playing.
    for (int handle : m_loopHandles) {
        SoundRecord* record = nullptr;
        int instance = 0;
        AudioDevice::Play(FindBuffer(handle, &record, &instance), true);
    }
    // A buffer released meanwhile names nothing any more (ids are not reused).
    for (const RememberedVolume& remembered : m_remembered) {
        unsigned status = 0;
        if (AudioDevice::GetStatus(remembered.buffer, &status) && (status & platform::kSoundPlaying))
            AudioDevice::SetVolume(remembered.buffer, remembered.level);
    }
    m_remembered.clear();
    m_enabled = true;
}

void SoundManager::Update(float)
{
    std::lock_guard lock(m_lock);
    for (auto& [name, record] : m_sounds) {
        for (int i = 0; i < static_cast<int>(record.streams.size()); ++i) {
            SoundStream& stream = *record.streams[static_cast<std::size_t>(i)];
            const SoundBufferId buffer = record.buffers[static_cast<std::size_t>(i)];
            // At most one segment per instance is filled in each call; sounds held in memory have
            // no streams and are passed over.
            const int next = NextStreamSegment(buffer, stream.lastFilled);
            if (next < 0)
                continue;
            // Two short fills are needed before ending. If the data stops halfway through segment
            // 2, that fill counts 1 and the silent segment 3 counts 2. The next step comes due
            // once the cursor enters segment 3, when all of segment 2 has been heard; ending after
            // one count would cut off that last part.
            if (!record.looped && stream.endCounter >= 2) {
                EndStreamInstance(record, i);
                continue;
            }
            const long decoded = FillStreamSegment(buffer, next, stream.decoder.get(), record.looped);
            // lastFilled stays unchanged, so the next Update tries the same segment again.
            if (decoded < 0)
                continue;
            if (!record.looped && decoded < static_cast<long>(kStreamSegmentBytes))
                ++stream.endCounter;
            stream.lastFilled = next;
        }
    }
}

// The flag makes a second call harmless, so Play and the destructor can call this without knowing
// whether the stream is open.
void SoundManager::CloseStream(SoundRecord& record, int instance)
{
    SoundStream& stream = *record.streams[static_cast<std::size_t>(instance)];
    if (stream.decoderOpen) {
        CloseOggFile(stream.decoder.get());
        stream.decoderOpen = false;
    }
}

void SoundManager::EndStreamInstance(SoundRecord& record, int instance)
{
    // The handle goes first, so that ResumeAll finds no entry for an instance that has ended. The
    // empty buffer then marks the instance as free for Play.
    RemoveLoopHandle(StreamHandle(record, instance));
    SoundBufferId& buffer = record.buffers[static_cast<std::size_t>(instance)];
    AudioDevice::Release(buffer);
    buffer = kNoSoundBuffer;
    CloseStream(record, instance);
}

void SoundManager::AddLoopHandle(int handle)
{
    // Each handle is listed once, since an instance that is played again gets the same handle.
    if (std::find(m_loopHandles.begin(), m_loopHandles.end(), handle) == m_loopHandles.end())
        m_loopHandles.push_back(handle);
}

void SoundManager::RemoveLoopHandle(int handle) { m_loopHandles.remove(handle); }

int PlaySound(const char* name, float volume) { return SoundManager::Instance()->Play(name, volume); }
