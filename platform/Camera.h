// The engine's abstract viewpoint.
#pragma once

#include "platform/Vector4.h"

// An interface with no state of its own: every operation but the destructor is pure virtual, so a
// concrete camera must supply them all, and it can be deleted through a Camera pointer.
class Camera {
public:
    virtual ~Camera() {}
    virtual int Init(float moveSpeed, float lookSpeed) = 0;
    virtual int SetSpeeds(float moveSpeed, float lookSpeed) = 0;
    virtual int Apply() = 0;
    virtual void Move(bool forward, bool back, bool up, bool down, bool left, bool right) = 0;
    virtual void Look(float dx, float dy, float dz) = 0;
    virtual int SetFrameTime(float frameTime) = 0;
    virtual int SetPosition(Vector4 position) = 0;
    virtual int LookAt(Vector4 eye, Vector4 target, Vector4 up) = 0;
    virtual Vector4 GetPosition() = 0;
};
