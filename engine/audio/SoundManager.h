#pragma once
// Sound effects by name. Each sound has one or more instances (buffers) so an
// effect can overlap itself; long sounds stream from Ogg files through the
// ring of four segments. A play answers a handle with which the caller can
// stop the sound later.

#include "engine/core/SignalManager.h"
#include "engine/core/Singleton.h"
#include "engine/core/StringUtils.h"
#include "engine/core/math/Random.h"
#include "engine/audio/OggBuffer.h"
#include "platform/audio/AudioDevice.h"

#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>


// What a "Sound" element declares.
struct SoundDesc {
    std::string name;
    std::string filename;
    int multi = 1;
    bool stream = false;
    float volume = 1.0f;
    bool looped = false;
    float pitch = 0.0f;
    float musicVolume = 0.0f;
    float musicTime = 0.0f;
    char key = 0;
};

// One instance of a streamed sound.
struct SoundStream {
    int endCounter = 0;
    int lastFilled = 0;
    OggFilePtr decoder = MakeOggFile();
    bool decoderOpen = false;
};

struct SoundRecord {
    float volume = 1.0f;
    bool looped = false;
    float musicDuckLevel = 0.0f;
    float musicDuckTime = 0.0f;
    char key = 0;
    int instanceCount = 1;
    std::vector<platform::SoundBufferId> buffers;
    std::string name;
    float pitch = 0.0f;
    int streamId = 0;
    // One per instance for a streamed sound, empty otherwise.
    std::vector<std::unique_ptr<SoundStream>> streams;
    std::string filePath;
    int baseFrequency = 0;

    bool IsStreamed() const { return !streams.empty(); }
};

class SoundManager : public Singleton<SoundManager> {
public:
    // Stream handles are (stream id << 4) | instance, so a streamed sound has
    // at most 16 instances and the stream ids stay below 64.
    static constexpr int kMaxStreamInstances = 16;
    static constexpr int kMaxStreamId = 63;

    SoundManager();
    virtual ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Opens the sound device; true when it is open.
    static bool CreateDevice();

    // Loads and registers one sound; false (with a log line) when it is left out.
    bool LoadSound(const SoundDesc& desc);

    // volume -1 plays at the sound's own volume; answers the handle or -1.
    int Play(const char* name, float volume);
    void Stop(int handle);
    bool IsPlaying(int handle);
    void Restart(int handle);
    void SetVolume(int handle, float volume);
    void SetFrequencyFactor(int handle, float factor);
    void PlayByKey(char key);

    void SetMasterVolume(float volume) { m_masterVolume = volume; }
    float GetMasterVolume() const { return m_masterVolume; }

    // Focus loss and return.
    void PauseAll();
    void ResumeAll();

    // Refills the streamed sounds; run by the music thread and once per frame.
    void Update(float dt);

    // Signal 5: a committed "snd..." slider sets the master volume and plays
    // "default" as a sample of it.
    void OnSliderCommitted(const SliderValue* slider);

private:
    struct CaseInsensitiveLess {
        bool operator()(const std::string& a, const std::string& b) const { return SafeStrICmp(a.c_str(), b.c_str()) < 0; }
    };
    struct RememberedVolume {
        platform::SoundBufferId buffer;
        int level;
    };

    // The buffer a handle names, kNoSoundBuffer when none; the record and
    // instance of a stream handle are given back too.
    platform::SoundBufferId FindBuffer(int handle, SoundRecord** record, int* instance);
    void CloseStream(SoundRecord& record, int instance);
    void EndStreamInstance(SoundRecord& record, int instance);
    void AddLoopHandle(int handle);
    void RemoveLoopHandle(int handle);

    std::recursive_mutex m_lock;
    std::map<std::string, SoundRecord, CaseInsensitiveLess> m_sounds;
    std::list<RememberedVolume> m_remembered;
    bool m_enabled = true;
    float m_masterVolume = 0.75f;
    std::list<int> m_loopHandles;
    int m_streamIdCounter = 0;
    math::random m_random;
    SignalSlot m_sliderSlot;
};

// Plays a sound effect through the manager; -1 when none plays.
int PlaySound(const char* name, float volume);
