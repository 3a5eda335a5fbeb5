/*
 * Streams music from Ogg files through two slots, each with a decoder and a looping ring buffer,
 * and cross-fades between them. AddMusic fills the table of names; Play opens a music in the slot
 * that is not current and makes it the current one. From then on the thread begun by StartThread
 * drives everything: Update refills the rings, then moves the levels. m_lock guards the table,
 * slots and fade values between that thread and callers, while m_threadMutex guards the request to
 * end the thread.
 */
#include "engine/audio/MusicManager.h"

#include "engine/audio/OggBuffer.h"
#include "engine/audio/SoundManager.h"
#include "engine/audio/Volume.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TraceScope.h"
#include "engine/resources/File.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <utility>

using platform::AudioDevice;
using platform::kNoSoundBuffer;
using platform::SoundBufferId;

namespace {

// Seconds credited to each pass of the thread. It must match the 20 ms wait in StartThread,
// because fades count these fixed steps and not measured time.
constexpr float kStreamPeriod = 0.02f;

void StopAndRelease(SoundBufferId& buffer)
{
    AudioDevice::Stop(buffer);
    AudioDevice::Release(buffer);
    // Cleared through the reference, so the slot does not keep the id of a released buffer.
    buffer = kNoSoundBuffer;
}

} // namespace

MusicManager::MusicManager()
{
    m_sliderSlot.Connect<&MusicManager::OnSliderChanged>(GetSignal(SignalSliderChanged), this);
}

void MusicManager::OnSliderChanged(const SliderValue* slider)
{
    if (slider && StartsWith(slider->name, "mus"))
        SetVolume(slider->value);
}

MusicManager::~MusicManager()
{
    // The thread ends before the slots close.
    EndThread();
    std::lock_guard lock(m_lock);
    for (Slot& slot : m_slots) {
        if (slot.decoderOpen)
            CloseOggFile(slot.decoder.get());
        slot.decoderOpen = false;
        StopAndRelease(slot.buffer);
    }
}

bool MusicManager::AddMusic(const char* name, const char* path, float volume, bool loop)
{
    std::lock_guard lock(m_lock);
    if (m_musics.count(name) != 0) {
        Out_log("Music exists:%s", name);
        return false;
    }
    // Opened only to prove that the file is there, so a bad path shows up while loading. The table
    // keeps the path, and Play opens the file again.
    FileHandle file = FileOpen(path, "rb");
    if (!file) {
        Out_log("Music file don't exist:%s", path);
        return false;
    }
    FileClose(file);
    m_musics[name] = MusicEntry{path, volume, loop};
    return true;
}

// Starts a music in the other slot and begins the cross-fade. Returns -1 when no device is open,
// the name is null or unknown, or that music is already the current one, so repeated requests do
// not restart it.
int MusicManager::Play(const char* name)
{
    TraceScope scope("MusicManager::Play");
    if (!AudioDevice::IsOpen() || !name)
        return -1;
    std::lock_guard lock(m_lock);
    auto found = m_musics.find(name);
    if (found == m_musics.end() || SafeStrICmp(name, m_currentName.c_str()) == 0)
        return -1;
    const MusicEntry& music = found->second;

    m_currentName = name;
    m_playingName.assign(name, std::min(std::char_traits<char>::length(name), kMaxNameLength));
    // Flips between 0 and 1: the slot that was current becomes the one fading out. If a fade is
    // still running, its outgoing slot is taken over and that music is cut off.
    m_currentSlot ^= 1;
    m_crossFadeRemaining = m_crossFadeDuration;

    Slot& slot = m_slots[m_currentSlot];
    OpenSlotStream(slot, music);
    slot.lastFilled = 0;
    if (slot.buffer != kNoSoundBuffer) {
        // The ring may be reused from an earlier music and stand anywhere, so it is rewound. It is
        // silenced before it starts, as UpdateVolumes raises it from zero, and it plays looped
        // even for a music that does not loop; RefillSlot notices the end.
        AudioDevice::SetCurrentPosition(slot.buffer, 0);
        AudioDevice::SetVolume(slot.buffer, platform::kSilentLevel);
        AudioDevice::Play(slot.buffer, true);
    }
    slot.volume = music.volume;
    slot.loop = music.loop;
    slot.endCounter = 0;
    // If the stream could not be opened this is kNoSoundBuffer, and the previous music still fades
    // out.
    return slot.buffer;
}

int MusicManager::PlayWithCallback(const char* name, Callback::PlainFunction function)
{
    // Handed over before Play, and so also when Play then returns -1.
    SetFunction(function);
    return Play(name);
}

void MusicManager::OpenSlotStream(Slot& slot, const MusicEntry& music)
{
    // The slot's one decoder object is used again, so its old file is closed before the next is
    // opened into it. Callers hold m_lock.
    if (slot.decoderOpen)
        CloseOggFile(slot.decoder.get());
    slot.decoderOpen = false;
    // A ring of the same format is filled again; one of another format is
    // replaced, and a failed open leaves the slot without a buffer.
    const SoundBufferId opened = OpenOggBuffer(music.path.c_str(), slot.decoder.get(), true, slot.buffer, music.loop);
    if (opened != slot.buffer && slot.buffer != kNoSoundBuffer)
        StopAndRelease(slot.buffer);
    slot.buffer = opened;
    slot.decoderOpen = opened != kNoSoundBuffer;
}

void MusicManager::SetVolume(float volume)
{
    std::lock_guard lock(m_lock);
    m_masterVolume = volume;
    // During a cross-fade the value is only stored; the next UpdateVolumes works it in, and
    // setting a level here would make the fade jump.
    if (m_crossFadeRemaining <= 0.0f)
        SetSlotLevel(m_slots[m_currentSlot], volume);
}

float MusicManager::GetVolume() const
{
    std::lock_guard lock(m_lock);
    return m_masterVolume;
}

void MusicManager::SetCrossFadeTime(float seconds)
{
    std::lock_guard lock(m_lock);
    m_crossFadeDuration = seconds;
}

// Overlapping requests combine to the longest time and the lowest level: 2 seconds at 0.5 and then
// 1 second at 0.3 give 2 seconds at 0.3. UpdateVolumes puts the factor back to 1 when the time has
// run out.
void MusicManager::Duck(float time, float level)
{
    std::lock_guard lock(m_lock);
    m_duckRemaining = std::max(m_duckRemaining, time);
    m_duckFactor = std::min(m_duckFactor, level);
}

// Only playback stops. Decoders and buffers stay open, so Resume can start the current slot again.
void MusicManager::StopAll()
{
    std::lock_guard lock(m_lock);
    for (Slot& slot : m_slots)
        AudioDevice::Stop(slot.buffer);
}

void MusicManager::Resume()
{
    std::lock_guard lock(m_lock);
    Slot& current = m_slots[m_currentSlot];
    SetSlotLevel(current, m_masterVolume);
    AudioDevice::Play(current.buffer, true);
    AudioDevice::Stop(m_slots[m_currentSlot ^ 1].buffer);
}

void MusicManager::StopBuffer(SoundBufferId buffer)
{
    std::lock_guard lock(m_lock);
    // An id that is not in either slot, such as one from a ring since replaced, is ignored, so a
    // sound owned by others is not stopped.
    if (buffer != kNoSoundBuffer && (buffer == m_slots[0].buffer || buffer == m_slots[1].buffer))
        AudioDevice::Stop(buffer);
}

std::string MusicManager::GetPlayingName() const
{
    std::lock_guard lock(m_lock);
    return m_playingName;
}

bool MusicManager::TakeFinishedFlag()
{
    std::lock_guard lock(m_lock);
    // Read and cleared in one locked step, so one end of a music is reported once.
    return std::exchange(m_finished, false);
}

void MusicManager::Update(float dt)
{
    std::lock_guard lock(m_lock);
    // Both slots are refilled, since both sound during a cross-fade.
    for (Slot& slot : m_slots)
        RefillSlot(slot);
    UpdateVolumes(dt);
}

void MusicManager::RefillSlot(Slot& slot)
{
    if (!slot.decoderOpen)
        return;
    // A negative result means that no segment is due yet, which is usual when the thread wakes
    // more often than the play position changes segments.
    const int next = NextStreamSegment(slot.buffer, slot.lastFilled);
    if (next < 0)
        return;
    const long decoded = FillStreamSegment(slot.buffer, next, slot.decoder.get(), slot.loop);
    // lastFilled is not moved on, so the same segment is tried again on a later pass.
    if (decoded < 0)
        return;
    // The buffer goes on looping over silence; the second empty segment
    // marks the end of the music.
    if (!slot.loop && decoded == 0 && slot.endCounter < 2 && ++slot.endCounter == 2)
        m_finished = true;
    slot.lastFilled = next;
}

void MusicManager::SetSlotLevel(const Slot& slot, float volume) { AudioDevice::SetVolume(slot.buffer, VolumeToLevel(volume)); }

// Runs under the lock taken by Update. The share b falls from 1 to 0 over the fade: with a
// duration of 3 and 0.77 left, a step of 0.02 gives 0.75 and b = 0.25, so the new music stands at
// 0.75 of its volume and the old one at 0.25.
void MusicManager::UpdateVolumes(float dt)
{
    Slot& current = m_slots[m_currentSlot];
    Slot& other = m_slots[m_currentSlot ^ 1];
    if (m_crossFadeRemaining > 0.0f) {
        m_crossFadeRemaining -= dt;
        const float b = m_crossFadeRemaining / m_crossFadeDuration;
        if (b <= 0.0f) {
            SetSlotLevel(current, m_masterVolume * current.volume * m_duckFactor);
            // This takes m_lock again while Update holds it, so the mutex has to be a recursive
            // one.
            StopBuffer(other.buffer);
        } else {
            SetSlotLevel(current, (1.0f - b) * m_masterVolume * current.volume * m_duckFactor);
            SetSlotLevel(other, b * m_masterVolume * other.volume * m_duckFactor);
        }
    }
    // The remaining time ends below zero, which keeps this block idle until the next Duck. While a
    // fade runs, the levels above already contain the duck factor, so they are not set a second
    // time.
    if (m_duckRemaining >= 0.0f) {
        m_duckRemaining -= dt;
        const bool fading = m_crossFadeRemaining > 0.0f;
        if (!fading)
            SetSlotLevel(current, m_masterVolume * current.volume * m_duckFactor);
        if (m_duckRemaining < 0.0f) {
            m_duckFactor = 1.0f;
            if (!fading)
                SetSlotLevel(current, m_masterVolume * current.volume);
        }
    }
}

bool MusicManager::StartThread()
{
    TraceScope scope("MusicManager::StartThread");
    // The device and the sound manager are set up before the thread exists, because its first pass
    // uses both. The thread keeps the plain pointer, so the sound manager must stay alive until
    // EndThread.
    SoundManager::CreateDevice();
    SoundManager* sounds = SoundManager::Instance();
    if (m_thread.joinable())
        return true;
    // Reset so that the thread can be started again after EndThread.
    m_threadEnd = false;
    m_thread = std::thread([this, sounds] {
        std::unique_lock lock(m_threadMutex);
        while (!m_threadEnd) {
            // Released during the updates, so EndThread can set its flag while a pass is running.
            lock.unlock();
            // One lock after the other, never both.
            Update(kStreamPeriod);
            sounds->Update(kStreamPeriod);
            lock.lock();
            // Waits about 20 ms, but returns at once when the end is requested.
            m_threadWake.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_threadEnd; });
        }
    });
    // The highest priority the process may take; without the right to raise
    // it the thread runs at the normal one.
    sched_param param{};
    param.sched_priority = sched_get_priority_max(SCHED_RR);
    pthread_setschedparam(m_thread.native_handle(), SCHED_RR, &param);
    return true;
}

// Asks the thread to end and waits for its current pass. The caller must not hold m_lock, since
// that pass may need it to finish; the destructor therefore locks only afterwards.
void MusicManager::EndThread()
{
    if (!m_thread.joinable())
        return;
    {
        // Set under the mutex, so the request cannot slip in between the thread's test of the flag
        // and its wait and be missed.
        std::lock_guard lock(m_threadMutex);
        m_threadEnd = true;
    }
    m_threadWake.notify_all();
    m_thread.join();
}

// The second argument is accepted but has no effect.
int PlayMusic(const char* name, float) { return MusicManager::Instance()->Play(name); }

int PlayMusicWithCallback(const char* name, Callback::PlainFunction function)
{
    return MusicManager::Instance()->PlayWithCallback(name, function);
}
