// Surface colours and colour map of a model's triangles.
#pragma once

#include "platform/Texture.h"
#include "platform/Vector4.h"

#include <string>

struct Material {
    Vector4 ambient;
    Vector4 diffuse;
    Vector4 specular;
    Vector4 emissive;
    float shininess;
    // The alpha of the drawing colour.
    float transparency;
    std::string texture;
    Texture textureId;

    Material() : shininess(0), transparency(1) {}
};
