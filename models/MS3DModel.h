// Reads MilkShape 3D ASCII files: meshes, materials with colour maps, and a
// skeleton of bones with position and rotation keys.
#pragma once

#include "models/Model.h"

#include <string>

class MS3DModel : public Model {
public:
    MS3DModel();
    ~MS3DModel() override;
    // 1 when the whole file was read; 0 when it cannot be opened (the model is
    // then unchanged) or when it ends early, announces a negative material,
    // bone or key count or nests a bone more than 1000 bones deep (what was
    // read by then stays). A negative vertex, normal or triangle count reads
    // no lines of its kind.
    int Load(std::string fileName) override;
    int Save() override;
};
