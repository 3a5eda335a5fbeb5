/*
 * Implements the 3x3 and 4x4 matrices, their products and the transforms of points. Elements are
 * stored row by row and points are multiplied as rows from the left, so translation sits in the
 * last row and a product a * b applies a first. The 4x4 rotation, scaling and perspective setters
 * rebuild the whole matrix, while SetTranslation and the 3x3 SetRotation change just their own
 * elements.
 */
#include "engine/core/math/Matrix.h"

namespace math {

namespace {

// Element (r, c) of out = sum over k of a(r, k) * b(k, c), for N x N matrices.
// Computed into a temporary so out may alias a or b.
template <int N>
void MultiplySquare(float* out, const float* a, const float* b)
{
    float result[N * N];
    for (int r = 0; r < N; ++r) {
        for (int c = 0; c < N; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < N; ++k)
                sum += a[r * N + k] * b[k * N + c];
            result[r * N + c] = sum;
        }
    }
    for (int i = 0; i < N * N; ++i)
        out[i] = result[i];
}

} // namespace

// matrix3

matrix3::matrix3(bool identity)
{
    if (identity)
        SetIdentity();
}

matrix3& matrix3::SetIdentity()
{
    for (float& value : m)
        value = 0.0f;
    m[0] = m[4] = m[8] = 1.0f;
    return *this;
}

matrix3& matrix3::SetTranslation(const vector2& v)
{
    m[6] = v.x;
    m[7] = v.y;
    return *this;
}

vector2 matrix3::GetTranslation() const { return vector2(m[6], m[7]); }

matrix3& matrix3::SetRotation(float radians)
{
    const float c = Cos(radians);
    const float s = Sin(radians);
    // Overwrites the upper 2x2 block, so a translation survives but an earlier scale is lost; call
    // Scale afterwards. A quarter turn takes (1, 0) to (0, 1).
    m[0] = c;
    m[1] = s;
    m[3] = -s;
    m[4] = c;
    return *this;
}

matrix3& matrix3::Scale(const vector2& s)
{
    // Multiplies columns, not rows, so the scale acts along the outer axes after any rotation. The
    // translation in m[6] and m[7] is not scaled.
    m[0] *= s.x;
    m[3] *= s.x;
    m[1] *= s.y;
    m[4] *= s.y;
    return *this;
}

// Uses the upper 2x2 block alone, which equals the full determinant while the last column is 0, 0,
// 1.
float matrix3::Determinant() const { return m[0] * m[4] - m[1] * m[3]; }

float matrix3::Determinant3() const
{
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) + m[2] * (m[3] * m[7] - m[4] * m[6]);
}

bool matrix3::Invert()
{
    const float d = Determinant();
    // Refuses an exact zero only and leaves the matrix unchanged then; a tiny determinant passes
    // and yields very large elements.
    if (d == 0.0f)
        return false;
    const float i = 1.0f / d;
    // Assumes the last column is 0, 0, 1 and does not read it. Built aside because the formulas
    // need the old elements. For scale 2 and translation (6, 0), d is 4 and the new x translation
    // is (0 - 6 * 2) / 4 = -3.
    const float inverse[9] = {
        m[4] * i,
        -m[1] * i,
        0.0f,
        -m[3] * i,
        m[0] * i,
        0.0f,
        (m[3] * m[7] - m[6] * m[4]) * i,
        -(m[0] * m[7] - m[6] * m[1]) * i,
        (m[0] * m[4] - m[3] * m[1]) * i,
    };
    for (int k = 0; k < 9; ++k)
        m[k] = inverse[k];
    return true;
}

vector2& matrix3::CombineAxes(vector2& out, float a, float b) const
{
    // Works on normalised copies of the two axis rows, so the matrix's scale does not stretch a
    // and b, and its translation plays no part.
    vector2 u(m[0], m[1]);
    vector2 v(m[3], m[4]);
    u.Normalize();
    v.Normalize();
    return out.Set(a * u.x + b * v.x, a * u.y + b * v.y);
}

matrix3& matrix3::MultiplyBy(const matrix3& other) { return Multiply(*this, *this, other); }

// matrix4

matrix4::matrix4(bool identity)
{
    if (identity)
        SetIdentity();
}

matrix4& matrix4::SetIdentity()
{
    for (float& value : m)
        value = 0.0f;
    m[0] = m[5] = m[10] = m[15] = 1.0f;
    return *this;
}

matrix4& matrix4::SetTranslation(const vector3& v)
{
    m[12] = v.x;
    m[13] = v.y;
    m[14] = v.z;
    return *this;
}

vector3 matrix4::GetTranslation() const { return vector3(m[12], m[13], m[14]); }

matrix4& matrix4::SetRotationX(float radians)
{
    // Wipes any translation as well, so SetTranslation has to come after this call.
    SetIdentity();
    const float c = Cos(radians);
    const float s = Sin(radians);
    m[5] = c;
    m[6] = s;
    m[9] = -s;
    m[10] = c;
    return *this;
}

matrix4& matrix4::SetRotationY(float radians)
{
    SetIdentity();
    const float c = Cos(radians);
    const float s = Sin(radians);
    m[0] = c;
    m[2] = -s;
    m[8] = s;
    m[10] = c;
    return *this;
}

matrix4& matrix4::SetRotationZ(float radians)
{
    SetIdentity();
    const float c = Cos(radians);
    const float s = Sin(radians);
    m[0] = c;
    m[1] = s;
    m[4] = -s;
    m[5] = c;
    return *this;
}

matrix4& matrix4::SetScaling(const vector3& v)
{
    SetIdentity();
    m[0] = v.x;
    m[5] = v.y;
    m[10] = v.z;
    return *this;
}

matrix4& matrix4::FromEuler(float x, float y, float z)
{
    const float sx = Sin(x), cx = Cos(x);
    const float sy = Sin(y), cy = Cos(y);
    const float sz = Sin(z), cz = Cos(z);
    // Equals the product Y * X * Z of the three single-axis rotations, so a point turns about Y
    // first, then X, then Z.
    const float rows[16] = {
        cy * cz - sy * sx * sz, cy * sz + sy * sx * cz, -sy * cx, 0.0f,
        -cx * sz,               cx * cz,                sx,       0.0f,
        sy * cz + cy * sx * sz, sy * sz - cy * sx * cz, cy * cx,  0.0f,
        0.0f,                   0.0f,                   0.0f,     1.0f,
    };
    for (int k = 0; k < 16; ++k)
        m[k] = rows[k];
    return *this;
}

matrix4& matrix4::SetPerspective(float fovY, float aspect, float zNear, float zFar)
{
    SetIdentity();
    const float t = Tan(fovY / 2.0f);
    m[0] = 1.0f / (t * aspect);
    m[5] = 1.0f / t;
    // Together with m[14] this maps depth zNear to 0 and zFar to 1 after division by w, which
    // m[11] makes equal to z. With planes 1 and 5, m[10] is 1.25 and m[14] is -1.25, so z = 5
    // gives (6.25 - 1.25) / 5 = 1. The planes must differ.
    m[10] = zFar / (zFar - zNear);
    m[11] = 1.0f;
    m[14] = -zNear * zFar / (zFar - zNear);
    m[15] = 0.0f;
    return *this;
}

// The other matrix goes on the right, so it acts after what this one already does.
matrix4& matrix4::MultiplyBy(const matrix4& other) { return Multiply4(*this, *this, other); }

matrix4& matrix4::Transpose(matrix4& out) const
{
    // Collected aside so that out may be this matrix; direct writes would destroy elements still
    // to be read.
    float result[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            result[c * 4 + r] = m[r * 4 + c];
    for (int k = 0; k < 16; ++k)
        out.m[k] = result[k];
    return out;
}

// Free functions

matrix3& Multiply(matrix3& out, const matrix3& a, const matrix3& b)
{
    MultiplySquare<3>(out.m, a.m, b.m);
    return out;
}

matrix4& Multiply4(matrix4& out, const matrix4& a, const matrix4& b)
{
    MultiplySquare<4>(out.m, a.m, b.m);
    return out;
}

vector2& TransformPoint(vector2& out, const vector2& v, const matrix3& m)
{
    // Both sums are finished before Set stores them, so out may be v.
    return out.Set(v.x * m.m[0] + v.y * m.m[3] + m.m[6], v.x * m.m[1] + v.y * m.m[4] + m.m[7]);
}

vector3& TransformCoord(vector3& out, const vector3& v, const matrix4& m)
{
    // Takes v with w = 1 and ignores the fourth column: after SetPerspective the result is not yet
    // divided by w.
    return out.Set(v.x * m.m[0] + v.y * m.m[4] + v.z * m.m[8] + m.m[12],
                   v.x * m.m[1] + v.y * m.m[5] + v.z * m.m[9] + m.m[13],
                   v.x * m.m[2] + v.y * m.m[6] + v.z * m.m[10] + m.m[14]);
}

} // namespace math
