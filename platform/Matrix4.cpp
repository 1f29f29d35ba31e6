/*
 * Builds and combines transforms in memory and exchanges them with OpenGL's current matrices;
 * Translate and Rotate fill a temporary matrix and multiply it on the right, so the step added
 * last acts on a point first.
 */
#include "platform/Matrix4.h"

#include "platform/OpenGL.h"

#include <cmath>

Matrix4::Matrix4()
{
    LoadIdentity();
}

void Matrix4::LoadIdentity()
{
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

Matrix4 Matrix4::GrabModelview()
{
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    return *this;
}

Matrix4 Matrix4::MultiplyGL()
{
    glMultMatrixf(m);
    return *this;
}

void Matrix4::Translate(float x, float y, float z)
{
    Matrix4 t;
    t.m[12] = x;
    t.m[13] = y;
    t.m[14] = z;
    *this = *this * t;
}

void Matrix4::Rotate(float x, float y, float z)
{
    float cx = cosf(x), sx = sinf(x);
    float cy = cosf(y), sy = sinf(y);
    float cz = cosf(z), sz = sinf(z);
    // A point turns about x, then y, then z. With only z = pi/2, m[0] is about 0 and m[1] is 1:
    // the x axis lands on y.
    Matrix4 r;
    r.m[0] = cy * cz;
    r.m[1] = cy * sz;
    r.m[2] = -sy;
    r.m[4] = sx * sy * cz - cx * sz;
    r.m[5] = sx * sy * sz + cx * cz;
    r.m[6] = sx * cy;
    r.m[8] = cx * sy * cz + sx * sz;
    r.m[9] = cx * sy * sz - sx * cz;
    r.m[10] = cx * cy;
    *this = *this * r;
}

Vector4 Matrix4::operator*(Vector4 v) const
{
    return Vector4(m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12], m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13],
                   m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14], 1);
}

Matrix4 Matrix4::operator*(const Matrix4& b) const
{
    Matrix4 r;
    const float* a = m;
    for (int i = 0; i < 4; ++i) {
        // Row 3 of this matrix is carried through as well, so the left side may be a projection.
        for (int c = 0; c < 3; ++c)
            r.m[4 * c + i] = a[i] * b.m[4 * c] + a[4 + i] * b.m[4 * c + 1] + a[8 + i] * b.m[4 * c + 2];
        r.m[12 + i] = a[i] * b.m[12] + a[4 + i] * b.m[13] + a[8 + i] * b.m[14] + a[12 + i];
    }
    return r;
}
