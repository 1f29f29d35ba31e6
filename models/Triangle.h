// One mesh triangle: three vertex indices and its per-face data.
#pragma once

#include "platform/Vector4.h"

struct Triangle {
    int vertex[3];
    // Normal indices as read from a file; kept only.
    int normal[3];
    int smoothingGroup;
    Vector4 colour;
    Vector4 faceNormal;
    // Index into the model's materials; negative or too large means none.
    int material;

    Triangle() : vertex{0, 0, 0}, normal{0, 0, 0}, smoothingGroup(0), material(-1) {}
};
