/*
 * Arithmetic on x, y and z, with w carried along as a separate component. The operators and
 * lengths leave w out of their sums; Normalize is where it acts as a divisor.
 */
#include "platform/Vector4.h"

#include <cmath>

float Vector4::arrayBuffer[4] = {0, 0, 0, 0};

Vector4 Vector4::operator+=(Vector4 v)
{
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
}

Vector4 Vector4::operator/=(float s)
{
    x /= s;
    y /= s;
    z /= s;
    return *this;
}

// clang-format off
Vector4 Vector4::operator+(Vector4 v) const { return Vector4(x + v.x, y + v.y, z + v.z, w); }
// With w kept, (5, 5, 5, 1) - (2, 3, 4, 1) is (3, 2, 1, 1), not a w of 0.
Vector4 Vector4::operator-(Vector4 v) const { return Vector4(x - v.x, y - v.y, z - v.z, w); }
Vector4 Vector4::operator*(Vector4 v) const { return Vector4(x * v.x, y * v.y, z * v.z, w); }
Vector4 Vector4::operator/(Vector4 v) const { return Vector4(x / v.x, y / v.y, z / v.z, w); }
Vector4 Vector4::operator*(float s) const { return Vector4(x * s, y * s, z * s, w); }
Vector4 Vector4::operator/(float s) const { return Vector4(x / s, y / s, z / s, w); }
Vector4 Vector4::operator-() const { return Vector4(-x, -y, -z, w); }
// clang-format on

Vector4 Vector4::Cross(Vector4 v) const
{
    return Vector4(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x, 1);
}

Vector4 Vector4::CrossProduct(Vector4 v) const
{
    return Cross(v);
}

float Vector4::LengthSquared() const
{
    return x * x + y * y + z * z;
}

float Vector4::Length() const
{
    return sqrtf(LengthSquared());
}

Vector4 Vector4::Normalize()
{
    // Dividing by w comes before Length, which ignores w: (6, 8, 0, 2) becomes (3, 4, 0, 1), has
    // length 5 and ends as (0.6, 0.8, 0, 1).
    x /= w;
    y /= w;
    z /= w;
    w = 1;
    float length = Length();
    x /= length;
    y /= length;
    z /= length;
    return *this;
}

float* Vector4::ToArray() const
{
    // The buffer is static, so pointers from two vectors are the same and show the later one's
    // values.
    arrayBuffer[0] = x;
    arrayBuffer[1] = y;
    arrayBuffer[2] = z;
    arrayBuffer[3] = w;
    return arrayBuffer;
}

std::ostream& operator<<(std::ostream& out, const Vector4& v)
{
    out << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
    return out;
}
