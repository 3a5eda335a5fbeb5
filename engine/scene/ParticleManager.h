#pragma once
// Particle effect templates by name, and the running effects: each frame
// every effect is advanced, and a finished one is announced on signal 15
// with its emitter, whose node is then released.

#include "engine/core/Singleton.h"
#include "engine/core/math/Random.h"
#include "engine/scene/ParticleTemplate.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class ParticleEmitter;
class ParticleSprite;
class TransformNode;

class ParticleManager : public Singleton<ParticleManager> {
public:
    static constexpr int kSignalEffectDone = 15;

    ParticleManager();
    virtual ~ParticleManager();

    // Stores a copy; an existing name is overwritten in place.
    void AddTemplate(const char* name, const ParticleTemplate& source);
    const ParticleTemplate* FindTemplate(const char* name) const;
    // A new emitter at (x, y) in the parent's space (the root when null);
    // null when no template has the name.
    ParticleEmitter* CreateEmitter(TransformNode* parent, const char* name, float x, float y);
    void Update(float dt);

    int GetLiveCount() const { return static_cast<int>(m_live.size()); }
    math::random& GetRandom() { return m_random; }

private:
    std::map<std::string, std::unique_ptr<ParticleTemplate>> m_templates;
    std::vector<std::unique_ptr<ParticleSprite>> m_live;
    math::random m_random;
};
