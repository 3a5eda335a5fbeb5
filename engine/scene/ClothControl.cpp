/*
 * Simulates a morph sprite's grid as particles joined by distance constraints. Build reads the
 * sprite's vertices into particles, scaled down by m_scale, and records the current distances as
 * rest lengths. Each frame Update passes the mouse state to Step, which moves the particles in
 * fixed time steps and calls WriteBack to scale them up into the vertices again. TugMC shares Step
 * but has its own Build and WriteBack, since one of its particles stands for a pair of vertices.
 */
#include "engine/scene/ClothControl.h"

#include "engine/core/Log.h"
#include "engine/core/Mouse.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Random.h"
#include "engine/render/Gfx.h"

namespace {

// Turns a vector by a quarter: (0, 1) becomes (-1, 0).
math::vector2 Perp(const math::vector2& v)
{
    return math::vector2(-v.y, v.x);
}

} // namespace

// Also sets m_scale, so Build must call it before dividing vertex positions by the scale.
void ClothMC::Allocate(int perRow, int rowCount)
{
    m_perRow = perRow;
    m_rowCount = rowCount;
    const size_t count = size_t(perRow) * size_t(rowCount);
    m_old.assign(count, math::vector3());
    m_pos.assign(count, math::vector3());
    m_acc.assign(count, math::vector3());
    m_constraints.clear();
    m_damping = 0.99f;
    m_scale = 200.0f;
}

// The rest length is the distance at the time of the call, so both particles must already be
// placed.
void ClothMC::AddConstraint(int i0, int i1, float w0, float w1)
{
    math::vector3 d;
    math::Sub3(d, m_pos[size_t(i1)], m_pos[size_t(i0)]);
    m_constraints.push_back({i0, i1, d.Length(), w0, w1});
}

void ClothMC::Build()
{
    math::GlobalRandom().Randomize();
    SpriteMorph* sprite = GetSprite();
    const math::vector2* vertices = sprite ? sprite->GetVertices() : nullptr;
    if (!vertices || sprite->GetVertexCount() == 0) {
        // With no particles and no constraints, Step and WriteBack loop over nothing.
        Allocate(0, 0);
        return;
    }
    Allocate(sprite->GetCols() + 1, sprite->GetRows() + 1);
    for (int r = 0; r < m_rowCount; ++r) {
        for (int c = 0; c < m_perRow; ++c) {
            const size_t i = size_t(m_perRow * r + c);
            m_pos[i] = math::vector3(vertices[i].x / m_scale, vertices[i].y / m_scale, 0.0f);
            // Equal old and current positions mean the particle starts at rest.
            m_old[i] = m_pos[i];
            Out_log("%i %i %f", c, r, double(m_pos[i].z));
        }
    }
    // Each grid edge once, from its left or upper end: right, then down.
    for (int r = 0; r < m_rowCount; ++r) {
        for (int c = 0; c < m_perRow; ++c) {
            const int i = m_perRow * r + c;
            // The weights set how a correction is shared. A 0 for the top row keeps it in place
            // when the row below pulls on it. The 5 reaches only the sideways edges of the last
            // row, where the right end takes 5/6 of the correction and the left 1/6.
            const float w0 = r == 0 ? 0.0f : 1.0f;
            const float w1 = r == m_rowCount - 1 ? 5.0f : 1.0f;
            if (c + 1 < m_perRow)
                AddConstraint(i, i + 1, w0, w1);
            if (r + 1 < m_rowCount)
                AddConstraint(i, i + m_perRow, w0, w1);
        }
    }
    m_gravity.y = 9.8f;
}

void TugMC::Build()
{
    math::GlobalRandom().Randomize();
    SpriteMorph* sprite = GetSprite();
    const math::vector2* vertices = sprite ? sprite->GetVertices() : nullptr;
    // Vertices are read as left and right pairs, one pair per row, so two are needed for each.
    if (!vertices || sprite->GetVertexCount() < 2 * (sprite->GetRows() + 1)) {
        Allocate(0, 0);
        return;
    }
    Allocate(1, sprite->GetRows() + 1);
    for (int r = 0; r < m_rowCount; ++r) {
        const math::vector2& left = vertices[2 * r];
        const math::vector2& right = vertices[2 * r + 1];
        // The particle sits midway between the pair, at the height of the left vertex.
        m_pos[size_t(r)] = math::vector3((left.x / m_scale + right.x / m_scale) / 2.0f, left.y / m_scale, 0.0f);
        m_old[size_t(r)] = m_pos[size_t(r)];
    }
    for (int r = 0; r + 1 < m_rowCount; ++r)
        AddConstraint(r, r + 1, r == 0 ? 0.0f : 1.0f, 1.0f);
    m_gravity.y = 9.8f;
    // Taken from the first row for the whole ribbon, and kept in sprite units because WriteBack
    // adds it after scaling.
    m_halfWidth = (vertices[1].x - vertices[0].x) / 2.0f;
}

bool ClothMC::Update(float dt)
{
    Mouse* mouse = Mouse::Instance();
    Step(dt, mouse->IsDown(0), mouse->GetPosition());
    return true;
}

bool ClothMC::Step(float dt, bool dragging, const math::vector2& pointer)
{
    // Time left over is carried to the next frame: a dt of 0.016 runs two steps and keeps 0.002.
    m_accumulator += dt;
    if (m_accumulator < kStep)
        return false;

    // Starts at the second row, so the first gets no gravity. Rewriting the values each time also
    // drops the pull of the previous frame.
    for (size_t i = size_t(m_perRow); i < m_acc.size(); ++i) {
        m_acc[i].x = m_gravity.x;
        m_acc[i].y = m_gravity.y;
    }
    // A grid too small for the dragged particle is not pulled.
    if (dragging && m_dragIndex >= 0 && size_t(m_dragIndex) < m_pos.size() && GetSprite()) {
        const math::vector3& dragged = m_pos[size_t(m_dragIndex)];
        // The particle goes through the sprite's matrix so that it can be compared with the
        // pointer on screen.
        math::vector2 onScreen;
        math::TransformPoint(onScreen, math::vector2(m_scale * dragged.x, m_scale * dragged.y),
                             GetSprite()->GetMatrix());
        // The drag shows as a white cross on the particle and a line to the pointer.
        if (Gfx::Exists()) {
            Gfx* gfx = Gfx::Instance();
            gfx->DrawCross(onScreen.x, onScreen.y, 0xFFFFFFFF, 10);
            gfx->AddLine(onScreen.x, onScreen.y, pointer.x, pointer.y, 0xFFFFFFFF);
        }
        // The pull replaces gravity rather than adding to it, and grows with distance: a pointer
        // 100 units to the right gives an acceleration of 100, against 9.8 for gravity.
        m_acc[size_t(m_dragIndex)].x = pointer.x - onScreen.x;
        m_acc[size_t(m_dragIndex)].y = pointer.y - onScreen.y;
    }

    bool stepped = false;
    while (m_accumulator > kStep) {
        m_accumulator -= kStep;
        const float h = kStep;
        stepped = true;
        for (size_t i = 0; i < m_pos.size(); ++i) {
            const math::vector3 previous = m_pos[i];
            math::vector3& p = m_pos[i];
            // Velocity is implied by the last move, of which 0.99 is kept. Gravity adds 9.8 *
            // 0.007 * 0.007, about 0.00048, per step, or about 0.096 in sprite units.
            p.x += m_damping * (p.x - m_old[i].x) + m_acc[i].x * h * h;
            p.y += m_damping * (p.y - m_old[i].y) + m_acc[i].y * h * h;
            p.z += m_damping * (p.z - m_old[i].z) + m_acc[i].z * h * h;
            m_old[i] = previous;
        }
        // Correcting one constraint disturbs its neighbours, so several passes bring them all
        // closer to rest.
        for (int pass = 0; pass < 5; ++pass) {
            for (const Constraint& k : m_constraints) {
                math::vector3& a = m_pos[size_t(k.i0)];
                math::vector3& b = m_pos[size_t(k.i1)];
                math::vector3 v;
                math::Sub3(v, b, a);
                const float length = v.Length();
                // A spring of no length (or no share) has no direction to correct.
                if (length <= 0.0f || k.w0 + k.w1 == 0.0f)
                    continue;
                // With rest 0.10, length 0.12 and weights 1 and 1, each end moves 0.01 towards the
                // other; with w0 at 0, the second end moves the full 0.02.
                const float f = (length - k.rest) / (length * (k.w0 + k.w1));
                a.x += k.w0 * f * v.x;
                a.y += k.w0 * f * v.y;
                a.z += k.w0 * f * v.z;
                b.x -= k.w1 * f * v.x;
                b.y -= k.w1 * f * v.y;
                b.z -= k.w1 * f * v.z;
            }
        }
    }
    if (stepped)
        WriteBack();
    return stepped;
}

void ClothMC::WriteBack()
{
    SpriteMorph* sprite = GetSprite();
    math::vector2* vertices = sprite ? sprite->GetVertices() : nullptr;
    // The sprite may hold fewer vertices than at Build; nothing is written then.
    if (!vertices || size_t(sprite->GetVertexCount()) < m_pos.size())
        return;
    for (size_t i = 0; i < m_pos.size(); ++i)
        vertices[i] = math::vector2(m_scale * m_pos[i].x, m_scale * m_pos[i].y);
}

void TugMC::WriteBack()
{
    SpriteMorph* sprite = GetSprite();
    math::vector2* vertices = sprite ? sprite->GetVertices() : nullptr;
    const int n = int(m_pos.size());
    if (!vertices || n < 2 || sprite->GetVertexCount() < 2 * n)
        return;
    auto P = [this](int k) { return math::vector2(m_scale * m_pos[size_t(k)].x, m_scale * m_pos[size_t(k)].y); };
    // Takes the direction by value because it normalizes it. On a rope hanging straight down it is
    // (-1, 0), so the even vertex lands on the left, as Build read it.
    auto place = [&](int k, math::vector2 m) {
        m.Normalize();
        const math::vector2 p = P(k);
        vertices[2 * k] = math::vector2(p.x + m_halfWidth * m.x, p.y + m_halfWidth * m.y);
        vertices[2 * k + 1] = math::vector2(p.x - m_halfWidth * m.x, p.y - m_halfWidth * m.y);
    };
    // Row 0 is not written, as its particle does not move. Inner rows use the sum of both
    // neighbouring perpendiculars, so the ribbon bends evenly at a joint.
    for (int k = 1; k + 1 < n; ++k) {
        math::vector2 d1, d2;
        math::Sub(d1, P(k), P(k - 1));
        math::Sub(d2, P(k + 1), P(k));
        const math::vector2 a = Perp(d1), b = Perp(d2);
        place(k, math::vector2(a.x + b.x, a.y + b.y));
    }
    // The last row has no segment below it, so the one above alone gives its direction.
    math::vector2 last;
    math::Sub(last, P(n - 1), P(n - 2));
    place(n - 1, Perp(last));
}
