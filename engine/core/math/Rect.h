#pragma once
// Axis-aligned rectangle in single precision, used for bounds, screen areas
// and source rectangles. Borders belong to the rectangle.

#include "engine/core/math/Vector.h"

#include <cstdint>

namespace math {

struct matrix3;

struct rect {
    vector2 min;
    vector2 max;

    rect() = default;
    rect(const rect& r) = default;
    rect& operator=(const rect& r) = default;

    rect& AssignRect(const rect& r);
    rect& SetPoints(const vector2& min_, const vector2& max_);
    rect& Assign(const vector2& min_, const vector2& max_);
    rect& SetFloats(float x0, float y0, float x1, float y1);
    rect& Set(float x0, float y0, float x1, float y1);
    rect& InitInts(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    rect& SetInts(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

    // Borders inside.
    bool Contains(const vector2& v) const;
    // Rectangles that only touch intersect.
    bool Intersects(const rect& r) const;

    // Accumulating bounds: Reset, then Extend by every point, then Finish.
    // Reset leaves min at 1e37 and max at -1e37, so the first point sets both corners.
    rect& Reset();
    rect& ExtendPoint(const vector2& v);
    rect& Extend(float x, float y);
    rect& ExtendInts(int32_t x, int32_t y);
    rect& Finish();

    rect Offset(const vector2& v) const;
    rect OffsetXY(float dx, float dy) const;
    // The bounds of the four corners mapped by m.
    rect Transformed(const matrix3& m) const;

    vector2& Min() { return min; }
    vector2& Max() { return max; }
    const vector2& Min() const { return min; }
    const vector2& Max() const { return max; }
    vector2 Center() const;
    float Width() const;
    float Height() const;

};

} // namespace math
