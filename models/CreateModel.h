// Turns a name into a new model: "cube" and "teapot" give the built-in
// shapes, a name ending in ".ms3d" a MilkShape 3D model read from that file.
#pragma once

#include "models/Model.h"

#include <string>

// Never null; the caller owns the model.
Model* CreateModel(std::string name);
