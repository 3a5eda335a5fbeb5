/*
 * Builds transforms by value, filling in the elements that differ from zero or the identity. The
 * projections check nothing, so callers must keep zNear and zFar apart and the aspect or sizes
 * nonzero.
 */
#include "platform/gfx/Matrix.h"

#include <cmath>

namespace platform {

Matrix4 MatrixIdentity()
{
    Matrix4 r{};
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}

Matrix4 MatrixMultiply(const Matrix4& a, const Matrix4& b)
{
    Matrix4 r{};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.m[row * 4 + k] * b.m[k * 4 + col];
            r.m[row * 4 + col] = sum;
        }
    return r;
}

Matrix4 MatrixRotationX(float angle)
{
    Matrix4 r = MatrixIdentity();
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    r.m[5] = c;
    r.m[6] = s;
    r.m[9] = -s;
    r.m[10] = c;
    return r;
}

Matrix4 MatrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar)
{
    Matrix4 r{};
    const float yScale = 1.0f / std::tan(fovY / 2.0f);
    r.m[0] = yScale / aspect;
    r.m[5] = yScale;
    r.m[10] = zFar / (zFar - zNear);
    // Copies the view depth into w, so the divide by w shrinks distant points.
    r.m[11] = 1.0f;
    // With near 1 and far 101, depth 101 gives 101 x 1.01 - 1.01 = 101, and dividing by w = 101
    // gives 1.
    r.m[14] = -zNear * zFar / (zFar - zNear);
    return r;
}

Matrix4 MatrixOrthoLH(float width, float height, float zNear, float zFar)
{
    Matrix4 r{};
    r.m[0] = 2.0f / width;
    r.m[5] = 2.0f / height;
    r.m[10] = 1.0f / (zFar - zNear);
    r.m[14] = zNear / (zNear - zFar);
    r.m[15] = 1.0f;
    return r;
}

} // namespace platform
