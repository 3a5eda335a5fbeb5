/*
 * Moves a node by pacing its clock and turning the resulting progress into a position.
 * MoveWithSpeed or MoveInTime must come first: they fix the line, the speed and the duration and
 * rewind the node's clock. PreUpdate then advances that clock, and Apply places the node between
 * start and target. The node is fetched and checked at each use, so the mover idles once it is
 * gone.
 */
#include "engine/scene/Mover.h"

#include "engine/scene/Animator.h"
#include "engine/scene/TransformNode.h"

#include <algorithm>
#include <cmath>

Mover::Mover(TransformNode* node) : m_node(node)
{
    if (node)
        node->SetTimeChannel(nullptr);
}

Mover::~Mover()
{
    if (TransformNode* node = m_node.Get())
        node->SetTimeChannel("time");
}

float Mover::MoveWithSpeed(const math::vector2& target, float speed)
{
    m_speed = speed;
    m_target = target;
    TransformNode* node = m_node.Get();
    // Without a node the new speed and target are kept, and the previous duration is returned.
    if (!node)
        return m_duration;
    // Starting from the present position lets Retarget and ChangeSpeed act in mid-move without a
    // jump.
    m_start = *node->GetPosition();
    const float distance = math::vector2(target.x - m_start.x, target.y - m_start.y).Length();
    m_duration = distance / speed;
    node->SetDuration(m_duration);
    node->SetTime(0.0f);
    UpdatePathVector();
    return m_duration;
}

float Mover::MoveInTime(const math::vector2& target, float time)
{
    m_duration = time;
    m_target = target;
    TransformNode* node = m_node.Get();
    if (!node)
        return m_speed;
    m_start = *node->GetPosition();
    const float distance = math::vector2(target.x - m_start.x, target.y - m_start.y).Length();
    m_speed = distance / time;
    node->SetDuration(m_duration);
    node->SetTime(0.0f);
    UpdatePathVector();
    return m_speed;
}

void Mover::UpdatePathVector()
{
    if (!m_node.IsValid())
        return;
    const math::vector2 d(m_target.x - m_start.x, m_target.y - m_start.y);
    const float length = d.Length();
    // Avoids dividing by a length near zero. With a zero path, PlaceOnPath puts any position at
    // the start.
    if (length < 0.00001f) {
        m_path = math::vector2();
        return;
    }
    // Length and direction of d, rebuilt from its angle to the x axis.
    float angle = std::acos(std::clamp(d.x / length, -1.0f, 1.0f));
    // acos covers only the upper half circle, so the sign comes from d.y: (3, -4) gives about
    // -0.93 and comes back as (3, -4).
    if (d.y <= 0.0f)
        angle = -angle;
    m_path = math::vector2(length * std::cos(angle), length * std::sin(angle));
}

void Mover::PlaceOnPath(const math::vector2& v)
{
    TransformNode* node = m_node.Get();
    if (!node)
        return;
    // v.x runs along the path and v.y along the path turned a quarter, both scaled by its length.
    // From (0, 0) with path (10, 0), v = (0.5, 0.1) lands at (5, 1).
    node->SetPosition(math::vector2(m_start.x + v.x * m_path.x - v.y * m_path.y,
                                    m_start.y + v.x * m_path.y + v.y * m_path.x));
}

void Mover::Apply(float progress, TransformNode* node)
{
    TransformNode* moved = m_node.Get();
    if (!moved)
        return;
    if (progress > 1.0f && !m_overshoot)
        progress = 1.0f;
    if (progress < 0.0f)
        progress = 0.0f;
    m_current = math::vector2(m_start.x + (m_target.x - m_start.x) * progress,
                              m_start.y + (m_target.y - m_start.y) * progress);
    moved->SetPosition(m_current);
}

void Mover::PreUpdate(float dt)
{
    TransformNode* node = m_node.Get();
    if (!node)
        return;
    if (Animator* owner = GetOwner(); owner && owner->IsPaused())
        return;
    if (m_rate != 0.0f) {
        m_factor += m_rate * dt;
        // Reaching either end stops the ramp: after Decelerate(2) the rate is -0.5, and two
        // seconds later a factor that began at 1 rests at 0.
        if (m_factor < 0.0f || m_factor > 1.0f) {
            m_factor = std::clamp(m_factor, 0.0f, 1.0f);
            m_rate = 0.0f;
        }
    }
    node->SetTime(node->GetTime() + dt * m_factor);
}
