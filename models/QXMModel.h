// The compressed model class: Load only checks that the file opens; Save
// packs the skeleton and mesh into one block and compresses it, writing no file.
#pragma once

#include "models/Model.h"

#include <string>

class QXMModel : public Model {
public:
    ~QXMModel() override;
    int Load(std::string fileName) override;
    int Save() override;
};
