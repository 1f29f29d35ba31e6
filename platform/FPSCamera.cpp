/*
 * Turns key and pointer input into a position and angles, from which Apply builds the view matrix.
 * Look changes the angles, Move reads them to find its directions, and LookAt derives them from
 * two points. Movement scales with the stored frame time, which starts at 0, so Move has no effect
 * until SetFrameTime has been called.
 */
#include "platform/FPSCamera.h"

#include "platform/OpenGL.h"

#include <cmath>

static const float degreesToRadians = 0.017453292f;
static const float radiansToDegrees = 57.295776f;

FPSCamera::FPSCamera() : frameTime(0.0f), moveSpeed(defaultMoveSpeed), lookSpeed(defaultLookSpeed) {}

int FPSCamera::Init(float newMoveSpeed, float newLookSpeed)
{
    position = angles = up = right = forward = Vector4(0, 0, 0, 1);
    right.x = 1;
    up.y = 1;
    forward.z = -1;
    SetSpeeds(newMoveSpeed, newLookSpeed);
    return 1;
}

int FPSCamera::SetSpeeds(float newMoveSpeed, float newLookSpeed)
{
    moveSpeed = newMoveSpeed;
    lookSpeed = newLookSpeed;
    return 1;
}

int FPSCamera::Apply()
{
    // Replaces the current matrix, so model transforms must come after it. OpenGL applies the last
    // call first: the world is shifted by -position, then turned by roll, yaw and pitch.
    glLoadIdentity();
    glRotatef(angles.x, 1, 0, 0);
    glRotatef(angles.y, 0, 1, 0);
    glRotatef(angles.z, 0, 0, 1);
    glTranslatef(-position.x, -position.y, -position.z);
    return 1;
}

void FPSCamera::Move(bool forwardKey, bool backKey, bool upKey, bool downKey, bool leftKey, bool rightKey)
{
    float p = angles.x * degreesToRadians;
    float y = angles.y * degreesToRadians;
    Vector4 d(0, 0, 0, 1);
    if (upKey)
        d.y += 1;
    if (downKey)
        d.y -= 1;
    if (forwardKey) {
        d.x += cosf(p) * sinf(y);
        d.y -= sinf(p);
        d.z -= cosf(p) * cosf(y);
    }
    if (backKey) {
        d.x -= cosf(p) * sinf(y);
        d.y += sinf(p);
        d.z += cosf(p) * cosf(y);
    }
    if (leftKey) {
        d.x -= cosf(y);
        d.z -= sinf(y);
    }
    if (rightKey) {
        d.x += cosf(y);
        d.z += sinf(y);
    }
    // Single directions move at full speed; diagonals are not faster.
    if (d.Length() > 1)
        d.Normalize();
    position += (d * frameTime) * moveSpeed;
}

void FPSCamera::Look(float dx, float dy, float dz)
{
    float pitch = angles.x - lookSpeed * dy;
    // A step that would reach the limit is dropped, not shortened: at 85 degrees, a step of 6
    // leaves the pitch at 85.
    if (pitch > -89.9f && pitch < 89.9f)
        angles.x = pitch;
    angles.y += lookSpeed * dx;
    angles.z += lookSpeed * dz;
}

int FPSCamera::SetFrameTime(float newFrameTime)
{
    frameTime = newFrameTime;
    return 1;
}

int FPSCamera::SetPosition(Vector4 newPosition)
{
    position = newPosition;
    return 1;
}

// Sets yaw and pitch; roll stays as it was and newUp is only stored. A direction along +x gives
// yaw 90, and (0, -1, -1) gives yaw 0 and pitch 45. Straight up or down has no heading, so yaw
// becomes 0.
int FPSCamera::LookAt(Vector4 eye, Vector4 target, Vector4 newUp)
{
    position = eye;
    forward = target - eye;
    up = newUp;
    Vector4 d = target - eye;
    d.w = 1;
    d.Normalize();
    // Angles in the convention of Apply and Move, whose view direction is
    // (sin yaw cos pitch, -sin pitch, -cos yaw cos pitch).
    if (fabsf(d.x) < 0.001f && fabsf(d.z) < 0.001f)
        angles.y = 0;
    else
        angles.y = atan2f(d.x, -d.z) * radiansToDegrees;
    if (fabsf(d.y) < 0.001f && fabsf(d.z) < 0.001f)
        angles.x = 0;
    else
        angles.x = atan2f(-d.y, sqrtf(d.x * d.x + d.z * d.z)) * radiansToDegrees;
    return 1;
}

Vector4 FPSCamera::GetPosition()
{
    return position;
}
