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
};
