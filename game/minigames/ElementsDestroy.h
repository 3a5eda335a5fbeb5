#pragma once
// The burst of the lock box: its elements wait a random moment, then fly
// off under gravity, each with a small explosion; searches find the node by
// its class.

#include "engine/core/math/Random.h"
#include "engine/core/math/Vector.h"
#include "engine/scene/NodeSearch.h"

#include <vector>

class ElementsDestroy : public TransformNode {
public:
    static constexpr float kDuration = 3.5f;

    struct Element {
        TransformNode* node = nullptr;
        math::vector2 velocity;
        float startDelay = 0.0f;
        bool burst = false;
    };

    ElementsDestroy() = default;

    // Three draws: start delay 0.5..1.5 s, speed 35..65, angle -0.8..0 rad.
    void AddElement(TransformNode* node, math::random& generator);
    // Moves the started elements; false once the burst is over.
    virtual bool Step(float dt);

    const std::vector<Element>& GetElements() const { return m_elements; }
    float GetElapsed() const { return m_elapsed; }

private:
    float m_elapsed = 0.0f;
    float m_timeScale = 18.0f;
    math::vector2 m_gravity{0.0f, 9.8f};
    bool m_crackPlayed = false;
    std::vector<Element> m_elements;
};

inline ElementsDestroy* FindElementsDestroyByPath(const TransformNode* start, const char* path)
{
    return FindByPath<ElementsDestroy>(start, path);
}
