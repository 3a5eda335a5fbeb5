#pragma once
// The node a scene holds in the hand: an item of the bar or a piece of the
// scene, following the mouse (attached to the overlay, drawn above the rest)
// until it is let go, back where it came from or used up.

#include "engine/core/Ref.h"
#include "engine/core/math/Vector.h"

class TransformNode;
class qhLevel;

class qhHeldItem {
public:
    static constexpr int kSortShift = 15000;

    // The scene whose panel a piece goes back to.
    explicit qhHeldItem(const qhLevel& scene) : m_scene(scene) {}

    TransformNode* Get() const { return m_node.Get(); }
    // Nothing is held and nothing was let go in this frame.
    bool CanTake(const TransformNode* node) const { return node && !m_node.IsValid() && !m_releasedThisFrame; }
    // Into the hand, gliding to the mouse or at once; CanTake must hold.
    void Take(TransformNode* node, bool glide);
    // Back to its bar slot or its place in the scene, or used up (hidden,
    // and an item taken from the bar); false when nothing is held.
    bool Release(bool backToBar);
    // A new frame: a node may be taken again.
    void NewFrame() { m_releasedThisFrame = false; }

private:
    const qhLevel& m_scene;
    ref<TransformNode> m_node;
    math::vector2 m_start;
    bool m_releasedThisFrame = false;
};
