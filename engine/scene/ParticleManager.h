#pragma once
// Particle templates and the running effects.

#include "engine/core/Singleton.h"

class ParticleManager : public Singleton<ParticleManager> {
public:
    ParticleManager() = default;
    virtual ~ParticleManager() = default;

    void Update(float dt);
};
