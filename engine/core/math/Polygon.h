#pragma once
// Convex hit shape of models and game code. Two points make a circle: the
// first is the centre and the length of the second, read as a vector, is the
// radius (in local units; transforms move the centre but never scale it).
// Any other count is a convex polygon listed clockwise as seen on screen
// (y down); the other order contains nothing. Fewer than two points is an
// empty shape that contains and meets nothing.

#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector.h"

#include <cstdint>
#include <vector>

namespace math {

struct matrix3;

class polygon {
public:
    polygon() = default;
    polygon(const polygon& other) = default;
    polygon& operator=(const polygon& other) = default;

    // Copies the local points and the results of the last transform.
    polygon& Assign(const polygon& other);

    // Sizes the shape for n points, all zeroed.
    void SetCount(uint32_t n);
    void SetPoint(uint32_t i, const vector2& v);
    // Ends the filling.
    void Finish() {}

    uint32_t GetCount() const { return static_cast<uint32_t>(m_points.size()); }
    vector2& GetPoint(uint32_t i) { return m_points[i]; }
    const vector2& GetPoint(uint32_t i) const { return m_points[i]; }

    // Computes world points, edge normals and edge offsets for m.
    void Transform(const matrix3& m);

    // Tests against the last transform. Points on an edge are inside a
    // polygon; points on a circle are outside it.
    bool Contains(const vector2& v) const;
    bool ContainsXY(float x, float y) const;
    // Separating-axis test of two transformed convex polygons (not circles);
    // shapes that only touch do not intersect.
    bool Intersects(const polygon& other) const;
    bool IntersectsRect(const rect& r) const;

    // The points of the last transform, in order.
    const std::vector<vector2>& GetWorldPoints() const { return m_world; }

private:
    bool IsCircle() const { return m_points.size() == 2; }
    bool IsEmptyShape() const { return m_points.size() < 2; }
    // normal . p + offset for edge i: >= 0 on the inner side.
    float EdgeSide(uint32_t i, const vector2& p) const;
    // Whether some world point of other lies strictly inside every edge of this one.
    bool EveryEdgeHasPointInside(const polygon& other) const;

    std::vector<vector2> m_points;  // local points, in the owner's coordinates
    std::vector<vector2> m_normals; // per edge, not normalised
    std::vector<float> m_offsets;   // per edge
    std::vector<vector2> m_world;   // points in world coordinates
};

} // namespace math
