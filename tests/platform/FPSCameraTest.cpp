/*
 * Checks the camera's arithmetic against hand-worked positions, angles and matrices. Most tests
 * drive a bare FPSCamera without a window: they set speeds, angles and frame time, call Move, Look
 * or LookAt, and read the result back through the getters. ViewDirection works out the looking
 * direction from pitch and yaw alone, not from the stored forward vector, and the LookAt and Apply
 * tests compare against it. The last test needs an OpenGL context, because it reads the loaded
 * modelview matrix back.
 */
#include "platform/FPSCamera.h"
#include "platform/OpenGL.h"
#include "tests/support/TestWindow.h"
#include "tests/support/VectorCheck.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using testsupport::ExpectVector;

TEST(FPSCamera, InitResetsTheVectorsAndSetsTheSpeeds)
{
    FPSCamera camera;
    // Moves away from the origin first, so that the zero position below can only come from Init.
    camera.SetPosition(Vector4(5, 6, 7));
    EXPECT_EQ(camera.Init(0.1f, 0.2f), 1);
    ExpectVector(camera.GetRight(), Vector4(1, 0, 0), 0, false, "right");
    ExpectVector(camera.GetUp(), Vector4(0, 1, 0), 0, false, "up");
    ExpectVector(camera.GetForward(), Vector4(0, 0, -1), 0, false, "forward");
    ExpectVector(camera.GetPosition(), Vector4(0, 0, 0), 0, false, "position");
    EXPECT_EQ(camera.GetMoveSpeed(), 0.1f);
    EXPECT_EQ(camera.GetLookSpeed(), 0.2f);
}

TEST(FPSCamera, SpeedsAndFrameTimeAreDefinedBeforeAnythingSetsThem)
{
    FPSCamera camera;
    EXPECT_EQ(camera.GetFrameTime(), 0.0f);
    EXPECT_EQ(camera.GetMoveSpeed(), FPSCamera::defaultMoveSpeed);
    EXPECT_EQ(camera.GetLookSpeed(), FPSCamera::defaultLookSpeed);
    camera.Move(true, false, false, false, false, true);
    ExpectVector(camera.GetPosition(), Vector4(0, 0, 0), 0, false, "no time has passed");
}

TEST(FPSCamera, MoveTable)
{
    const float s = 0.70710678f;
    struct Case {
        float pitch, yaw;
        bool f, b, u, d, l, r;
        Vector4 step; // for frame time 10 and move speed 0.1
    } cases[] = {
        // clang-format off
        {0, 0, true, false, false, false, false, false, Vector4(0, 0, -1)},
        {0, 0, false, true, false, false, false, false, Vector4(0, 0, 1)},
        {0, 0, false, false, false, false, false, true, Vector4(1, 0, 0)},
        {0, 0, false, false, false, false, true, false, Vector4(-1, 0, 0)},
        {0, 0, false, false, true, false, false, false, Vector4(0, 1, 0)},
        {0, 0, false, false, false, true, false, false, Vector4(0, -1, 0)},
        {0, 0, true, true, false, false, false, false, Vector4(0, 0, 0)},      // cancel
        {0, 0, true, false, false, false, false, true, Vector4(s, 0, -s)},     // diagonal: normalised
        {30, 0, true, false, false, false, false, false, Vector4(0, -0.5f, -0.8660254f)},
        {0, 90, true, false, false, false, false, false, Vector4(1, 0, 0)},    // turned right
        {0, 90, false, false, false, false, false, true, Vector4(0, 0, 1)},    // right stays horizontal
        {30, 90, false, false, false, false, true, false, Vector4(0, 0, -1)},
    };
    // clang-format on
    for (const Case& c : cases) {
        FPSCamera camera;
        camera.Init(0.1f, 1.0f);
        camera.SetAngles(Vector4(c.pitch, c.yaw, 0));
        // 10 x 0.1 gives a step of length 1, so the table can list plain unit directions. Init put
        // the camera at the origin, so its position after one Move is the step itself.
        camera.SetFrameTime(10);
        camera.Move(c.f, c.b, c.u, c.d, c.l, c.r);
        ExpectVector(camera.GetPosition(), c.step, 1e-5f, false, "move");
    }
}

TEST(FPSCamera, PitchStaysStrictlyInsideTheLimits)
{
    struct Case {
        float pitch, dy, expected;
    } cases[] = {
        {89, -2, 89},       // 91 refused
        {0, -89.9f, 0},     // exactly 89.9 refused
        {0, 89.9f, 0},      // exactly -89.9 refused
        {0, -89.8f, 89.8f}, // accepted
        {10, 5, 5},
    };
    for (const Case& c : cases) {
        FPSCamera camera;
        camera.Init(0.1f, 1.0f);
        camera.SetAngles(Vector4(c.pitch, 0, 0));
        // Look subtracts dy from the pitch: 10 - 5 gives 5, and 0 - (-89.8) gives 89.8. A result
        // at or past 89.9 either way is dropped whole, not clamped, so 89 - (-2) leaves 89 while
        // yaw and roll still take their 3 and 2.
        camera.Look(3, c.dy, 2);
        EXPECT_FLOAT_EQ(camera.GetAngles().x, c.expected) << c.pitch << " " << c.dy;
        EXPECT_FLOAT_EQ(camera.GetAngles().y, 3) << "yaw still turns";
        EXPECT_FLOAT_EQ(camera.GetAngles().z, 2) << "roll still turns";
    }
}

// The direction Apply and Move look along for the camera's angles.
Vector4 ViewDirection(const FPSCamera& camera)
{
    float p = camera.GetAngles().x * 0.017453292f;
    float y = camera.GetAngles().y * 0.017453292f;
    // Positive pitch looks down and positive yaw turns right: pitch 30, yaw 0 gives (0, -0.5,
    // -0.866), the same as that row of MoveTable.
    return Vector4(sinf(y) * cosf(p), -sinf(p), -cosf(y) * cosf(p));
}

TEST(FPSCamera, LookAtTurnsTowardsTheTarget)
{
    // clang-format off
    Vector4 targets[] = {
        Vector4(0, 0, -5), Vector4(0, 0, 5), Vector4(3, 0, 0), Vector4(-3, 0, 0), Vector4(1, 2, -3),
        Vector4(-4, -1, 2), Vector4(2, 3, 4), Vector4(0, -2, -2), Vector4(5, 0.5f, 0.0f),
    };
    // clang-format on
    for (const Vector4& t : targets) {
        FPSCamera camera;
        // An eye away from the origin tells target minus eye apart from the target alone.
        Vector4 eye(1, 1, 1);
        camera.LookAt(eye, eye + t, Vector4(0, 1, 0));
        Vector4 d = t;
        d.Normalize();
        ExpectVector(ViewDirection(camera), d, 1e-4f, false, "view direction");
        ExpectVector(camera.GetPosition(), eye, 0, false, "eye");
        // The stored forward keeps the full distance, such as length 5 for (0, 0, -5), so it is
        // compared with t and not with the normalised d.
        ExpectVector(camera.GetForward(), t, 1e-6f, false, "forward is target minus eye");
    }

    FPSCamera camera;
    // Straight up leaves no horizontal part to take a yaw from.
    camera.LookAt(Vector4(0, 0, 0), Vector4(0, 1, 0), Vector4(0, 0, 1));
    EXPECT_EQ(camera.GetAngles().y, 0.0f) << "straight up: yaw 0";
    ExpectVector(camera.GetUp(), Vector4(0, 0, 1), 0, false, "up");
}

class FPSCameraGL : public testsupport::GLTest {};

TEST_F(FPSCameraGL, ApplyLoadsTheViewTransform)
{
    FPSCamera camera;
    camera.Init(1, 1);
    camera.SetPosition(Vector4(1, 2, 3));
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(9, 9, 9); // replaced, not multiplied
    camera.Apply();
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // OpenGL stores matrices by column, so the translation sits in elements 12 to 14, and it is
    // the negated camera position.
    float expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, -3, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(m[i], expected[i]) << i;

    // With angles, the camera's view direction maps onto -z in eye space.
    camera.SetAngles(Vector4(20, 35, 0));
    camera.SetPosition(Vector4(0, 0, 0));
    camera.Apply();
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    Vector4 d = ViewDirection(camera);
    // Elements 0, 4 and 8 form the first row. Each check multiplies one row by d, giving the
    // eye-space x, y and z in turn.
    EXPECT_NEAR(m[0] * d.x + m[4] * d.y + m[8] * d.z, 0, 1e-5);
    EXPECT_NEAR(m[1] * d.x + m[5] * d.y + m[9] * d.z, 0, 1e-5);
    EXPECT_NEAR(m[2] * d.x + m[6] * d.y + m[10] * d.z, -1, 1e-5);
}

} // namespace
