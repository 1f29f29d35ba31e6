// Reads MilkShape 3D ASCII files: meshes, materials with colour maps, and a
// skeleton of bones with position and rotation keys.
#pragma once

#include "models/Model.h"

#include <cstddef>
#include <string>

class LineReader;

class MS3DModel : public Model {
public:
    MS3DModel();
    ~MS3DModel() override;
    // 1 when the whole file was read; 0 when it cannot be opened (the model is
    // then unchanged) or when it ends early, announces a negative material,
    // bone or key count or nests a bone more than 1000 bones deep (what was
    // read by then stays). A file that ends where the "Materials:" or
    // "Bones:" line would stand is whole: it has none of them. A negative
    // vertex, normal or triangle count reads no lines of its kind.
    int Load(std::string fileName) override;
    // Reads size bytes at data as Load reads a file's contents, with name
    // in the messages; the same results.
    int LoadFromMemory(const char* data, size_t size, const std::string& name);
    int Save() override;

private:
    int Read(LineReader& reader, const std::string& name);
};
