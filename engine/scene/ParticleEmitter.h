#pragma once
// The scene node that carries one running particle effect. It does not own
// its particle sprite: the particle manager does.

#include "engine/scene/Model.h"

class ParticleSprite;

class ParticleEmitter : public Model {
public:
    ParticleEmitter() = default;
    // Stops the effect's emission and leaves it to die out undrawn.
    ~ParticleEmitter() override;
    // A new emitter under the parent (the root when null), sharing its
    // depth-from-y and fadeable settings.
    static ParticleEmitter* Create(TransformNode* parent);

    // Only the alpha reaches the particles.
    void SetColor(std::uint32_t argb, int mode) override;
    void SetDepth(int value, bool which, bool recursive) override;
    int GetDepth(bool which, bool recursive) const override;
    void OnTransformChanged() override;
    bool Submit(Gfx* renderer) override;
    virtual void ApplyLayer(int layer);

    void SetSprite(ParticleSprite* sprite) { m_sprite = sprite; }
    ParticleSprite* GetSprite() const { return m_sprite; }
    void StopEmission();
    // Runs the effect ahead in steps of 0.025 s.
    void Prewarm(float seconds);
    void SetZone(Model* zone);
    void SetAttractorOffset(const math::vector2& v);
    void SetFollowNode(TransformNode* node);
    void SetTimeScale(float f);
    void NotifySprite() {}

private:
    ParticleSprite* m_sprite = nullptr;
};
