/*
 * Moves a convex shape or a circle into world space and answers point, shape and rectangle queries
 * there. Transform turns the local points into world points and, for a polygon, one line equation
 * per edge. The queries read those stored results, mostly through EdgeSide, so Transform has to
 * run after the points or the matrix change and before the next query.
 */
#include "engine/core/math/Polygon.h"

#include "engine/core/math/Matrix.h"

namespace math {

polygon& polygon::Assign(const polygon& other)
{
    *this = other;
    return *this;
}

// Drops the results of an earlier Transform too; the four arrays keep one common length, so an
// index below GetCount fits them all.
void polygon::SetCount(uint32_t n)
{
    m_points.assign(n, vector2());
    m_normals.assign(n, vector2());
    m_offsets.assign(n, 0.0f);
    m_world.assign(n, vector2());
}

void polygon::SetPoint(uint32_t i, const vector2& v) { m_points[i] = v; }

void polygon::Transform(const matrix3& m)
{
    const uint32_t count = GetCount();
    if (count == 0)
        return;
    if (IsCircle()) {
        TransformPoint(m_world[0], m_points[0], m);
        return;
    }
    for (uint32_t i = 0; i < count; ++i)
        TransformPoint(m_world[i], m_points[i], m);
    // Needs a second loop: edge i uses world point i + 1, and the last edge wraps round to point
    // 0.
    for (uint32_t i = 0; i < count; ++i) {
        const vector2& start = m_world[i];
        const vector2& end = m_world[(i + 1) % count];
        vector2 d;
        Sub(d, start, end);
        // For the square (0,0), (2,0), (2,2), (0,2), edge 0 has d = (-2, 0), normal (0, 2) and
        // offset 0, so (1, 1) scores 2: inside. Scores grow with edge length; they are not
        // distances.
        m_normals[i].Set(d.y, -d.x);
        m_offsets[i] = -(m_normals[i].x * start.x + m_normals[i].y * start.y);
    }
}

float polygon::EdgeSide(uint32_t i, const vector2& p) const
{
    return m_normals[i].x * p.x + m_normals[i].y * p.y + m_offsets[i];
}

bool polygon::Contains(const vector2& v) const { return ContainsXY(v.x, v.y); }

bool polygon::ContainsXY(float x, float y) const
{
    if (IsEmptyShape())
        return false;
    if (IsCircle()) {
        const vector2 offset(x - m_world[0].x, y - m_world[0].y);
        return m_points[1].LengthSquared() > offset.LengthSquared();
    }
    const vector2 p(x, y);
    for (uint32_t i = 0; i < GetCount(); ++i) {
        if (EdgeSide(i, p) < 0.0f)
            return false;
    }
    return true;
}

// An edge with no point of other strictly on its inner side separates the shapes, so Intersects
// has to ask both ways.
bool polygon::EveryEdgeHasPointInside(const polygon& other) const
{
    for (uint32_t i = 0; i < GetCount(); ++i) {
        bool found = false;
        for (const vector2& w : other.m_world) {
            if (EdgeSide(i, w) > 0.0f) {
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

bool polygon::Intersects(const polygon& other) const
{
    if (IsEmptyShape() || other.IsEmptyShape())
        return false;
    return EveryEdgeHasPointInside(other) && other.EveryEdgeHasPointInside(*this);
}

bool polygon::IntersectsRect(const rect& r) const
{
    if (IsEmptyShape())
        return false;
    const vector2 corners[4] = {{r.min.x, r.min.y}, {r.max.x, r.min.y}, {r.max.x, r.max.y}, {r.min.x, r.max.y}};
    for (uint32_t i = 0; i < GetCount(); ++i) {
        bool allOutside = true;
        for (const vector2& corner : corners) {
            if (EdgeSide(i, corner) >= 0.0f) {
                allOutside = false;
                break;
            }
        }
        if (allOutside)
            return false;
    }
    // Now the rectangle's own sides are tried as separators. Strict comparisons make touching
    // count as meeting, unlike Intersects.
    bool allLeft = true, allRight = true, allAbove = true, allBelow = true;
    for (const vector2& w : m_world) {
        allLeft = allLeft && w.x < r.min.x;
        allRight = allRight && w.x > r.max.x;
        allAbove = allAbove && w.y < r.min.y;
        allBelow = allBelow && w.y > r.max.y;
    }
    return !(allLeft || allRight || allAbove || allBelow);
}

} // namespace math
