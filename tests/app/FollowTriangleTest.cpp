/*
 * Checks how FollowTriangle derives a normal, side and up axis from one triangle and places a
 * camera at its centre, looking along an axis chosen by the mode. Each test builds a one-triangle
 * model through MakeTriangle, so index 0 is the only valid target, and compares the returned axes
 * and the camera with values worked out by hand.
 */
#include "app/FollowTriangle.h"
#include "platform/FPSCamera.h"
#include "tests/support/VectorCheck.h"

#include <gtest/gtest.h>

namespace {

using testsupport::ExpectVector;

const float tolerance = 1e-5f;

// One triangle with the given corners, its face normal computed.
void MakeTriangle(Model& model, Vector4 a, Vector4 b, Vector4 c)
{
    for (Vector4 p : {a, b, c}) {
        Vertex v;
        v.position = p;
        model.vertices.push_back(v);
    }
    Triangle t;
    t.vertex[0] = 0;
    t.vertex[1] = 1;
    t.vertex[2] = 2;
    model.triangles.push_back(t);
    model.ComputeNormals(true);
}

} // namespace

TEST(FollowTriangleTest, EachModeLooksAlongOneAxisOfAFlatTriangle)
{
    // Counter-clockwise seen from above: normal (0, 1, 0), centre (1, 2, 1).
    Model model;
    // The edges from the first corner are (0, 0, 3) and (3, 0, 0); their cross product (0, 9, 0)
    // gives the normal, and the corner average (3/3, 6/3, 3/3) the centre.
    MakeTriangle(model, Vector4(0, 2, 0), Vector4(0, 2, 3), Vector4(3, 2, 0));
    // Mode 0 looks along the normal, 1 and 3 along plus and minus side, 4 and 2 along plus and
    // minus up. The last two need the normal or its opposite as camera up, because up itself is
    // then parallel to the view.
    const struct {
        int mode;
        float forward[3], up[3];
    } cases[] = {
        // clang-format off
        {0, {0, 1, 0}, {0, 0, 1}},
        {1, {1, 0, 0}, {0, 0, 1}},
        {2, {0, 0, -1}, {0, 1, 0}},
        {3, {-1, 0, 0}, {0, 0, 1}},
        {4, {0, 0, 1}, {0, -1, 0}},
    };
    // clang-format on
    for (const auto& c : cases) {
        FPSCamera camera;
        Vector4 normal, side, up;
        FollowTriangle(camera, &model, 0, c.mode, normal, side, up);
        ExpectVector(normal, {0, 1, 0}, tolerance);
        // N x (0, 1, 0) vanishes for this normal, so a fixed side axis is expected instead.
        ExpectVector(side, {1, 0, 0}, tolerance);
        ExpectVector(up, {0, 0, 1}, tolerance); // side x normal
        ExpectVector(camera.GetPosition(), {1, 2, 1}, tolerance);
        ExpectVector(camera.GetForward(), {c.forward[0], c.forward[1], c.forward[2]}, tolerance);
        ExpectVector(camera.GetUp(), {c.up[0], c.up[1], c.up[2]}, tolerance);
    }
}

TEST(FollowTriangleTest, ATiltedTriangleTakesItsSideFromTheNormal)
{
    // A face leaning towards +z: normal (0, 1, 1) / sqrt 2.
    Model model;
    MakeTriangle(model, Vector4(0, 0, 0), Vector4(0, -1, 1), Vector4(1, 0, 0));
    const float h = 0.70710678f;
    FPSCamera camera;
    Vector4 normal, side, up;
    FollowTriangle(camera, &model, 0, 1, normal, side, up);
    ExpectVector(normal, {0, h, h}, tolerance);
    // The side is not normalised: its length is h, about 0.707, and the up axis and the camera's
    // forward inherit the short length.
    ExpectVector(side, {-h, 0, 0}, tolerance); // N x (0, 1, 0)
    ExpectVector(up, {0, h * h, -h * h}, tolerance);
    ExpectVector(camera.GetPosition(), {1 / 3.0f, -1 / 3.0f, 1 / 3.0f}, tolerance);
    ExpectVector(camera.GetForward(), {-h, 0, 0}, tolerance);
}

TEST(FollowTriangleTest, OtherModesOnlySetTheAxesAndBadTargetsDoNothing)
{
    Model model;
    MakeTriangle(model, Vector4(0, 2, 0), Vector4(0, 2, 3), Vector4(3, 2, 0));
    FPSCamera camera;
    camera.SetPosition(Vector4(7, 8, 9));
    Vector4 normal, side, up;
    FollowTriangle(camera, &model, 0, 5, normal, side, up);
    ExpectVector(normal, {0, 1, 0}, tolerance);
    ExpectVector(camera.GetPosition(), {7, 8, 9}, tolerance);

    const struct {
        const char* what;
        const Model* model;
        int triangle;
    } cases[] = {{"no model", nullptr, 0}, {"negative", &model, -1}, {"past the end", &model, 1}};
    for (const auto& c : cases) {
        // A computed normal would have length 1, so zeros show that nothing was written.
        Vector4 untouched(0, 0, 0, 1), untouchedSide, untouchedUp;
        // Mode 0 moves the camera for a valid target, so the kept position proves the target was
        // refused.
        FollowTriangle(camera, c.model, c.triangle, 0, untouched, untouchedSide, untouchedUp);
        ExpectVector(untouched, {0, 0, 0}, tolerance);
        ExpectVector(camera.GetPosition(), {7, 8, 9}, tolerance);
    }
}
