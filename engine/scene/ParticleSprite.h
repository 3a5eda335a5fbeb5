#pragma once
// The particles of one running effect: spawned around the emitter's world
// placement (or inside a zone model), simulated in world coordinates from a
// stored template, and drawn as one quad per live particle.

#include "engine/core/Ref.h"
#include "engine/core/math/Rect.h"
#include "engine/scene/Sprite.h"

#include <cstdint>
#include <memory>

class Model;
struct ParticleTemplate;

namespace math {
class random;
}

struct ParticleState {
    math::vector2 origin;   // where it was spawned (the spring's anchor)
    math::vector2 position; // centre, world coordinates
    math::vector2 velocity;
    std::uint32_t colour = 0;
    float size = 0.0f;
    float remaining = 0.0f;
    float phase = 0.0f;
    float lifetime = 0.0f;
    math::rect bounds;
    float clock = 0.0f;
    float u0 = 0.0f;
    float u1 = 0.0f;
};

class ParticleSprite : public Sprite {
public:
    static constexpr float kFixedStep = 0.025f;

    // The template must outlive the sprite; its limit sizes the arrays for
    // good. Random numbers come from the generator given.
    ParticleSprite(TransformNode* owner, const ParticleTemplate& source, math::random& generator);
    ~ParticleSprite() override;

    void Render() override;
    void SetTransform(const math::matrix3* world) override;

    using Sprite::Update;
    bool Update(float dt);
    // Emits no more and no particle is alive (after a step that found none).
    bool IsFinished() const { return m_emission == 0.0f && m_finished && m_liveCount == 0; }
    void StopEmission() { m_emission = 0.0f; }
    void SetAlpha(std::uint32_t argb) { m_alphaFactor = static_cast<float>(argb >> 24) / 255.0f; }
    void SetFollowNode(TransformNode* node);
    void SetAttractorOffset(const math::vector2& v);
    void SetZone(Model* zone);
    void SetTimeScale(float f) { m_timeScale = f; }
    void OnNotify() {}

    int GetLiveCount() const { return m_liveCount; }
    int GetCapacity() const { return m_capacity; }
    const ParticleState& GetParticle(int i) const { return m_particles[static_cast<std::size_t>(i)]; }
    const Quad& GetParticleQuad(int i) const { return m_quads[static_cast<std::size_t>(i)]; }

private:
    void Step(float dt);
    void Spawn(float dt);
    math::vector2 SpawnPoint();
    void SetFrame(float f, ParticleState& p) const;
    void Simulate(ParticleState& p, float dt, float cycle);
    void SortByRemaining();

    const ParticleTemplate* m_template;
    math::random& m_random;
    ref<TransformNode> m_follow;
    math::vector2 m_followPosition;
    math::vector2 m_attractor;
    ref<Model> m_zone;
    float m_spawnRemainder = 0.0f;
    int m_capacity = 0;
    std::unique_ptr<ParticleState[]> m_particles;
    std::unique_ptr<Quad[]> m_quads;
    int m_liveCount = 0;
    math::vector2 m_previousPosition;
    bool m_finished = false;
    bool m_fixedStep = false;
    float m_accumulator = 0.0f;
    float m_emission = 0.0f;
    float m_timeScale = 1.0f;
    float m_alphaFactor = 1.0f;
};
