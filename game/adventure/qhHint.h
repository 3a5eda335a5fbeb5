#pragma once
// Hints of a hidden-object search: the short particle burst over an object
// still to find, and the recharging timer of a bar's hint (or a minigame
// menu's skip) button, whose remaining time survives in a global game
// variable.

#include "engine/core/Ref.h"
#include "engine/scene/TransformNode.h"

#include <string>

class Gfx;
class PaneObject;
class PanelControlButton;
class PanelControlProgress;
class ParticleEmitter;

// Lives one second on the node it points at.
class qhHintParticle : public TransformNode {
public:
    static constexpr float kLife = 1.0f;

    explicit qhHintParticle(TransformNode* node);
    // The particles already out are handed to the root and fade there.
    ~qhHintParticle() override;
    bool Update(Gfx* renderer) override;

    ParticleEmitter* GetEmitter() const;
    float GetLife() const { return m_life; }

private:
    ref<ParticleEmitter> m_emitter;
    float m_life = kLife;
};

// The node "hs" of a bar panel: recharges its "Button" behind "Progress".
class qhHintSkipTimer : public TransformNode {
public:
    static constexpr float kLightFadeTime = 0.25f;

    explicit qhHintSkipTimer(const char* key);
    // Stores the remaining time in the global variable of its key.
    ~qhHintSkipTimer() override;

    // Attaches the timer to the panel and takes its parts; the full time is
    // the tag of "light" in milliseconds (half as long again on difficulty 2).
    static void Setup(qhHintSkipTimer* timer, PaneObject* panel);
    void Restart();
    void RestoreFromProfile();
    bool Update(Gfx* renderer) override;
    // One frame of the recharge.
    void Tick(float frameTime);

    const char* GetKeyName() const { return m_key.c_str(); }
    float GetTotalTime() const { return m_fullTime; }
    float GetRemaining() const { return m_remaining; }

private:
    ref<PanelControlProgress> m_progress;
    ref<PanelControlButton> m_button;
    ref<TransformNode> m_light;
    float m_remaining = 0.0f;
    float m_fullTime = 1.0f;
    std::string m_key;
};
