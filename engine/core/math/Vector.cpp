/*
 * Supplies the scalar functions and the vector arithmetic that the rectangle and polygon code
 * build on. Member operations that change a vector work in place and answer the vector itself, so
 * calls can be chained; the free functions write to a separate out and answer that. Lengths go
 * through LengthSquared and Sqrt, and Normalize builds on Length.
 */
#include "engine/core/math/Vector.h"

#include <cmath>

namespace math {

// A negative value gives NaN, as std::sqrt does.
float Sqrt(float value) { return static_cast<float>(std::sqrt(static_cast<double>(value))); }
float Cos(float radians) { return static_cast<float>(std::cos(static_cast<double>(radians))); }
float Sin(float radians) { return static_cast<float>(std::sin(static_cast<double>(radians))); }
float Tan(float radians) { return static_cast<float>(std::tan(static_cast<double>(radians))); }
float SqrtAlias(float value) { return Sqrt(value); }
float CosAlias(float radians) { return Cos(radians); }
float SinAlias(float radians) { return Sin(radians); }
// The comparison is false when either argument is NaN, so b is the answer then; MaxF behaves the
// same way.
float MinF(float a, float b) { return b > a ? a : b; }
float MaxF(float a, float b) { return b < a ? a : b; }

namespace {

// Vectors shorter than this are not normalised.
constexpr double kNormalizeEpsilon = 1e-7;

} // namespace

// vector2

vector2& vector2::Zero()
{
    x = y = 0.0f;
    return *this;
}

vector2& vector2::Set(float x_, float y_)
{
    x = x_;
    y = y_;
    return *this;
}

// Integers beyond 2^24 in magnitude may be rounded, since a float holds 24 significant bits.
vector2& vector2::SetInts(int32_t x_, int32_t y_)
{
    x = static_cast<float>(x_);
    y = static_cast<float>(y_);
    return *this;
}

vector2& vector2::Assign(const vector2& v)
{
    x = v.x;
    y = v.y;
    return *this;
}

vector2& vector2::Copy(const vector2& v) { return Assign(v); }

float vector2::Dot(const vector2& v) const { return x * v.x + y * v.y; }
float vector2::Length() const { return Sqrt(LengthSquared()); }
// Enough for comparing distances without a root, as the circle test in polygon does with radius
// and offset.
float vector2::LengthSquared() const { return x * x + y * y; }

vector2& vector2::Normalize()
{
    const float length = Length();
    // Keeps a zero vector from being divided by 0; a NaN length fails the test as well. (3, 4) has
    // length 5 and becomes (0.6, 0.8). Callers can't assume unit length afterwards, because a very
    // short vector is left as it was.
    if (static_cast<double>(length) >= kNormalizeEpsilon) {
        x /= length;
        y /= length;
    }
    return *this;
}

vector2& vector2::Scale(float f)
{
    x *= f;
    y *= f;
    return *this;
}

vector2& vector2::Add(const vector2& v)
{
    x += v.x;
    y += v.y;
    return *this;
}

vector2& vector2::Sub(const vector2& v)
{
    x -= v.x;
    y -= v.y;
    return *this;
}

vector2& vector2::Rotate(float radians)
{
    const float c = Cos(radians);
    const float s = Sin(radians);
    // Both results are computed before either is stored, since the second still needs the old x. A
    // quarter turn takes (1, 0) to about (0, 1), which is downward on screen.
    const float rx = x * c - y * s;
    const float ry = x * s + y * c;
    x = rx;
    y = ry;
    return *this;
}

// Exact comparison without tolerance: 0 equals -0, and a vector holding NaN is unequal even to
// itself.
bool vector2::Equals(const vector2& v) const { return x == v.x && y == v.y; }
bool vector2::NotEquals(const vector2& v) const { return x != v.x || y != v.y; }

// vector3

vector3& vector3::Zero()
{
    x = y = z = 0.0f;
    return *this;
}

vector3& vector3::Set(float x_, float y_, float z_)
{
    x = x_;
    y = y_;
    z = z_;
    return *this;
}

vector3& vector3::Assign(const vector3& v)
{
    x = v.x;
    y = v.y;
    z = v.z;
    return *this;
}

vector3& vector3::Copy(const vector3& v) { return Assign(v); }

float vector3::Dot(const vector3& v) const { return x * v.x + y * v.y + z * v.z; }
float vector3::Length() const { return Sqrt(LengthSquared()); }
float vector3::LengthSquared() const { return x * x + y * y + z * z; }

vector3& vector3::Normalize()
{
    const float length = Length();
    // Same threshold as for vector2, applied to the length over all three components.
    if (static_cast<double>(length) >= kNormalizeEpsilon) {
        x /= length;
        y /= length;
        z /= length;
    }
    return *this;
}

vector3& vector3::Scale(float f)
{
    x *= f;
    y *= f;
    z *= f;
    return *this;
}

vector3& vector3::Add(const vector3& v)
{
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
}

vector3& vector3::Sub(const vector3& v)
{
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
}

// Free functions

vector2& Add(vector2& out, const vector2& a, const vector2& b) { return out.Set(a.x + b.x, a.y + b.y); }
// The arguments of Set are evaluated before it stores anything, so out may be a or b; the other
// free functions here work the same way.
vector2& Sub(vector2& out, const vector2& a, const vector2& b) { return out.Set(a.x - b.x, a.y - b.y); }
vector2& Mul(vector2& out, float f, const vector2& v) { return out.Set(f * v.x, f * v.y); }
vector2& MulVF(vector2& out, const vector2& v, float f) { return out.Set(v.x * f, v.y * f); }

vector3& Add3(vector3& out, const vector3& a, const vector3& b) { return out.Set(a.x + b.x, a.y + b.y, a.z + b.z); }
vector3& Sub3(vector3& out, const vector3& a, const vector3& b) { return out.Set(a.x - b.x, a.y - b.y, a.z - b.z); }
vector3& Mul3(vector3& out, float f, const vector3& v) { return out.Set(f * v.x, f * v.y, f * v.z); }
vector3& Mul3VF(vector3& out, const vector3& v, float f) { return out.Set(v.x * f, v.y * f, v.z * f); }

} // namespace math
