/*
 * Chooses by name between the built-in shapes, an MS3DModel loaded from the file and, for other
 * names, a plain Model with nothing loaded.
 */
#include "models/CreateModel.h"

#include "models/MS3DModel.h"

namespace {

bool EndsWith(const std::string& name, const std::string& extension)
{
    // The size is tested first, since for a shorter name the subtraction would wrap round.
    return name.size() >= extension.size() &&
           name.compare(name.size() - extension.size(), extension.size(), extension) == 0;
}

} // namespace

Model* CreateModel(std::string name)
{
    if (name == "cube") {
        Model* model = new Model;
        model->BuildCube();
        return model;
    }
    if (name == "teapot") {
        Model* model = new Model;
        model->BuildTeapot();
        return model;
    }
    Model* model;
    if (EndsWith(name, ".ms3d")) {
        model = new MS3DModel;
        model->Load(name);
    } else {
        model = new Model;
    }
    model->Prepare(0);
    return model;
}
