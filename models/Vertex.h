// One mesh vertex: position, normal, texture coordinate and the bone that moves it.
#pragma once

#include "platform/Vector4.h"

struct Vertex {
    Vector4 position;
    Vector4 normal;
    float u;
    float v;
    // Index into the model's bones; a value that names no bone (files use -1) means none.
    int bone;

    Vertex() : u(0), v(0), bone(-1) {}
};
