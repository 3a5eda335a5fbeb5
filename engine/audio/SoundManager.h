#pragma once
// Sound effects by name.
// Stand-in until the sound code lands: nothing plays.

#include "engine/core/Singleton.h"

class SoundManager : public Singleton<SoundManager> {
public:
    SoundManager() = default;
    virtual ~SoundManager() = default;

    void Update(float dt) {}
    void PauseAll() {}
    void ResumeAll() {}
    void SetMasterVolume(float volume) { m_masterVolume = volume; }
    float GetMasterVolume() const { return m_masterVolume; }

private:
    float m_masterVolume = 0.75f;
};
