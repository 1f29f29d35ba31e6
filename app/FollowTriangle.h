// Camera placement on a model triangle: the camera goes to the triangle's
// centre and looks along one of the triangle's own axes. The application's
// FollowTriangle(triangle, mode) passes its camera, model and axes here.
#pragma once

#include "models/Model.h"
#include "platform/Camera.h"
#include "platform/Vector4.h"

// The axes of the triangle last followed: (0, 0, 0, 1) each until then.
struct FollowAxes {
    Vector4 normal = Vector4(0, 0, 0, 1);
    Vector4 side = Vector4(0, 0, 0, 1);
    Vector4 up = Vector4(0, 0, 0, 1);
};

// Modes 0 to 4 look along the normal, the side, down the up axis, against
// the side and along the up axis; any other mode only updates the axes.
// Without a model, or for a triangle it does not have, nothing changes.
void FollowTriangle(Camera& camera, const Model* model, int triangle, int mode, FollowAxes& axes);
