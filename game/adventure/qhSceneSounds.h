#pragma once
// The sounds a scene keeps while it is open: looping sounds it started
// (stopped when it is left) and ambient sounds repeated at random intervals.

#include <list>
#include <string>

struct LoopSoundRecord {
    int handle = -1;
    std::string name;
};

// A sound repeated at random intervals.
struct AmbientSound {
    std::string name;
    float minInterval = 0.0f;
    float maxInterval = 0.0f;
    float timer = -1.0f;
    float volume = -1.0f; // -1: the sound's own
    bool playOnce = false;
    bool played = false;
};

class qhSceneSounds {
public:
    // volume -1: the sound's own.
    void PlayLoop(const char* name, float volume);
    // False when no loop of that name plays.
    bool StopLoop(const char* name);
    bool IsLooping(const char* name) const;
    // Stops every loop (the scene is left).
    void StopLoops();
    // Every 0.8 to 1.2 times the mean interval, the first time within 1.2 of it.
    void AddRandom(const char* name, float meanInterval, bool playOnce, float volume);
    // Every minimum to maximum seconds.
    void AddRandomRange(const char* name, float minimum, float maximum, bool playOnce, float volume);
    void RemoveRandom(const char* name);
    // Plays the ambient sounds whose time has come.
    void Update(float dt);

    const std::list<LoopSoundRecord>& Loops() const { return m_loops; }
    const std::list<AmbientSound>& Ambient() const { return m_ambient; }

private:
    std::list<LoopSoundRecord> m_loops;
    std::list<AmbientSound> m_ambient;
};
