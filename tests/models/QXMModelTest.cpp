/*
 * Checks a model class whose Load reports whether the file can be opened and whose Save works on
 * the model held in memory. Each test has its own temporary directory and compares the complete
 * stderr text, so an extra message fails too. The MS3D loader only supplies realistic meshes for
 * the save.
 */
#include "models/MS3DModel.h"
#include "models/QXMModel.h"
#include "tests/models/MS3DFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

using testsupport::StderrCapture;
using testsupport::TempDir;

TEST(QXMModelTest, LoadOnlyChecksThatTheFileOpens)
{
    TempDir dir;
    std::string file = dir.Write("m.qxm", "anything");
    QXMModel model;
    EXPECT_EQ(model.Load(file), 1);
    EXPECT_TRUE(model.vertices.empty());
    // Capturing starts after the successful load, so only the failing one's output is compared.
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
            // The mesh goes into bindVertices alone; vertices stays empty.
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
    // The one entry is the MS3D file written above, so neither save created another.
    auto entries = std::filesystem::directory_iterator(dir.Path());
    EXPECT_EQ(std::distance(begin(entries), end(entries)), 1);
    EXPECT_EQ(testsupport::ReadFile(file), fixtures::Join(fixtures::TwoMeshes()));
}
