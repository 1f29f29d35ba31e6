// Writes the MilkShape 3D seed files for the reader's fuzz target.
#include "tests/models/MS3DFixtures.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: seed_ms3d <folder>\n");
        return 1;
    }
    const std::string folder = argv[1];
    const struct {
        const char* name;
        std::string text;
    } seeds[] = {
        {"one-triangle.ms3d", fixtures::Join(fixtures::OneTriangle())},
        {"two-meshes.ms3d", fixtures::Join(fixtures::TwoMeshes())},
        {"bones.ms3d", fixtures::Join(fixtures::MaterialsAndBones())},
        {"bones-crlf.ms3d", fixtures::Join(fixtures::MaterialsAndBones(), "\r\n")},
    };
    for (const auto& seed : seeds) {
        std::string path = folder + "/" + seed.name;
        FILE* file = fopen(path.c_str(), "wb");
        if (!file) {
            fprintf(stderr, "seed_ms3d: cannot write %s\n", path.c_str());
            return 1;
        }
        fwrite(seed.text.data(), 1, seed.text.size(), file);
        fclose(file);
    }
    return 0;
}
