#pragma once
// 4x4 matrices as the renderer uses them: row vectors multiplied from the
// left (point x matrix), translation in the last row, sixteen floats row
// by row. Left-handed projections map depth to 0..1.

namespace platform {

struct Matrix4 {
    float m[16];
};

Matrix4 MatrixIdentity();
// a x b: a is applied first.
Matrix4 MatrixMultiply(const Matrix4& a, const Matrix4& b);
// Rotation about the x axis by angle radians.
Matrix4 MatrixRotationX(float angle);
// Left-handed perspective with a vertical field of view.
Matrix4 MatrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);
// Left-handed orthographic projection of a width x height view volume
// centred on the origin.
Matrix4 MatrixOrthoLH(float width, float height, float zNear, float zFar);

} // namespace platform
