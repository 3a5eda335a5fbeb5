#pragma once
// Plays animations on nodes by name or id and runs the animators.

#include "engine/core/Singleton.h"

class AnimationManager : public Singleton<AnimationManager> {
public:
    AnimationManager() = default;
    virtual ~AnimationManager() = default;

    // Advances every running animator once per frame.
    void Update();
};
