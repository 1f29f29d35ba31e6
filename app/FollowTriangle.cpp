/*
 * Derives three axes from a triangle's face normal, hands them to the caller and aims the camera
 * from the triangle's centre along the one that mode selects.
 */
#include "app/FollowTriangle.h"

#include <cmath>

void FollowTriangle(Camera& camera, const Model* model, int triangle, int mode, Vector4& normal, Vector4& side,
                    Vector4& up)
{
    if (!model || triangle < 0 || static_cast<size_t>(triangle) >= model->triangles.size())
        return;
    const Triangle& t = model->triangles[triangle];
    if (!model->ValidTriangle(t))
        return;
    Vector4 centre = (model->vertices[t.vertex[0]].position + model->vertices[t.vertex[1]].position +
                      model->vertices[t.vertex[2]].position) /
                     3;
    Vector4 n = t.faceNormal;
    // Straight up or down, the normal has no horizontal side of its own.
    Vector4 s = fabsf(n.y) > 0.9999f ? Vector4(1, 0, 0) : n.Cross(Vector4(0, 1, 0));
    // For a normal of (0, 0, 1) the side is (-1, 0, 0) and this gives (0, 1, 0).
    Vector4 u = s.Cross(n);
    normal = n;
    side = s;
    up = u;
    switch (mode) {
    case 0: camera.LookAt(centre, centre + n, u); break;
    case 1: camera.LookAt(centre, centre + s, u); break;
    // Looking along the up axis, u cannot serve as the camera's up vector, so modes 2 and 4 use
    // the normal or its opposite.
    case 2: camera.LookAt(centre, centre - u, n); break;
    case 3: camera.LookAt(centre, centre - s, u); break;
    case 4: camera.LookAt(centre, centre + u, -n); break;
    default: break;
    }
}
