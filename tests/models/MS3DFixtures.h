// MilkShape 3D ASCII fixtures written by the tests, and what a reader made of one.
#pragma once

#include "models/Model.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace fixtures {

inline std::string Join(const std::vector<std::string>& lines, const std::string& end = "\n")
{
    std::string text;
    for (const std::string& line : lines)
        text += line + end;
    return text;
}

// clang-format off
// One mesh, one triangle, no materials, no bones.
inline std::vector<std::string> OneTriangle()
{
    return {"// MilkShape 3D ASCII", "", "Frames: 30", "Frame: 1", "", "Meshes: 1", "\"tri\" 0 -1",
            "3", "0 0.5 0.0 0.0 0.25 0.75 -1", "0 1.0 1.0 0.0 1.0 0.0 -1", "0 0.0 1.0 2.0 0.0 1.0 -1",
            "1", "0.0 0.0 1.0", "1", "0 0 1 2 0 0 0 7", "", "Materials: 0", "", "Bones: 0",
            "GroupComments: 0"};
}

// Two meshes, each with its own vertices and normals; the second names material 1.
inline std::vector<std::string> TwoMeshes()
{
    return {"Frames: 10", "Frame: 1", "Meshes: 2",
            "\"first\" 0 0", "3", "0 0 0 0 0 0 -1", "0 1 0 0 0 0 -1", "0 0 1 0 0 0 -1",
            "2", "1 0 0", "0 1 0", "1", "0 0 1 2 0 1 1 1",
            "\"second\" 0 1", "4", "0 5 0 0 0 0 -1", "0 6 0 0 0 0 -1", "0 5 1 0 0 0 -1", "0 6 1 0 0 0 -1",
            "2", "0 0 1", "0 0 -1", "2", "0 0 1 2 0 1 0 2", "0 1 3 2 1 1 1 2",
            "Materials: 0", "Bones: 0"};
}

// One mesh whose vertices hang on two bones, two materials, and two bones,
// the second the child of the first.
inline std::vector<std::string> MaterialsAndBones()
{
    return {"Frames: 40", "Frame: 1", "Meshes: 1", "\"body\" 0 0",
            "3", "0 1 0 0 0 0 0", "0 1 2 0 0 0 1", "0 1 3 0 0 0 1",
            "1", "0 0 1", "1", "0 0 1 2 0 0 0 1",
            "Materials: 2",
            "\"skin\"", "0.1 0.2 0.3 1.0", "0.4 0.5 0.6 1.0", "0.7 0.8 0.9 1.0", "0.0 0.1 0.0 1.0", "12.5", "0.75",
            "\"\"", "\"\"",
            "\"cloth\"", "0.2 0.2 0.2 1.0", "1.0 0.5 0.25 1.0", "0.0 0.0 0.0 1.0", "0.0 0.0 0.0 1.0", "0.0", "1.0",
            "\"cloth map.tga\"", "\"\"",
            "Bones: 2",
            "\"root\"", "\"\"", "8 1.0 0.0 0.0 0.0 0.0 0.0",
            "2", "1.0 0.0 0.0 0.0", "20.0 2.0 0.0 0.0", "1", "1.0 0.0 0.0 0.5",
            "\"arm\"", "\"root\"", "0 0.0 2.0 0.0 0.0 0.0 0.0",
            "0", "1", "5.0 0.0 0.25 0.0"};
}

// A model as the modelling tool and its exporters write it (to be joined
// with CRLF line ends): the header comment, blank lines between sections,
// a colour map named by a Windows path with spaces, one bone with keys and
// the comment counts at the end. exportedMesh is the index of the mesh
// header, exportedMaterials and exportedBones those of the two section
// headers.
inline std::vector<std::string> Exported()
{
    return {"// MilkShape 3D ASCII", "", "Frames: 30", "Frame: 1", "", "Meshes: 1", "\"TapNote\" 0 0",
            "4", "0 -0.500000 0.500000 0.000000 0.000000 0.000000 0", "0 0.500000 0.500000 0.000000 1.000000 0.000000 0",
            "0 0.500000 -0.500000 0.000000 1.000000 1.000000 0", "0 -0.500000 -0.500000 0.000000 0.000000 1.000000 0",
            "1", "0.000000 0.000000 1.000000", "2", "0 0 3 1 0 0 0 1", "0 1 3 2 0 0 0 1", "",
            "Materials: 1", "\"Tap Note\"",
            "0.200000 0.200000 0.200000 1.000000", "0.800000 0.800000 0.800000 1.000000",
            "0.000000 0.000000 0.000000 1.000000", "0.000000 0.000000 0.000000 1.000000", "0.000000", "1.000000",
            "\"textures\\Tap Note parts (mipmaps).png\"", "\"\"", "",
            "Bones: 1", "\"joint1\"", "\"\"", "8 0.000000 0.000000 0.000000 0.000000 0.000000 0.000000",
            "2", "1.000000 0.000000 0.000000 0.000000", "30.000000 0.000000 1.000000 0.000000",
            "2", "1.000000 0.000000 0.000000 0.000000", "30.000000 0.000000 0.000000 3.141593", "",
            "GroupComments: 0", "MaterialComments: 0", "BoneComments: 0", "ModelComment: 0"};
}
const size_t exportedMesh = 6;
const size_t exportedMaterials = 18;
const size_t exportedBones = 29;
// clang-format on

// No meshes or materials, and a chain of bones each named "a" whose parent
// line "a" names the bone before it: bone k lies k + 1 bones deep.
inline std::string BoneChain(int bones)
{
    std::string text = "Frames: 1\nFrame: 1\nMeshes: 0\nMaterials: 0\nBones: " + std::to_string(bones) + "\n";
    for (int i = 0; i < bones; ++i)
        text += "a\na\n0\n0\n0\n";
    return text;
}

// Everything the reader fills, floats to the bit, as text.
inline std::string Describe(const Model& model)
{
    std::string out;
    char buffer[200];
    auto vector = [&](const Vector4& v) {
        snprintf(buffer, sizeof buffer, " (%a %a %a %a)", v.x, v.y, v.z, v.w);
        out += buffer;
    };
    out += "frames " + std::to_string(model.frames) + "\n";
    for (const Vertex& v : model.vertices) {
        vector(v.position);
        vector(v.normal);
        snprintf(buffer, sizeof buffer, " %a %a %d\n", v.u, v.v, v.bone);
        out += buffer;
    }
    out += "bind " + std::to_string(model.bindVertices.size()) + "\n";
    for (const Triangle& t : model.triangles) {
        for (int k = 0; k < 3; ++k)
            out += " " + std::to_string(t.vertex[k]) + "/" + std::to_string(t.normal[k]);
        out += " " + std::to_string(t.smoothingGroup) + " " + std::to_string(t.material) + "\n";
    }
    for (const Material& m : model.materials) {
        for (const Vector4* c : {&m.ambient, &m.diffuse, &m.specular, &m.emissive})
            vector(*c);
        snprintf(buffer, sizeof buffer, " %a %a [%s]\n", m.shininess, m.transparency, m.texture.c_str());
        out += buffer;
    }
    for (const Bone* b : model.bones) {
        out += b->name + " <- " + (b->parent ? std::to_string(b->parent->index) : "none") + " flags " +
               std::to_string(b->flags);
        vector(b->bindPosition);
        vector(b->bindRotation);
        for (const auto* keys : {&b->positionKeys, &b->rotationKeys})
            for (const Keyframe& key : *keys) {
                snprintf(buffer, sizeof buffer, " %a", key.time);
                out += buffer;
                vector(key.value);
            }
        for (int c : b->children)
            out += " c" + std::to_string(c);
        for (int v : b->vertices)
            out += " v" + std::to_string(v);
        out += "\n";
    }
    out += "roots " + std::to_string(model.roots.size()) + "\n";
    return out;
}

} // namespace fixtures
