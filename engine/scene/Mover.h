#pragma once
// Moves one node in a straight line to a target, in a given time or at a
// given speed. It runs as an animation of the node's Animator and advances
// the node's clock itself, scaled by a factor that can ramp up or down. Its
// start-to-target line is also the frame in which path positions are placed.

#include "engine/core/IUpdate.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector.h"
#include "engine/scene/IAnimation.h"

class TransformNode;

class Mover : public ref_object, public IAnimation, public IUpdate {
public:
    // Takes the node off the timer's clock: only the mover advances it.
    explicit Mover(TransformNode* node);
    // Puts a surviving node back on the "time" channel.
    ~Mover() override;

    // Answers the travel time.
    float MoveWithSpeed(const math::vector2& target, float speed);
    // Answers the speed.
    float MoveInTime(const math::vector2& target, float time);
    void Retarget(const math::vector2& target) { MoveWithSpeed(target, m_speed); }
    void ChangeSpeed(float speed) { MoveWithSpeed(m_target, speed); }
    // The time factor falls to 0, respectively rises to 1, in that time.
    void Decelerate(float seconds) { m_rate = -1.0f / seconds; }
    void Accelerate(float seconds) { m_rate = 1.0f / seconds; }
    void SetRamp(float factor, float rate)
    {
        m_factor = factor;
        m_rate = rate;
    }
    void GetRamp(float& factor, float& rate) const
    {
        factor = m_factor;
        rate = m_rate;
    }
    void SetOvershoot(bool on) { m_overshoot = on; }
    float GetSpeed() const { return m_speed; }
    float GetDuration() const { return m_duration; }
    const math::vector2& GetCurrent() const { return m_current; }
    const math::vector2& GetTarget() const { return m_target; }

    // v in the path frame: (0, 0) the start, (1, 0) the target, y across.
    void PlaceOnPath(const math::vector2& v);

    void Apply(float progress, TransformNode* node) override;
    void PreUpdate(float dt) override;
    bool Update(float dt) override { return true; }

private:
    void UpdatePathVector();

    ref<TransformNode> m_node;
    math::vector2 m_start;
    math::vector2 m_target;
    math::vector2 m_current;
    float m_rate = 0.0f;
    float m_factor = 1.0f;
    float m_duration = 1.0f;
    float m_speed = 1.0f;
    math::vector2 m_path;
    bool m_overshoot = false;
};
