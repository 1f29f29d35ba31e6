// One joint of a model's skeleton, with its bind pose and keyframes.
#pragma once

#include "models/Keyframe.h"
#include "platform/Matrix4.h"
#include "platform/Vector4.h"

#include <string>
#include <vector>

struct Bone {
    // The name line exactly as read, quotes included.
    std::string name;
    Bone* parent;
    // Indices into the model's bones, in file order.
    std::vector<int> children;
    // Indices into the model's vertices moved by this bone, ascending.
    std::vector<int> vertices;
    // Matrix of the last animation step.
    Matrix4 absolute;
    int flags;
    // Model-space joint origin in the bind pose.
    Vector4 jointPosition;
    Vector4 bindPosition;
    Vector4 bindRotation;
    Vector4 position;
    Vector4 rotation;
    // Offsets added to the bind values.
    std::vector<Keyframe> positionKeys;
    std::vector<Keyframe> rotationKeys;
    int index;

    Bone() : parent(nullptr), flags(0), index(-1) {}
};
