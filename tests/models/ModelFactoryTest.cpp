/*
 * Checks how CreateModel turns a name into a model and what QXMModel does on Load and Save.
 * Built-in names give shapes, names ending in .ms3d give an MS3DModel for that path, and the other
 * names tried give an empty plain model, not null. Messages go to stderr, so a test starts a
 * capture before the call and compares the whole text afterwards. Fixture files live in a
 * temporary directory.
 */
#include "models/CreateModel.h"
#include "models/MS3DModel.h"
#include "models/QXMModel.h"
#include "tests/models/MS3DFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using testsupport::StderrCapture;
using testsupport::TempDir;

TEST(CreateModelTest, NamesGiveShapesOrFileModels)
{
    TempDir dir;
    std::string good = dir.Write("good.ms3d", fixtures::Join(fixtures::OneTriangle()));
    std::string missing = dir.File("x.ms3d");
    // The near misses fix the matching rules: case counts, the dot is needed and the extension
    // must come last. They give no error, while a missing .ms3d file still gives an MS3DModel,
    // empty, with one line on stderr.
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

TEST(QXMModelTest, LoadOnlyChecksThatTheFileOpens)
{
    TempDir dir;
    // This text is no model, so a return of 1 means only that the file could be opened, not that
    // vertices were filled.
    std::string file = dir.Write("m.qxm", "anything");
    QXMModel model;
    EXPECT_EQ(model.Load(file), 1);
    EXPECT_TRUE(model.vertices.empty());
    StderrCapture capture;
    capture.Start();
    EXPECT_EQ(model.Load(dir.File("none.qxm")), 0);
    EXPECT_EQ(capture.Stop(), "'" + dir.File("none.qxm") + "': Invalid model filename\n");
}

TEST(QXMModelTest, SavePacksAndCompressesWithoutWritingAFile)
{
    TempDir dir;
    std::string file = dir.Write("m.ms3d", fixtures::Join(fixtures::TwoMeshes()));
    const struct {
        const char* what;
        bool filled;
    } cases[] = {{"empty", false}, {"filled", true}};
    for (const auto& c : cases) {
        QXMModel model;
        if (c.filled) {
            MS3DModel source;
            source.Load(file);
            model.bindVertices = source.vertices;
            model.triangles = source.triangles;
            model.materials.resize(2);
            Bone* bone = new Bone;
            bone->name = "\"root\"";
            bone->positionKeys = {{1, Vector4(1, 2, 3)}};
            model.bones.push_back(bone);
            model.roots.push_back(bone);
        }
        StderrCapture capture;
        capture.Start();
        EXPECT_EQ(model.Save(), 1) << c.what;
        EXPECT_EQ(capture.Stop(), "writing\n") << c.what;
    }
    auto entries = std::filesystem::directory_iterator(dir.Path());
    // The one entry is the .ms3d fixture, and the next check finds its bytes unchanged, so Save
    // neither added a file here nor wrote over the source.
    EXPECT_EQ(std::distance(begin(entries), end(entries)), 1);
    EXPECT_EQ(testsupport::ReadFile(file), fixtures::Join(fixtures::TwoMeshes()));
}
