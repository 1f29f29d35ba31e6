// 4x4 float matrix in OpenGL's column-major order: element (row r, column c)
// is m[4c + r]. Products treat the right matrix as affine.
#pragma once

#include "platform/Vector4.h"

class Matrix4 {
public:
    float m[16];

    Matrix4();
    void LoadIdentity();
    // Reads OpenGL's current modelview matrix (needs a current context).
    Matrix4 GrabModelview();
    // Multiplies OpenGL's current matrix by this one (needs a current context).
    Matrix4 MultiplyGL();
    // this = this x T and this = this x Rz(z) Ry(y) Rx(x), angles in radians.
    void Translate(float x, float y, float z);
    void Rotate(float x, float y, float z);

    // Transforms v as a point; v.w is not read and the result's w is 1.
    Vector4 operator*(Vector4 v) const;
    // this x b, with b's bottom row taken as (0, 0, 0, 1).
    Matrix4 operator*(const Matrix4& b) const;
};
