// Tests the built-in shapes of Model.cpp and TeapotTables.cpp, preparation and normals.
#include "models/Model.h"
#include "models/TeapotTables.h"
#include "tests/support/VectorCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using testsupport::ExpectVector;

const float tolerance = 1e-5f;

// The cross product of the two edges leaving corner 0 is left unscaled, so only its direction
// means anything. Corners (0, 0, 0), (1, 0, 0), (0, 1, 0) give (0, 0, 1): it points at a viewer
// who sees the corners run counter-clockwise.
Vector4 FaceDirection(const Model& model, const Triangle& t)
{
    Vector4 p0 = model.vertices[t.vertex[0]].position;
    Vector4 p1 = model.vertices[t.vertex[1]].position;
    Vector4 p2 = model.vertices[t.vertex[2]].position;
    return (p1 - p0).Cross(p2 - p0);
}

// Appends vertices at positions, each with the stale normal (0, 0, 5).
template <size_t N> void AddVertices(Model& model, const float (&positions)[N][3])
{
    for (const auto& p : positions) {
        Vertex v;
        v.position = Vector4(p[0], p[1], p[2], 1);
        // A computed normal has length 1 or 0, so a length of 5 found later proves that the vertex
        // was left alone.
        v.normal = Vector4(0, 0, 5, 1);
        model.vertices.push_back(v);
    }
}

// Corner indices are taken as they stand, with no offset for vertices already present, so they fit
// a model whose first vertices are the ones meant.
template <size_t N> void AddTriangles(Model& model, const int (&corners)[N][3])
{
    for (const auto& c : corners) {
        Triangle t;
        t.vertex[0] = c[0];
        t.vertex[1] = c[1];
        t.vertex[2] = c[2];
        model.triangles.push_back(t);
    }
}

} // namespace

TEST(CubeTest, BuildsTwentyVerticesTwelveTrianglesWithTheLastRowsNormals)
{
    Model cube;
    EXPECT_EQ(cube.BuildCube(), 1);
    ASSERT_EQ(cube.vertices.size(), 20u);
    ASSERT_EQ(cube.triangles.size(), 12u);
    // Shared corners keep the normal of the last row naming them.
    ExpectVector(cube.vertices[6].normal, {0, 1, 0}, tolerance);
    // Vertex 6 shows the rule: it lies on the +x face (triangles 2 and 3) and the +y face
    // (triangles 8 and 9), and the later +y rows decide its normal.
    ExpectVector(cube.vertices[12].normal, {0, 1, 0}, tolerance);
    ExpectVector(cube.vertices[7].normal, {0, -1, 0}, tolerance);
    ExpectVector(cube.vertices[13].normal, {0, -1, 0}, tolerance);
    ExpectVector(cube.vertices[0].normal, {0, 0, 1}, tolerance);
    ExpectVector(cube.vertices[4].normal, {1, 0, 0}, tolerance);
    for (const Triangle& t : cube.triangles) {
        ExpectVector(t.colour, {0, 0, 0}, tolerance);
        // The vector check is given x, y and z only, so w is compared separately.
        EXPECT_EQ(t.colour.w, 1);
    }
}

TEST(CubeTest, EveryFaceIsCounterClockwiseSeenFromOutside)
{
    Model cube;
    cube.BuildCube();
    for (const Triangle& t : cube.triangles) {
        // This relies on the cube surrounding the origin: the centre of a face's triangle, taken
        // as a direction, then points outwards, and a positive dot product with the face direction
        // means that the winding faces outwards too.
        Vector4 centre = (cube.vertices[t.vertex[0]].position + cube.vertices[t.vertex[1]].position +
                          cube.vertices[t.vertex[2]].position) /
                         3;
        Vector4 n = FaceDirection(cube, t);
        EXPECT_GT(n.x * centre.x + n.y * centre.y + n.z * centre.z, 0);
    }
}

TEST(CubeTest, ASecondShapeIndexesItsOwnVertices)
{
    Model model;
    model.BuildCube();
    model.BuildCube();
    ASSERT_EQ(model.vertices.size(), 40u);
    ASSERT_EQ(model.triangles.size(), 24u);
    // Triangle 12 is the first of the second cube. It must repeat triangle 0 with each index moved
    // up by the 20 vertices that were there before.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(model.triangles[12].vertex[k], model.triangles[0].vertex[k] + 20);
    std::set<int> used;
    for (size_t t = 12; t < 24; ++t)
        for (int k = 0; k < 3; ++k)
            used.insert(model.triangles[t].vertex[k]);
    // The set is sorted, so its ends are the lowest and highest index used. The range 20 to 39
    // rules out both a reference into the first cube and one past the end.
    EXPECT_EQ(*used.begin(), 20);
    EXPECT_EQ(*used.rbegin(), 39);
    // The first cube's normals are not overwritten by the second.
    ExpectVector(model.vertices[6].normal, {0, 1, 0}, tolerance);
    // Vertex 26 is the second cube's counterpart of vertex 6 (20 + 6).
    ExpectVector(model.vertices[26].normal, {0, 1, 0}, tolerance);
}

TEST(PrepareTest, SubdivisionPassesGrowTheCube)
{
    // A pass adds three midpoints per triangle and turns each triangle into four. From 20 vertices
    // and 12 triangles, one pass gives 20 + 3 * 12 = 56 and 48, the next 56 + 3 * 48 = 200 and
    // 192. A negative count acts like zero.
    const struct {
        int passes;
        size_t vertices, triangles;
    } cases[] = {{-1, 20, 12}, {0, 20, 12}, {1, 56, 48}, {2, 200, 192}};
    for (const auto& c : cases) {
        Model cube;
        cube.BuildCube();
        cube.Prepare(c.passes);
        EXPECT_EQ(cube.vertices.size(), c.vertices) << c.passes << " passes";
        EXPECT_EQ(cube.triangles.size(), c.triangles) << c.passes << " passes";
        // BuildCube leaves the colours at 0; Prepare sets them to -1 even when it makes no pass.
        for (const Triangle& t : cube.triangles)
            ExpectVector(t.colour, {-1, -1, -1}, tolerance);
    }
}

TEST(PrepareTest, MidpointsAndTheOrderOfTheFourNewTriangles)
{
    Model model;
    // The coordinates are even, so the midpoints are whole numbers, and u, v and bone differ at
    // each corner, so a value taken from the wrong edge shows.
    const float positions[3][3] = {{0, 0, 0}, {2, 4, 6}, {4, 0, 2}};
    for (int i = 0; i < 3; ++i) {
        Vertex v;
        v.position = Vector4(positions[i][0], positions[i][1], positions[i][2], 1);
        v.u = static_cast<float>(i);
        v.v = 10.0f * i;
        v.bone = 7 + i;
        model.vertices.push_back(v);
    }
    Triangle t;
    t.vertex[0] = 0;
    t.vertex[1] = 1;
    t.vertex[2] = 2;
    t.material = 3;
    t.smoothingGroup = 5;
    model.triangles.push_back(t);
    model.Prepare(1);

    ASSERT_EQ(model.vertices.size(), 6u);
    ExpectVector(model.vertices[3].position, {1, 2, 3}, tolerance); // edge 0-1
    EXPECT_FLOAT_EQ(model.vertices[3].u, 0.5f);
    EXPECT_FLOAT_EQ(model.vertices[3].v, 5.0f);
    ExpectVector(model.vertices[4].position, {3, 2, 4}, tolerance); // edge 1-2
    ExpectVector(model.vertices[5].position, {2, 0, 1}, tolerance); // edge 2-0
    // Each midpoint takes the bone of the edge's first corner.
    EXPECT_EQ(model.vertices[3].bone, 7);
    EXPECT_EQ(model.vertices[4].bone, 8);
    EXPECT_EQ(model.vertices[5].bone, 9);
    ExpectVector(model.vertices[3].normal, {0, 0, 0}, tolerance);

    // Vertices 3, 4 and 5 are the midpoints of edges 0-1, 1-2 and 2-0. The first three triangles
    // each keep one old corner in its old slot, the last is the middle one, and all four keep the
    // winding of the source triangle.
    const int expected[4][3] = {{0, 3, 5}, {3, 1, 4}, {5, 4, 2}, {3, 4, 5}};
    ASSERT_EQ(model.triangles.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(model.triangles[i].vertex[k], expected[i][k]) << "triangle " << i;
        EXPECT_EQ(model.triangles[i].material, 3);
        EXPECT_EQ(model.triangles[i].smoothingGroup, 5);
    }
}

TEST(PrepareTest, NeighboursDoNotShareMidpoints)
{
    Model cube;
    cube.BuildCube();
    cube.Prepare(1);
    std::set<int> midpoints;
    for (const Triangle& t : cube.triangles)
        for (int k = 0; k < 3; ++k)
            if (t.vertex[k] >= 20)
                midpoints.insert(t.vertex[k]);
    // Indices from 20 up are midpoints. Twelve triangles with three edges each make 36 different
    // ones; any midpoint shared between two triangles would lower the count.
    EXPECT_EQ(midpoints.size(), 36u);
}

TEST(PrepareTest, BindPoseCopiesFollowSubdivision)
{
    Model model;
    model.BuildCube();
    // The copy has to be taken before Prepare, which must then extend both arrays alike so that
    // one triangle index fits either of them.
    model.bindVertices = model.vertices;
    model.Prepare(2);
    ASSERT_EQ(model.bindVertices.size(), model.vertices.size());
    for (size_t i = 0; i < model.vertices.size(); ++i)
        ExpectVector(model.bindVertices[i].position,
                     {model.vertices[i].position.x, model.vertices[i].position.y, model.vertices[i].position.z},
                     tolerance);
}

TEST(PrepareTest, EmptyModelStaysEmpty)
{
    Model model;
    // Without triangles there is nothing to split, so even three passes add nothing.
    model.Prepare(3);
    EXPECT_TRUE(model.vertices.empty());
    EXPECT_TRUE(model.triangles.empty());
}

TEST(ComputeNormalsTest, FaceOnlySetsTableNormalsAndKeepsVertexNormals)
{
    Model cube;
    cube.BuildCube();
    cube.ComputeNormals(true);
    const float table[6][3] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (int i = 0; i < 12; ++i) {
        // Two consecutive triangles make up a face, so triangles 4 and 5 both read row 2, (0, 0,
        // -1).
        const float* n = table[i / 2];
        ExpectVector(cube.triangles[i].faceNormal, {n[0], n[1], n[2]}, tolerance);
        EXPECT_EQ(cube.triangles[i].faceNormal.w, 1);
    }
    // Still the value from BuildCube; averaging would have given (0.707, 0.707, 0).
    ExpectVector(cube.vertices[6].normal, {0, 1, 0}, tolerance);
}

TEST(ComputeNormalsTest, VertexNormalsAverageTheirCornersAndRepeatExactly)
{
    Model cube;
    cube.BuildCube();
    cube.ComputeNormals(false);
    const float h = 0.70710678f;
    // Equal shares of the +x and +y faces add up to a multiple of (1, 1, 0), which scales to (h,
    // h, 0) with h = 1 / sqrt(2).
    ExpectVector(cube.vertices[6].normal, {h, h, 0}, tolerance);
    ExpectVector(cube.vertices[7].normal, {h, -h, 0}, tolerance);
    ExpectVector(cube.vertices[0].normal, {0, 0, 1}, tolerance);
    // The comparison is exact, without tolerance: a second run must start from fresh sums, not add
    // to the normals left by the first.
    std::vector<Vertex> once = cube.vertices;
    cube.ComputeNormals(false);
    for (size_t i = 0; i < once.size(); ++i) {
        EXPECT_EQ(cube.vertices[i].normal.x, once[i].normal.x) << i;
        EXPECT_EQ(cube.vertices[i].normal.y, once[i].normal.y) << i;
        EXPECT_EQ(cube.vertices[i].normal.z, once[i].normal.z) << i;
    }
}

TEST(ComputeNormalsTest, UnusedVerticesAndZeroAreaFacesGiveNoNaN)
{
    Model model;
    const float positions[5][3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {9, 9, 9}};
    AddVertices(model, positions);
    Triangle line; // three points on the x axis: no area
    line.vertex[0] = 0;
    line.vertex[1] = 1;
    line.vertex[2] = 2;
    // A preset that differs from the other face's (0, 0, 1), so it shows both whether it is
    // overwritten and whether it leaks into a vertex sum.
    line.faceNormal = Vector4(0, 1, 0, 1);
    Triangle flat; // a real face through vertex 0
    flat.vertex[0] = 0;
    flat.vertex[1] = 1;
    flat.vertex[2] = 3;
    model.triangles = {line, flat};
    model.ComputeNormals(false);
    for (const Vertex& v : model.vertices) {
        EXPECT_FALSE(std::isnan(v.normal.x) || std::isnan(v.normal.y) || std::isnan(v.normal.z));
    }
    ExpectVector(model.triangles[0].faceNormal, {0, 1, 0}, tolerance); // left as it was
    ExpectVector(model.triangles[1].faceNormal, {0, 0, 1}, tolerance);
    // Vertex 0 lies on both faces. Had the preset (0, 1, 0) of the zero-area face been added, the
    // result would lean towards y.
    ExpectVector(model.vertices[0].normal, {0, 0, 1}, tolerance);
    ExpectVector(model.vertices[2].normal, {0, 0, 5}, tolerance); // only the zero-area face uses it
    ExpectVector(model.vertices[4].normal, {0, 0, 5}, tolerance); // used by nothing
}

TEST(ComputeNormalsTest, CornersThatCancelOutLeaveTheResetNormal)
{
    // One square as two sheets facing opposite ways: every corner's faces
    // cancel. Vertex 4 lies on one face only.
    Model model;
    const float positions[5][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}};
    AddVertices(model, positions);
    const int corners[5][3] = {{0, 1, 2}, {0, 2, 3}, {0, 2, 1}, {0, 3, 2}, {1, 4, 2}};
    AddTriangles(model, corners);
    model.ComputeNormals(false);
    // Vertices 1 and 2 are left out because the fifth triangle also uses them, so their sums do
    // not cancel. For 0 and 3 the stale 5 must be gone: a vertex on a real face is reset even if
    // its sum ends at zero.
    for (int i : {0, 3}) {
        SCOPED_TRACE(i);
        ExpectVector(model.vertices[i].normal, {0, 0, 0}, tolerance);
        EXPECT_EQ(model.vertices[i].normal.w, 1);
    }
    ExpectVector(model.vertices[4].normal, {0, 0, 1}, tolerance);
}

// Only a zero cross product makes a face degenerate: a tilted triangle
// gets its unit normal at every scale, from sides far below 1 (whose
// squared cross product underflows in single precision) to far above
// (whose cross product itself overflows there), and so do its corners.
TEST(ComputeNormalsTest, TinyAndHugeTrianglesGetTheirUnitNormals)
{
    const float h = 0.70710678f;
    for (float side : {1.0f, 1e-20f, 1e-30f, 1e-40f, 1e20f, 1e30f}) {
        SCOPED_TRACE(side);
        Model model;
        // The large ones away from the origin, where the differences still hold.
        const float origin = side > 1 ? side : 0;
        // The edges are (s, 0, 0) and (0, s, s), whose cross product (0, -s*s, s*s) scales to (0,
        // -h, h) for any s. For the large sides origin + side is exactly twice side, so
        // subtracting origin gives side back without rounding.
        const float positions[3][3] = {{origin, 0, 0}, {origin + side, 0, 0}, {origin, side, side}};
        AddVertices(model, positions);
        AddTriangles(model, {{0, 1, 2}});
        model.ComputeNormals(false);
        ExpectVector(model.triangles[0].faceNormal, {0, -h, h}, tolerance);
        EXPECT_EQ(model.triangles[0].faceNormal.w, 1);
        for (const Vertex& v : model.vertices)
            ExpectVector(v.normal, {0, -h, h}, tolerance);
    }
}

TEST(TeapotTest, CountsPinnedRowsAndBounds)
{
    Model teapot;
    EXPECT_EQ(teapot.BuildTeapot(), 1);
    ASSERT_EQ(teapot.vertices.size(), 301u);
    ASSERT_EQ(teapot.triangles.size(), 576u);
    // Rows from both ends of the table are pinned, so a dropped or inserted row in between shifts
    // the last one and shows.
    ExpectVector(teapot.vertices[0].position, {2.801f, 3.4327519f, -0.011833f}, tolerance);
    ExpectVector(teapot.vertices[1].position, {2.423518f, 3.4327519f, 1.410981f}, tolerance);
    ExpectVector(teapot.vertices[300].position, {2.250481f, 3.4327519f, -1.333018f}, tolerance);
    const int first[3][3] = {{0, 1, 2}, {2, 3, 0}, {3, 2, 4}};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(teapot.triangles[r].vertex[k], first[r][k]);
    const int last[3] = {270, 300, 299};
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(teapot.triangles[575].vertex[k], last[k]);
    // Vertex 300's normal comes from the last row, which names normal 301.
    ExpectVector(teapot.vertices[300].normal, {0.343098f, 0.907981f, -0.240528f}, tolerance);

    // The limits start inside out, so the first vertex replaces all six.
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    for (const Vertex& v : teapot.vertices) {
        const float p[3] = {v.position.x, v.position.y, v.position.z};
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], p[a]);
            hi[a] = std::max(hi[a], p[a]);
        }
    }
    const float expectedLo[3] = {-5.999f, -1.367247f, -4.011834f};
    const float expectedHi[3] = {6.86026f, 4.932753f, 3.988169f};
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(lo[a], expectedLo[a], 1e-5f) << "axis " << a;
        EXPECT_NEAR(hi[a], expectedHi[a], 1e-5f) << "axis " << a;
    }
}

TEST(TeapotTest, EveryPositionIsUsedAndEveryNormalIsUnitLength)
{
    Model teapot;
    teapot.BuildTeapot();
    std::vector<bool> used(teapot.vertices.size(), false);
    for (const Triangle& t : teapot.triangles)
        for (int k = 0; k < 3; ++k) {
            // These must be ASSERTs: they leave the test before a bad index is used to write into
            // the vector below.
            ASSERT_GE(t.vertex[k], 0);
            ASSERT_LT(t.vertex[k], 301);
            used[t.vertex[k]] = true;
        }
    for (size_t i = 0; i < used.size(); ++i)
        EXPECT_TRUE(used[i]) << "vertex " << i;
    for (const Vertex& v : teapot.vertices)
        EXPECT_NEAR(v.normal.Length(), 1.0f, 1e-4f);

    std::vector<bool> normalUsed(teapotNormalCount, false);
    // Columns 0 to 2 of a row name positions and columns 3 to 5 the normals of the same corners,
    // so the two are indexed separately.
    for (const auto& row : teapotTriangles)
        for (int k = 3; k < 6; ++k) {
            ASSERT_GE(row[k], 0);
            ASSERT_LT(row[k], teapotNormalCount);
            normalUsed[row[k]] = true;
        }
    for (int i = 0; i < teapotNormalCount; ++i) {
        EXPECT_TRUE(normalUsed[i]) << "normal " << i;
        const float* n = teapotNormals[i];
        // This is the squared length, so a bound of 1e-4 allows the length itself to be off by
        // only about 5e-5.
        EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0f, 1e-4f) << "normal " << i;
    }
    EXPECT_FLOAT_EQ(teapotNormals[0][0], -0.980495f);
    // Position 300 is paired with normal 301 here, which shows that a corner's two indices need
    // not be equal.
    const int lastRow[6] = {270, 300, 299, 271, 301, 300};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(teapotTriangles[575][k], lastRow[k]);
}
