// First-person camera: a position and pitch, yaw and roll in degrees
// (positive pitch looks down). Forward follows the full view direction,
// left and right stay horizontal, up and down follow the world's y axis.
#pragma once

#include "platform/Camera.h"

class FPSCamera : public Camera {
public:
    FPSCamera();

    int Init(float newMoveSpeed, float newLookSpeed) override;
    int SetSpeeds(float newMoveSpeed, float newLookSpeed) override;
    int Apply() override;
    void Move(bool forwardKey, bool backKey, bool upKey, bool downKey, bool leftKey, bool rightKey) override;
    void Look(float dx, float dy, float dz) override;
    int SetFrameTime(float newFrameTime) override;
    int SetPosition(Vector4 newPosition) override;
    int LookAt(Vector4 eye, Vector4 target, Vector4 newUp) override;
    Vector4 GetPosition() override;

    Vector4 GetAngles() const { return angles; }
    Vector4 GetUp() const { return up; }
    Vector4 GetRight() const { return right; }
    Vector4 GetForward() const { return forward; }
    float GetMoveSpeed() const { return moveSpeed; }
    float GetLookSpeed() const { return lookSpeed; }
    float GetFrameTime() const { return frameTime; }
    void SetAngles(Vector4 a) { angles = a; }

    // Speeds a camera has before anything sets them: world units per
    // millisecond and degrees per pixel of pointer motion.
    static constexpr float defaultMoveSpeed = 0.01f;
    static constexpr float defaultLookSpeed = 0.2f;

private:
    Vector4 position;
    Vector4 angles;
    Vector4 up;
    Vector4 right;
    Vector4 forward;
    float frameTime;
    float moveSpeed;
    float lookSpeed;
};
