/*
 * Stores a rectangle as two corners and derives tests, bounds and measures from them. The setters
 * keep the corners as given, without sorting them, so callers must pass the smaller coordinates
 * first. Bounds are gathered by Reset followed by the Extend calls, which Transformed also uses;
 * Offset and Transformed answer a new rectangle and leave this one alone.
 */
#include "engine/core/math/Rect.h"

#include "engine/core/math/Matrix.h"

namespace math {

namespace {

// The corners of an empty accumulation.
constexpr float kEmptyBound = 1e37f;

} // namespace

rect& rect::AssignRect(const rect& r)
{
    min = r.min;
    max = r.max;
    return *this;
}

rect& rect::SetPoints(const vector2& min_, const vector2& max_)
{
    min = min_;
    max = max_;
    return *this;
}

rect& rect::Assign(const vector2& min_, const vector2& max_) { return SetPoints(min_, max_); }

rect& rect::SetFloats(float x0, float y0, float x1, float y1)
{
    min.Set(x0, y0);
    max.Set(x1, y1);
    return *this;
}

rect& rect::Set(float x0, float y0, float x1, float y1) { return SetFloats(x0, y0, x1, y1); }

rect& rect::InitInts(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    min.SetInts(x0, y0);
    max.SetInts(x1, y1);
    return *this;
}

rect& rect::SetInts(int32_t x0, int32_t y0, int32_t x1, int32_t y1) { return InitInts(x0, y0, x1, y1); }

bool rect::Contains(const vector2& v) const
{
    return min.x <= v.x && v.x <= max.x && min.y <= v.y && v.y <= max.y;
}

// On each axis the larger start must not pass the smaller end: 0 to 10 and 10 to 20 give 10 <= 10,
// so they meet.
bool rect::Intersects(const rect& r) const
{
    return MaxF(min.x, r.min.x) <= MinF(max.x, r.max.x) && MaxF(min.y, r.min.y) <= MinF(max.y, r.max.y);
}

rect& rect::Reset()
{
    min.Set(kEmptyBound, kEmptyBound);
    max.Set(-kEmptyBound, -kEmptyBound);
    return *this;
}

rect& rect::Extend(float x, float y)
{
    // Separate tests rather than else-if: after Reset a single point must replace both corners, so
    // Extend(3, 5) leaves min and max at (3, 5).
    if (x < min.x)
        min.x = x;
    if (y < min.y)
        min.y = y;
    if (x > max.x)
        max.x = x;
    if (y > max.y)
        max.y = y;
    return *this;
}

rect& rect::ExtendPoint(const vector2& v) { return Extend(v.x, v.y); }

rect& rect::ExtendInts(int32_t x, int32_t y) { return Extend(static_cast<float>(x), static_cast<float>(y)); }

// Changes nothing; if no point was added the corners stay inverted and Contains answers false.
rect& rect::Finish() { return *this; }

rect rect::Offset(const vector2& v) const { return OffsetXY(v.x, v.y); }

rect rect::OffsetXY(float dx, float dy) const
{
    rect moved;
    moved.SetFloats(min.x + dx, min.y + dy, max.x + dx, max.y + dy);
    return moved;
}

rect rect::Transformed(const matrix3& m) const
{
    // All four corners are needed because rotation can make any of them the extreme one:
    // (0,0)-(2,1) under (x, y) to (-y, x) becomes (-1,0)-(0,2).
    const vector2 corners[4] = {{min.x, min.y}, {min.x, max.y}, {max.x, max.y}, {max.x, min.y}};
    rect bounds;
    bounds.Reset();
    for (const vector2& corner : corners) {
        vector2 mapped;
        bounds.ExtendPoint(TransformPoint(mapped, corner, m));
    }
    return bounds;
}

vector2 rect::Center() const { return vector2((min.x + max.x) / 2.0f, (min.y + max.y) / 2.0f); }

float rect::Width() const { return max.x - min.x; }

float rect::Height() const { return max.y - min.y; }

} // namespace math
