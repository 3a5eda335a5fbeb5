#pragma once
// 3x3 and 4x4 single-precision matrices, row-major. Points are row vectors
// multiplied from the left, so the translation sits in the last row:
// (x, y) maps to (x*m[0] + y*m[3] + m[6], x*m[1] + y*m[4] + m[7]).

#include "engine/core/math/Vector.h"

namespace math {

// A scene node's 2D affine transform. m[2] and m[5] are 0 and m[8] is 1 in
// every matrix the engine builds.
struct matrix3 {
    float m[9] = {};

    matrix3() = default;
    // Sets the identity when identity is true.
    explicit matrix3(bool identity);

    matrix3& SetIdentity();
    matrix3& SetTranslation(const vector2& v);
    vector2 GetTranslation() const;
    // Writes only the linear part (m[0], m[1], m[3], m[4]).
    matrix3& SetRotation(float radians);
    // Scales the first column by s.x and the second by s.y, leaving the translation row.
    matrix3& Scale(const vector2& s);
    // m[0]*m[4] - m[1]*m[3]: the linear part only.
    float Determinant() const;
    // All nine elements.
    float Determinant3() const;
    // In place; false, with nothing changed, when the linear part is singular.
    bool Invert();
    // out = a * (first row, normalised) + b * (second row, normalised).
    vector2& CombineAxes(vector2& out, float a, float b) const;
    // this = this x other.
    matrix3& MultiplyBy(const matrix3& other);
};

// Used by the cloth simulation and the 3D mesh sprite; translation in m[12..14].
struct matrix4 {
    float m[16] = {};

    matrix4() = default;
    explicit matrix4(bool identity);

    matrix4& SetIdentity();
    matrix4& SetTranslation(const vector3& v);
    vector3 GetTranslation() const;
    // Each of these starts from the identity.
    matrix4& SetRotationX(float radians);
    matrix4& SetRotationY(float radians);
    matrix4& SetRotationZ(float radians);
    matrix4& SetScaling(const vector3& v);
    // RotationY(y) x RotationX(x) x RotationZ(z).
    matrix4& FromEuler(float x, float y, float z);
    // Left-handed perspective projection.
    matrix4& SetPerspective(float fovY, float aspect, float zNear, float zFar);
    matrix4& MultiplyBy(const matrix4& other);
    matrix4& Transpose(matrix4& out) const;
};

// out = a x b; out may be a or b.
matrix3& Multiply(matrix3& out, const matrix3& a, const matrix3& b);
matrix4& Multiply4(matrix4& out, const matrix4& a, const matrix4& b);

// v mapped by a 2D affine matrix.
vector2& TransformPoint(vector2& out, const vector2& v, const matrix3& m);
// v mapped by a 4x4 matrix with its translation row, without the perspective division.
vector3& TransformCoord(vector3& out, const vector3& v, const matrix4& m);

} // namespace math
