// MilkShape 3D ASCII fixtures written by the tests.
#pragma once

#include <cstddef>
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
// the comment counts at the end. exportedMaterials and exportedBones are
// the indices of the two section headers.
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

} // namespace fixtures
