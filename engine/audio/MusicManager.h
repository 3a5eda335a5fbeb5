#pragma once
// Background music by name in two slots: starting a music switches to the
// other slot and cross-fades from the old music to the new one. A streaming
// thread of its own refills the music slots and the streamed sound effects
// every 20 ms. The Callback part is the completion callback, invoked by the
// frame when a non-looping music has run out.

#include "engine/core/Callback.h"
#include "engine/core/SignalManager.h"
#include "engine/core/Singleton.h"
#include "engine/audio/OggBuffer.h"
#include "platform/audio/AudioDevice.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>


class MusicManager : public Singleton<MusicManager>, public Callback {
public:
    static constexpr std::size_t kMaxNameLength = 127;

    MusicManager();
    virtual ~MusicManager();
    MusicManager(const MusicManager&) = delete;
    MusicManager& operator=(const MusicManager&) = delete;

    // Registers a music; false (with a log line) for a name already there or
    // a file that cannot be opened.
    bool AddMusic(const char* name, const char* path, float volume, bool loop);

    // Answers the new slot's buffer, or -1 when nothing started.
    int Play(const char* name);
    int PlayWithCallback(const char* name, Callback::PlainFunction function);

    void SetVolume(float volume);
    float GetVolume() const;
    void SetCrossFadeTime(float seconds);
    void Duck(float time, float level);
    void StopAll();
    void Resume();
    void StopBuffer(platform::SoundBufferId buffer);
    std::string GetPlayingName() const;
    bool TakeFinishedFlag();

    // Opens the sound device and starts the streaming thread.
    bool StartThread();
    // Ends the streaming thread and waits for it; nothing when none runs.
    void EndThread();

    // Refills the slots and steps the cross-fade and ducking.
    void Update(float dt);

    // Signal 6: a "mus..." slider sets the music volume at every change.
    void OnSliderChanged(const SliderValue* slider);

private:
    struct Slot {
        int lastFilled = 0;
        bool loop = true;
        int endCounter = 0;
        platform::SoundBufferId buffer = platform::kNoSoundBuffer;
        OggFilePtr decoder = MakeOggFile();
        bool decoderOpen = false;
        float volume = 1.0f;
    };
    struct MusicEntry {
        std::string path;
        float volume = 0.0f;
        bool loop = true;
    };

    void OpenSlotStream(Slot& slot, const MusicEntry& music);
    void RefillSlot(Slot& slot);
    void UpdateVolumes(float dt);
    void SetSlotLevel(const Slot& slot, float volume);
    void StreamThread();

    mutable std::recursive_mutex m_lock;
    Slot m_slots[2];
    int m_currentSlot = 0;
    std::string m_playingName;
    std::string m_currentName;
    float m_crossFadeRemaining = -1.0f;
    std::map<std::string, MusicEntry> m_musics;
    float m_masterVolume = 0.75f;
    float m_crossFadeDuration = 3.0f;
    float m_duckFactor = 1.0f;
    float m_duckRemaining = -1.0f;
    bool m_finished = false;
    SignalSlot m_sliderSlot;

    std::thread m_thread;
    std::mutex m_threadMutex;
    std::condition_variable m_threadWake;
    bool m_threadEnd = false;
};

// Plays a music through the manager; the volume is not used.
int PlayMusic(const char* name, float volume);
int PlayMusicWithCallback(const char* name, Callback::PlainFunction function);
