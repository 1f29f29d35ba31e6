// Four-float value for points, directions, sizes, rectangles and colours.
// Every binary operator works on x, y, z and keeps the left operand's w.
#pragma once

#include <ostream>

class Vector4 {
public:
    float x, y, z, w;

    Vector4() : x(0), y(0), z(0), w(1) {}
    explicit Vector4(float initialX) : x(initialX), y(0), z(0), w(1) {}
    Vector4(float initialX, float initialY) : x(initialX), y(initialY), z(0), w(1) {}
    Vector4(float initialX, float initialY, float initialZ) : x(initialX), y(initialY), z(initialZ), w(1) {}
    Vector4(float initialX, float initialY, float initialZ, float initialW)
        : x(initialX), y(initialY), z(initialZ), w(initialW)
    {
    }

    Vector4& operator=(const Vector4& v) = default;
    Vector4(const Vector4& v) = default;
    Vector4 operator+=(Vector4 v);
    Vector4 operator/=(float s);

    Vector4 operator+(Vector4 v) const;
    Vector4 operator-(Vector4 v) const;
    Vector4 operator*(Vector4 v) const;
    Vector4 operator/(Vector4 v) const;
    Vector4 operator*(float s) const;
    Vector4 operator/(float s) const;
    Vector4 operator-() const;

    Vector4 Cross(Vector4 v) const;
    Vector4 CrossProduct(Vector4 v) const;
    float LengthSquared() const;
    float Length() const;
    // Divides by w, then normalises x, y, z; no check for zero.
    Vector4 Normalize();
    // Copies the vector into the one shared arrayBuffer, valid until the next call.
    float* ToArray() const;

    static float arrayBuffer[4];
};

// "(" x ", " y ", " z ", " w ")" in the stream's current float format.
std::ostream& operator<<(std::ostream& out, const Vector4& v);
