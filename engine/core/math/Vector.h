#pragma once
// 2D and 3D single-precision vectors and the scalar functions under them.
// Positions use screen coordinates: x to the right, y downward.

#include <cstdint>

namespace math {

// Computed in double precision, answered in single precision.
float Sqrt(float value);
float Cos(float radians);
float Sin(float radians);
float Tan(float radians);
float SqrtAlias(float value);
float CosAlias(float radians);
float SinAlias(float radians);
// a when b > a, else b.
float MinF(float a, float b);
// a when b < a, else b.
float MaxF(float a, float b);

struct vector2 {
    float x = 0.0f;
    float y = 0.0f;

    vector2() = default;
    vector2(float x_, float y_) : x(x_), y(y_) {}

    vector2& Zero();
    vector2& Set(float x_, float y_);
    vector2& SetInts(int32_t x_, int32_t y_);
    vector2& Assign(const vector2& v);
    vector2& Copy(const vector2& v);

    float Dot(const vector2& v) const;
    float Length() const;
    float LengthSquared() const;
    // Divides by the length when it is at least 1e-7; shorter vectors stay as they are.
    vector2& Normalize();
    vector2& Scale(float f);
    vector2& Add(const vector2& v);
    vector2& Sub(const vector2& v);
    // Counter-clockwise in y-up terms (clockwise on screen), in radians.
    vector2& Rotate(float radians);

    bool Equals(const vector2& v) const;
    bool NotEquals(const vector2& v) const;
};

struct vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    vector3() = default;
    vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    vector3& Zero();
    vector3& Set(float x_, float y_, float z_);
    vector3& Assign(const vector3& v);
    vector3& Copy(const vector3& v);

    float Dot(const vector3& v) const;
    float Length() const;
    float LengthSquared() const;
    vector3& Normalize();
    vector3& Scale(float f);
    vector3& Add(const vector3& v);
    vector3& Sub(const vector3& v);
};

// out = a + b, a - b, f * v, v * f; each answers out.
vector2& Add(vector2& out, const vector2& a, const vector2& b);
vector2& Sub(vector2& out, const vector2& a, const vector2& b);
vector2& Mul(vector2& out, float f, const vector2& v);
vector2& MulVF(vector2& out, const vector2& v, float f);

vector3& Add3(vector3& out, const vector3& a, const vector3& b);
vector3& Sub3(vector3& out, const vector3& a, const vector3& b);
vector3& Mul3(vector3& out, float f, const vector3& v);
vector3& Mul3VF(vector3& out, const vector3& v, float f);

} // namespace math
