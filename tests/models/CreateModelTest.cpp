/*
 * Feeds names to CreateModel and checks what comes back: the text on stderr, whether the model is
 * an MS3DModel, its vertex and triangle counts, and that it has no bones. The table mixes shape
 * names, names that match nothing and two real paths, one to a file that is written first and one
 * to a file that is not.
 */
#include "models/CreateModel.h"
#include "models/MS3DModel.h"
#include "tests/models/MS3DFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using testsupport::StderrCapture;
using testsupport::TempDir;

TEST(CreateModelTest, NamesGiveShapesOrFileModels)
{
    TempDir dir;
    std::string good = dir.Write("good.ms3d", fixtures::Join(fixtures::OneTriangle()));
    // File gives a path without writing to it, so this row expects an empty MS3DModel and one
    // message, not a null pointer.
    std::string missing = dir.File("x.ms3d");
    const struct {
        std::string name;
        bool fromFile;
        size_t vertices, triangles;
        float colour; // of the first triangle, when there is one
        std::string errors;
    } cases[] = {
        // clang-format off
        {"cube", false, 20, 12, 0, ""},
        {"teapot", false, 301, 576, 0, ""},
        {"Cube", false, 0, 0, 0, ""},
        {"", false, 0, 0, 0, ""},
        {"ms3d", false, 0, 0, 0, ""},
        {"x.MS3D", false, 0, 0, 0, ""},
        {"x.ms3d.bak", false, 0, 0, 0, ""},
        {missing, true, 0, 0, 0, "'" + missing + "': Invalid model filename\n"},
        {good, true, 3, 1, -1, ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        StderrCapture capture;
        capture.Start();
        std::unique_ptr<Model> model(CreateModel(c.name));
        EXPECT_EQ(capture.Stop(), c.errors) << c.name;
        // An ASSERT, since the lines below dereference the model.
        ASSERT_NE(model, nullptr) << c.name;
        EXPECT_EQ(dynamic_cast<MS3DModel*>(model.get()) != nullptr, c.fromFile) << c.name;
        EXPECT_EQ(model->vertices.size(), c.vertices) << c.name;
        EXPECT_EQ(model->triangles.size(), c.triangles) << c.name;
        // Only models that are not built-in shapes are prepared.
        if (!model->triangles.empty()) {
            EXPECT_EQ(model->triangles[0].colour.x, c.colour) << c.name;
        }
        EXPECT_TRUE(model->bones.empty()) << c.name;
    }
}
