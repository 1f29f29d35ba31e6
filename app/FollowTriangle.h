// Camera placement on a model triangle: the camera goes to the triangle's
// centre and looks along one of the triangle's own axes. The application's
// FollowTriangle(triangle, mode) passes its camera, model and axes here.
#pragma once

#include "models/Model.h"
#include "platform/Camera.h"
#include "platform/Vector4.h"

// normal, side and up receive the triangle's axes. Modes 0 to 4 look along
// the normal, the side, down the up axis, against the side and along the up
// axis; any other mode only updates the axes. Without a model, or for a
// triangle it does not have (or whose corners it does not have), nothing
// changes.
void FollowTriangle(Camera& camera, const Model* model, int triangle, int mode, Vector4& normal, Vector4& side,
                    Vector4& up);
