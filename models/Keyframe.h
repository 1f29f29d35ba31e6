// One animation key: a time in frame units and a value (x, y, z).
#pragma once

#include "platform/Vector4.h"

struct Keyframe {
    float time;
    Vector4 value;

    Keyframe() : time(0) {}
    Keyframe(float initialTime, Vector4 initialValue) : time(initialTime), value(initialValue) {}
};
