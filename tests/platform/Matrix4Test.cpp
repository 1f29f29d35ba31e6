/*
 * Checks the matrix class twice over: by applying it to points with known results, and by running
 * the same steps through OpenGL and comparing all 16 elements. Elements are stored column by
 * column as in OpenGL, so the translation sits in m[12] to m[14]. The OpenGL tests share the
 * current modelview matrix, which the fixture resets to identity before each one.
 */
#include "platform/Matrix4.h"

#include "platform/OpenGL.h"
#include "tests/support/TestWindow.h"
#include "tests/support/VectorCheck.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

using testsupport::ExpectVector;

const float pi = 3.14159265f;

void ExpectMatrix(const Matrix4& got, const float* want, float tolerance, const std::string& what)
{
    // A tolerance of 0 demands equal elements.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(got.m[i], want[i], tolerance) << what << ", element " << i;
}

// A point: w stays 1.
void ExpectPoint(const Vector4& got, float x, float y, float z)
{
    ExpectVector(got, {x, y, z}, 1e-6);
    EXPECT_FLOAT_EQ(got.w, 1);
}

class Matrix4GL : public testsupport::GLTest {
protected:
    void SetUp() override
    {
        // The base class has to go first, because the gl calls after it need a current context.
        GLTest::SetUp();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
};

} // namespace

TEST(Matrix4, IdentityAndPoints)
{
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Matrix4 m;
    ExpectMatrix(m, identity, 0, "new");
    // The point is given with w = 0 and still comes out with w = 1.
    ExpectPoint(m * Vector4(1, 2, 3, 0), 1, 2, 3);

    m.Translate(1, 2, 3);
    ExpectPoint(m * Vector4(0, 0, 0), 1, 2, 3);
    m.LoadIdentity();
    ExpectMatrix(m, identity, 0, "load identity");

    m.Rotate(0, 0, pi / 2);
    ExpectPoint(m * Vector4(1, 0, 0), 0, 1, 0);
    // Translation acts after the rotation already in the matrix.
    m.Translate(1, 0, 0);
    // Each step multiplies on the right: the origin moves to (1, 0, 0) first, and the quarter turn
    // already in the matrix then takes it to (0, 1, 0).
    ExpectPoint(m * Vector4(0, 0, 0), 0, 1, 0);
}

TEST(Matrix4, ProductTreatsTheRightMatrixAsAffine)
{
    Matrix4 a;
    a.Rotate(0.3f, -0.7f, 1.1f);
    a.Translate(4, 5, 6);
    Matrix4 b;
    b.Rotate(-1.2f, 0.4f, 2.0f);
    b.Translate(-1, 2, -3);
    const Matrix4 plain = a * b;
    Matrix4 bottomRow = b;
    // Elements 3, 7, 11 and 15 form the bottom row. The product must take it as 0, 0, 0, 1
    // whatever is stored there, hence the exact comparison.
    bottomRow.m[3] = 7;
    bottomRow.m[7] = -2;
    bottomRow.m[11] = 5;
    bottomRow.m[15] = 9;
    ExpectMatrix(a * bottomRow, plain.m, 0, "bottom row ignored");

    // The product composes: (a x b) applied to p is a applied to b applied to p.
    const Vector4 p(0.5f, -2, 3);
    const Vector4 composed = a * (b * p);
    const Vector4 product = plain * p;
    // The two ways round differently in float, so they agree only to within a tolerance.
    EXPECT_NEAR(product.x, composed.x, 1e-5);
    EXPECT_NEAR(product.y, composed.y, 1e-5);
    EXPECT_NEAR(product.z, composed.z, 1e-5);
}

TEST_F(Matrix4GL, TranslateAndRotateMatchOpenGL)
{
    const struct {
        float tx, ty, tz;
        float ax, ay, az; // radians
    } cases[] = {
        // clang-format off
        {1, 2, 3, 0, 0, 0},
        {0, 0, 0, pi / 2, 0, 0},
        {0, 0, 0, 0, pi / 3, 0},
        {0, 0, 0, 0, 0, -pi / 4},
        {-3, 0.5f, 8, 0.3f, -1.2f, 2.5f},
        {2, -1, 0, 1, 2, 3},
    };
    // clang-format on
    const float degrees = 180 / pi;
    for (const auto& c : cases) {
        const std::string what = "translate " + std::to_string(c.tx) + " rotate " + std::to_string(c.ax) + ", " +
                                 std::to_string(c.ay) + ", " + std::to_string(c.az);
        // Start from a non-trivial matrix so the order of products shows.
        glLoadIdentity();
        glRotatef(30, 1, 1, 0);
        glTranslatef(0.5f, 0, -1);
        Matrix4 m;
        // Taken before the next gl calls so that both sides continue from the same matrix.
        m.GrabModelview();

        glTranslatef(c.tx, c.ty, c.tz);
        // Rotate(ax, ay, az) must equal turns about z, then y, then x multiplied in that order, so
        // a point is turned about x first. OpenGL takes degrees where Rotate takes radians.
        glRotatef(c.az * degrees, 0, 0, 1);
        glRotatef(c.ay * degrees, 0, 1, 0);
        glRotatef(c.ax * degrees, 1, 0, 0);
        float want[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, want);

        m.Translate(c.tx, c.ty, c.tz);
        m.Rotate(c.ax, c.ay, c.az);
        ExpectMatrix(m, want, 1e-5f, what);
    }
}

TEST_F(Matrix4GL, GrabAndMultiplyTalkToOpenGL)
{
    glTranslatef(1, 2, 3);
    Matrix4 grabbed;
    // GrabModelview fills the object and also returns its value, so both are checked.
    const Matrix4 copy = grabbed.GrabModelview();
    EXPECT_FLOAT_EQ(grabbed.m[12], 1);
    EXPECT_FLOAT_EQ(copy.m[14], 3);

    Matrix4 rotation;
    rotation.Rotate(0, 0, pi / 2);
    // Multiplies OpenGL's current matrix on the right, which is why the expected product has
    // grabbed on the left.
    rotation.MultiplyGL();
    float now[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, now);
    Matrix4 expected = grabbed * rotation;
    ExpectMatrix(expected, now, 1e-6f, "after MultiplyGL");
}
