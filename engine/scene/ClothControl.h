#pragma once
// Morph controllers that move a morph sprite's grid by a small particle
// simulation (position Verlet, fixed 0.007 s steps, distance constraints
// relaxed five times, gravity, one particle pulled towards the pointer while
// the left button is held). ClothMC: every grid vertex is a particle of a
// cloth hanging from its top row ("cloth"). TugMC: each grid row is one
// particle of a rope, with a ribbon of constant width around it ("tug").

#include "engine/core/math/Vector.h"
#include "engine/scene/SpriteMorph.h"

#include <vector>

class ClothMC : public MorphControl {
public:
    static constexpr float kStep = 0.007f;

    struct Constraint {
        int i0, i1;
        float rest;
        float w0, w1;
    };

    // The factories of the morph classes "cloth" and "tug" (Functors).
    static MorphControl* Create(void*) { return new ClothMC(); }

    // The mouse's left button and position drive the pull.
    bool Update(float dt) override;
    void Build() override;
    // One frame with the pull given: runs every whole step the accumulated
    // time holds; answers whether a step ran.
    bool Step(float dt, bool dragging, const math::vector2& pointer);

    int GetParticleCount() const { return int(m_pos.size()); }
    const math::vector3& GetParticle(int i) const { return m_pos[size_t(i)]; }
    const std::vector<Constraint>& GetConstraints() const { return m_constraints; }
    int GetDragIndex() const { return m_dragIndex; }

protected:
    virtual void WriteBack();
    void Allocate(int perRow, int rowCount);
    void AddConstraint(int i0, int i1, float w0, float w1);

    std::vector<math::vector3> m_old, m_pos, m_acc;
    math::vector3 m_gravity;
    int m_perRow = 0;
    int m_rowCount = 0;
    std::vector<Constraint> m_constraints;
    float m_scale = 200.0f;
    float m_accumulator = 0.0f;
    float m_damping = 0.99f;
    int m_dragIndex = 50;
};

class TugMC : public ClothMC {
public:
    TugMC() { m_dragIndex = 15; }
    static MorphControl* Create(void*) { return new TugMC(); }

    void Build() override;
    float GetHalfWidth() const { return m_halfWidth; }

protected:
    void WriteBack() override;

private:
    float m_halfWidth = 0.0f;
};
