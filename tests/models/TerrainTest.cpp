/*
 * Checks terrain meshes built from a seeded fractal, from noise, from a height map file and from
 * an image in memory. The mesh builders fill a TerrainMesh, whose counts, heights, positions and
 * indices are compared with values worked out by hand. The calls that take a Model are checked by
 * their return code and by the model's own arrays, which must stay as they were. Tests that
 * predict fractal heights share rand's global state with the code under test, so they seed it
 * immediately before building. Refusals are read from stderr, captured between Start and Stop.
 */
#include "models/Terrain.h"
#include "platform/OpenGL.h"
#include "tests/support/TestWindow.h"
#include "tests/support/ImageFiles.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>

using testsupport::StderrCapture;
using testsupport::TempDir;

namespace {

// A fractal mesh of n cells stores its n + 1 points per side row by row, so for n = 2 the centre
// (1, 1) is vertex 4. Noise meshes have only n points per side and can't be read with this.
float Height(const TerrainMesh& mesh, int n, int r, int c)
{
    return mesh.vertices[r * (n + 1) + c].position.y;
}

// The displacements the fractal draws, in order, for the given seed and range.
std::vector<float> Draws(unsigned seed, int count, float range)
{
    // Seeding here moves the global sequence, so a caller must seed again with the same value
    // before it builds the mesh.
    srand(seed);
    std::vector<float> draws;
    // The arithmetic has to match the fractal's own, rounding included. A rand() of 0 gives -range
    // and one of 2^30 gives 0.
    for (int i = 0; i < count; ++i)
        draws.push_back(static_cast<float>(rand() / 2147483648.0) * 2 * range - range);
    return draws;
}

// Vertex and normal indices must agree because the meshes hold one normal per vertex. A failed
// ASSERT leaves only this helper, and the calling test carries on.
void ExpectCellsInside(const TerrainMesh& mesh)
{
    for (const Triangle& t : mesh.triangles)
        for (int k = 0; k < 3; ++k) {
            ASSERT_GE(t.vertex[k], 0);
            ASSERT_LT(t.vertex[k], static_cast<int>(mesh.vertices.size()));
            EXPECT_EQ(t.normal[k], t.vertex[k]);
        }
}

} // namespace

TEST(FractalTerrainTest, DrawsFiveRandomNumbersPerPointComputed)
{
    // A pass draws five numbers per square, for its centre and four edge midpoints, and then
    // halves the squares. So n = 4 takes 5 + 4 x 5 = 25 and n = 8 takes 5 + 20 + 80 = 105. One
    // cell has no midpoint to compute, and n = 3 gets a single pass.
    const struct {
        int n, draws;
    } cases[] = {{1, 0}, {2, 5}, {3, 5}, {4, 25}, {8, 105}};
    for (const auto& c : cases) {
        srand(42);
        std::vector<int> fresh;
        // The loop runs once more than the expected draws, so the last entry is the number that
        // follows them.
        for (int i = 0; i <= c.draws; ++i)
            fresh.push_back(rand());
        srand(42);
        TerrainMesh mesh;
        ASSERT_TRUE(Terrain::FractalMesh(mesh, c.n, 1, 0.5f, 1, 1, 1));
        // After the same seed, the next number equals that last entry only if the build consumed
        // exactly c.draws numbers. One draw more or fewer would shift the sequence.
        EXPECT_EQ(rand(), fresh.back()) << "n = " << c.n;
        EXPECT_EQ(mesh.vertices.size(), static_cast<size_t>(c.n + 1) * (c.n + 1));
        EXPECT_EQ(mesh.normals.size(), mesh.vertices.size());
        // Two triangles per cell: n = 8 gives 81 points and 128 triangles.
        EXPECT_EQ(mesh.triangles.size(), static_cast<size_t>(2) * c.n * c.n);
        ExpectCellsInside(mesh);
    }
}

TEST(FractalTerrainTest, TwoCellsTakeTheCentreAndEdgesFromTheirDraws)
{
    const float amplitude = 2, roughness = 0.5f, sizeY = 3;
    // The first pass spreads its draws over sizeY x amplitude x roughness = 3 x 2 x 0.5, that is
    // from -3 to 3. Five are drawn, but the last two are not compared, as the seams overwrite
    // their points.
    std::vector<float> d = Draws(7, 5, sizeY * amplitude * roughness);
    srand(7);
    TerrainMesh mesh;
    Terrain::FractalMesh(mesh, 2, amplitude, roughness, 1, sizeY, 1);
    // The corners are 0, so the centre is its draw alone.
    EXPECT_FLOAT_EQ(Height(mesh, 2, 1, 1), d[0]);
    // Half the centre is what a mean of four heights gives when two are corners at 0 and two are
    // the centre.
    EXPECT_FLOAT_EQ(Height(mesh, 2, 0, 1), d[0] / 2 + d[1]); // top
    EXPECT_FLOAT_EQ(Height(mesh, 2, 1, 0), d[0] / 2 + d[2]); // left
    // The seams copy row and column 0 over the bottom and right midpoints.
    EXPECT_FLOAT_EQ(Height(mesh, 2, 1, 2), Height(mesh, 2, 1, 0));
    EXPECT_FLOAT_EQ(Height(mesh, 2, 2, 1), Height(mesh, 2, 0, 1));
    // In a grid of 3 x 3 points these indices are the four corners, which no draw may move.
    for (int corner : {0, 2, 6, 8})
        EXPECT_EQ(mesh.vertices[corner].position.y, 0);
}

TEST(FractalTerrainTest, SeamsMatchAndTheGridSpansTheSize)
{
    srand(3);
    TerrainMesh mesh;
    Terrain::FractalMesh(mesh, 4, 1, 0.7f, 8, 2, 8);
    for (int k = 0; k <= 4; ++k) {
        EXPECT_EQ(Height(mesh, 4, 0, k), Height(mesh, 4, 4, k)) << k;
        EXPECT_EQ(Height(mesh, 4, k, 0), Height(mesh, 4, k, 4)) << k;
    }
    // A size of 8 over 4 cells puts points 2 apart, centred on 0, with both ends included.
    const float steps[5] = {-4, -2, 0, 2, 4};
    for (int i = 0; i <= 4; ++i) {
        // Vertex i x 5 starts row i and vertex i lies in row 0, so this pins x to the row and z to
        // the column.
        EXPECT_NEAR(mesh.vertices[i * 5].position.x, steps[i], 1e-5f);
        EXPECT_NEAR(mesh.vertices[i].position.z, steps[i], 1e-5f);
    }
    // The first cell's two triangles.
    EXPECT_EQ(mesh.triangles[0].vertex[0], 1);
    // With five points per row, vertices 0 and 1 begin row 0 and vertices 5 and 6 begin row 1. The
    // first cell is split along the diagonal from 1 to 5.
    EXPECT_EQ(mesh.triangles[0].vertex[1], 5);
    EXPECT_EQ(mesh.triangles[0].vertex[2], 0);
    EXPECT_EQ(mesh.triangles[1].vertex[1], 6);
}

TEST(FractalTerrainTest, RoughnessZeroIsFlatAndUnreachedPointsKeepTheMark)
{
    TerrainMesh flat;
    // Roughness scales the range of the draws, so 0 leaves a range of 0 whatever the amplitude of
    // 5 and the height of 4.
    Terrain::FractalMesh(flat, 8, 5, 0, 1, 4, 1);
    for (const Vertex& v : flat.vertices)
        EXPECT_EQ(v.position.y, 0);

    TerrainMesh odd; // n = 3: one pass with s = 3 leaves points unreached
    Terrain::FractalMesh(odd, 3, 1, 0.5f, 1, 2, 1);
    // This is -45000, far outside the range of 2 x 1 x 0.5 = 1 that the draws have here, so it
    // can't be mistaken for a computed height.
    EXPECT_FLOAT_EQ(Height(odd, 3, 2, 2), -90000 * 2 / 4.0f);
}

TEST(FractalTerrainTest, SizesBelowOneAreRefusedAndTheTargetIsUntouched)
{
    // The cube gives the target known contents, 20 vertices and 12 triangles, so any change made
    // by the calls below would show in the counts at the end.
    Model target;
    target.BuildCube();
    StderrCapture capture;
    capture.Start();
    EXPECT_EQ(Terrain::GenerateFractal(&target, 0, 1, 1, 1, 1, 1), -1);
    EXPECT_EQ(Terrain::FromNoise(&target, -2, 1, 1, 1, 1, 1, 1, 1, 1), -1);
    std::string errors = capture.Stop();
    EXPECT_NE(errors.find("fractal terrain: size 0 is below 1"), std::string::npos) << errors;
    EXPECT_NE(errors.find("noise terrain: size -2 is below 1"), std::string::npos) << errors;
    // These sizes are accepted and return 0, yet the target must still hold the cube. Running them
    // before the counts are read lets one check cover refused and accepted calls alike.
    EXPECT_EQ(Terrain::GenerateFractal(&target, 4, 1, 1, 1, 1, 1), 0);
    EXPECT_EQ(Terrain::FromNoise(&target, 4, 2, 0.5f, 1, 2, 0.5f, 1, 1, 1), 0);
    EXPECT_EQ(target.vertices.size(), 20u);
    EXPECT_EQ(target.triangles.size(), 12u);
}

// A refusal is one whole line.
TEST(TerrainLimitTest, RefusalsAreWholeLines)
{
    // Wrapping the builders in std::function lets calls with different argument lists share one
    // table. The errors are compared whole, so a missing newline or a second message fails.
    const struct {
        const char* what;
        std::function<bool(TerrainMesh&)> build;
        const char* errors;
    } cases[] = {
        {"fractal size", [](TerrainMesh& m) { return Terrain::FractalMesh(m, 0, 1, 0.5f, 1, 1, 1); },
         "fractal terrain: size 0 is below 1\n"},
        {"noise size", [](TerrainMesh& m) { return Terrain::NoiseMesh(m, -2, 1, 1, 1, 1, 1, 1, 1, 1); },
         "noise terrain: size -2 is below 1\n"},
        {"fractal grid", [](TerrainMesh& m) { return Terrain::FractalMesh(m, 2048, 1, 0.5f, 1, 1, 1); },
         "fractal terrain: a grid of 2049 x 2049 points is more than 2097152\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StderrCapture capture;
        capture.Start();
        TerrainMesh mesh;
        EXPECT_FALSE(c.build(mesh));
        EXPECT_EQ(capture.Stop(), c.errors);
    }
}

TEST(TerrainLimitTest, GridsPastTheLimitAreRefused)
{
    // The messages below spell the limit out as 2097152, so a change to the constant must also
    // change them.
    ASSERT_EQ(Terrain::maxGridPoints, static_cast<size_t>(1) << 21);
    // 2048 x 1025 pixels: just past the limit, in a small run-length file.
    TempDir dir;
    testsupport::TgaFile tga;
    tga.width = 2048;
    tga.height = 1025;
    // A run-length packet of a TGA file covers at most 128 pixels, so the 2099200 pixels take
    // 16400 packets. That is 2048 pixels more than the limit, one row too many.
    for (int left = 2048 * 1025; left > 0; left -= 128)
        tga.Run(left < 128 ? left : 128, testsupport::ByteString({0, 0, 255}));
    const std::string map = dir.Write("wide.tga", tga.Bytes());
    Image wide;
    ASSERT_TRUE(wide.Create(2048, 1025));
    // The lambdas capture this by reference. It starts empty and is checked once, after the loop.
    Model target;

    // Noise has n points per side, so 1448 would still fit with 2096704 points and 1449 does not
    // with 2099601. The fractal has n + 1 per side, which for INT_MAX no longer fits an int, so
    // its message also shows that the sum is done in a wider type. Image grids are reported as
    // rows x columns, height before width. The target cases ignore the mesh they are passed.
    const struct {
        const char* what;
        std::function<bool(TerrainMesh&)> build;
        const char* message;
    } cases[] = {
        {"fractal 2048", [](TerrainMesh& m) { return Terrain::FractalMesh(m, 2048, 1, 0.5f, 1, 1, 1); },
         "fractal terrain: a grid of 2049 x 2049 points is more than 2097152"},
        {"fractal INT_MAX", [](TerrainMesh& m) { return Terrain::FractalMesh(m, INT_MAX, 1, 0.5f, 1, 1, 1); },
         "fractal terrain: a grid of 2147483648 x 2147483648 points"},
        {"fractal target", [&](TerrainMesh&) { return Terrain::GenerateFractal(&target, 4096, 1, 1, 1, 1, 1) == 0; },
         "fractal terrain: a grid of 4097 x 4097 points"},
        {"noise 1449", [](TerrainMesh& m) { return Terrain::NoiseMesh(m, 1449, 1, 1, 1, 1, 1, 1, 1, 1); },
         "noise terrain: a grid of 1449 x 1449 points is more than 2097152"},
        {"noise INT_MAX", [](TerrainMesh& m) { return Terrain::NoiseMesh(m, INT_MAX, 1, 1, 1, 1, 1, 1, 1, 1); },
         "noise terrain: a grid of 2147483647 x 2147483647 points"},
        {"noise target", [&](TerrainMesh&) { return Terrain::FromNoise(&target, 8192, 1, 1, 1, 1, 1, 1, 1, 1) == 0; },
         "noise terrain: a grid of 8192 x 8192 points"},
        {"height map", [&](TerrainMesh& m) { return Terrain::HeightmapMesh(m, map, 1, 1, 1); },
         "height map terrain: a grid of 1025 x 2048 points is more than 2097152"},
        {"height map target", [&](TerrainMesh&) { return Terrain::FromHeightmap(&target, map, 1, 1, 1) == 0; },
         "height map terrain: a grid of 1025 x 2048 points"},
        {"image", [&](TerrainMesh& m) { return Terrain::ImageMesh(m, wide, 1, 1, 1); },
         "image terrain: a grid of 1025 x 2048 points is more than 2097152"},
    };
    for (const auto& c : cases) {
        StderrCapture capture;
        capture.Start();
        TerrainMesh mesh;
        EXPECT_FALSE(c.build(mesh)) << c.what;
        std::string errors = capture.Stop();
        // Some entries hold only the start of the message, hence a search and not a comparison.
        EXPECT_NE(errors.find(c.message), std::string::npos) << c.what << ": " << errors;
        // A refusal must come before anything is stored in the mesh.
        EXPECT_TRUE(mesh.vertices.empty()) << c.what;
        EXPECT_TRUE(mesh.triangles.empty()) << c.what;
    }
    EXPECT_TRUE(target.vertices.empty());
}

TEST(ImageTerrainTest, HeightMapsGiveOnePointPerPixel)
{
    TempDir dir;
    // Pixels are the grid's points, so the cells number (width - 1) x (height - 1): 5 x 2 pixels
    // give 4 cells and 8 triangles.
    const struct {
        const char* what;
        int width, height;
        size_t points, triangles;
    } cases[] = {{"square", 2, 2, 4, 2}, {"wide", 5, 2, 10, 8}, {"tall", 2, 4, 8, 6}};
    for (const auto& c : cases) {
        testsupport::TgaFile tga;
        tga.width = static_cast<uint16_t>(c.width);
        tga.height = static_cast<uint16_t>(c.height);
        // At most 10 pixels, so one run holds the whole image. TGA stores blue first, which makes
        // these bytes full red.
        tga.Run(c.width * c.height, testsupport::ByteString({0, 0, 255}));
        std::string file = dir.Write(std::string(c.what) + ".tga", tga.Bytes());
        TerrainMesh mesh;
        Terrain::HeightmapMesh(mesh, file, 4, 6, 2);
        EXPECT_EQ(mesh.vertices.size(), c.points) << c.what;
        EXPECT_EQ(mesh.triangles.size(), c.triangles) << c.what;
        ExpectCellsInside(mesh);
        for (size_t k = 0; k < mesh.vertices.size(); ++k) {
            EXPECT_FLOAT_EQ(mesh.vertices[k].position.y, 3) << c.what; // red 1 x sizeY / 2
            // Equal heights make a flat surface, so the normals point straight up.
            EXPECT_EQ(mesh.normals[k].y, 1) << c.what;
        }
        Model target;
        // Success is reported, but the mesh does not end up in the target's own vertices.
        EXPECT_EQ(Terrain::FromHeightmap(&target, file, 4, 6, 2), 0);
        EXPECT_TRUE(target.vertices.empty());
    }
}

TEST(ImageTerrainTest, APointsXFollowsTheRowAndItsZTheColumn)
{
    TempDir dir;
    testsupport::TgaFile tga;
    tga.width = 2;
    tga.height = 2;
    tga.Run(4, testsupport::ByteString({0, 0, 255}));
    TerrainMesh mesh;
    Terrain::HeightmapMesh(mesh, dir.Write("map.tga", tga.Bytes()), 4, 6, 2);
    ASSERT_EQ(mesh.vertices.size(), 4u);
    // The step is the size divided by the number of pixels, 4 / 2 = 2 in x and 2 / 2 = 1 in z,
    // starting at minus half the size. The last point therefore lies at 0 and not at the far edge,
    // unlike in the fractal grid.
    const float expected[4][2] = {{-2, -1}, {-2, 0}, {0, -1}, {0, 0}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(mesh.vertices[k].position.x, expected[k][0]) << k;
        EXPECT_FLOAT_EQ(mesh.vertices[k].position.z, expected[k][1]) << k;
    }
}

// An unreadable map is reported on stderr but still yields a usable mesh of one cell, so callers
// can't take a filled mesh as proof that the file was read.
TEST(ImageTerrainTest, AMissingHeightMapGivesTheBlankTwoByTwoGrid)
{
    StderrCapture capture;
    capture.Start();
    TerrainMesh mesh;
    Terrain::HeightmapMesh(mesh, "/nonexistent/map.tga", 1, 1, 1);
    EXPECT_NE(capture.Stop(), "");
    EXPECT_EQ(mesh.vertices.size(), 4u);
    EXPECT_EQ(mesh.triangles.size(), 2u);
}

TEST(ImageTerrainTest, NoiseTerrainCounts)
{
    TerrainMesh mesh;
    // 16 points per side make 256 points and 15 x 15 cells of two triangles.
    ASSERT_TRUE(Terrain::NoiseMesh(mesh, 16, 4, 0.25f, 1, 2, 0.5f, 10, 5, 10));
    EXPECT_EQ(mesh.vertices.size(), 256u);
    EXPECT_EQ(mesh.triangles.size(), 450u);
    ExpectCellsInside(mesh);
}

class TerrainDrawTest : public testsupport::GLTest {};

TEST_F(TerrainDrawTest, DrawsTheTargetWithItsPlacement)
{
    // Starting from the identity means the matrix read back holds only what Draw applied.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    EXPECT_EQ(Terrain::Draw(nullptr), 0);
    Model cube;
    cube.BuildCube();
    cube.position = Vector4(3, 0, 0, 1);
    EXPECT_EQ(Terrain::Draw(&cube), 0);
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // OpenGL matrices are stored by columns, so element 12 is the x translation. It is read after
    // Draw returns, which shows that the placement stays on the matrix; a caller that needs the
    // old one has to save it.
    EXPECT_FLOAT_EQ(m[12], 3);
    EXPECT_EQ(cube.renderMode, RenderBuffers);
    EXPECT_EQ(cube.flatNormals, 0);
}
