/*
 * Throws scene nodes apart under gravity. AddElement gives a node a random delay and velocity, and
 * Step then moves those whose delay has passed. The list keeps bare pointers, so the nodes must
 * outlive the burst.
 */
#include "game/minigames/ElementsDestroy.h"

#include "engine/audio/SoundManager.h"
#include "engine/scene/ParticleManager.h"

void ElementsDestroy::AddElement(TransformNode* node, math::random& generator)
{
    // Separate statements fix the order of the draws: delay, speed, angle.
    const float r1 = generator.NextFloat();
    const float r2 = generator.NextFloat();
    const float r3 = generator.NextFloat();
    Element element;
    element.node = node;
    element.startDelay = 0.5f + r1 * 1.0f;
    const float speed = 35.0f + r2 * 30.0f;
    const float angle = -0.8f + r3 * 0.8f;
    element.velocity = math::vector2(0.0f, -speed);
    element.velocity.Rotate(angle);
    m_elements.push_back(element);
}

bool ElementsDestroy::Step(float dt)
{
    m_elapsed += dt;
    // Delays run in real seconds, motion 18 times faster: a 0.02 s frame moves the elements as
    // 0.36.
    const float step = m_timeScale * dt;
    for (Element& element : m_elements) {
        if (!(element.startDelay < m_elapsed) || !element.node)
            continue;
        if (!m_crackPlayed) {
            m_crackPlayed = true;
            PlaySound("ch1_lb_crack", -1.0f);
        }
        if (!element.burst) {
            element.burst = true;
            ParticleManager::Instance()->CreateEmitter(element.node, "explode", 0.0f, 0.0f);
        }
        element.velocity.Add(math::vector2(m_gravity.x * step, m_gravity.y * step));
        math::vector2 position = *element.node->GetPosition();
        position.Add(math::vector2(element.velocity.x * step, element.velocity.y * step));
        element.node->SetPosition(position);
    }
    return m_elapsed <= kDuration;
}
