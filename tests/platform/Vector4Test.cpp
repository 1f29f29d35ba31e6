/*
 * Checks Vector4 arithmetic, normalising, array access and printing, with most attention to w.
 * Arithmetic leaves w out of the sum and keeps the left operand's, cross products set it to 1, and
 * Normalize divides by it first. Lengths ignore it.
 */
#include "platform/Vector4.h"
#include "tests/support/VectorCheck.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

TEST(Vector4, DefaultPrintsWithStreamFormat)
{
    std::ostringstream out;
    out << Vector4();
    EXPECT_EQ(out.str(), "(0, 0, 0, 1)");
}

namespace {

using testsupport::ExpectVector;
using testsupport::floatEq;

} // namespace

TEST(Vector4, ConstructorsDefaultWToOne)
{
    ExpectVector(Vector4(), {0, 0, 0, 1}, floatEq, true);
    ExpectVector(Vector4(2), {2, 0, 0, 1}, floatEq, true);
    ExpectVector(Vector4(2, 3), {2, 3, 0, 1}, floatEq, true);
    ExpectVector(Vector4(2, 3, 4), {2, 3, 4, 1}, floatEq, true);
    ExpectVector(Vector4(2, 3, 4, 5), {2, 3, 4, 5}, floatEq, true);
}

TEST(Vector4, OperatorsKeepTheLeftOperandsW)
{
    // The two w values differ so that a result shows whose it kept: a + b has 5 and b + a has 9.
    // Scaling leaves w alone too, so a * 2 has 5, not 10.
    const Vector4 a(1, 2, 3, 5), b(2, 4, 8, 9);
    const struct {
        const char* what;
        Vector4 got;
        float x, y, z;
    } cases[] = {
        // clang-format off
        {"a + b", a + b, 3, 6, 11},
        {"a - b", a - b, -1, -2, -5},
        {"a * b", a * b, 2, 8, 24},
        {"a / b", a / b, 0.5f, 0.5f, 0.375f},
        {"a * 2", a * 2.0f, 2, 4, 6},
        {"a / 2", a / 2.0f, 0.5f, 1, 1.5f},
        {"-a", -a, -1, -2, -3},
        {"b + a", b + a, 3, 6, 11},
    };
    // clang-format on
    for (const auto& c : cases)
        ExpectVector(c.got, {c.x, c.y, c.z, std::string(c.what) == "b + a" ? 9.0f : 5.0f}, floatEq, true, c.what);

    Vector4 v(1, 2, 3, 4);
    ExpectVector(v += b, {3, 6, 11, 4}, floatEq, true, "+= returns the new value");
    ExpectVector(v, {3, 6, 11, 4}, floatEq, true, "+=");
    ExpectVector(v /= 2.0f, {1.5f, 3, 5.5f, 4}, floatEq, true, "/= returns the new value");
    ExpectVector(v = b, {2, 4, 8, 9}, floatEq, true, "= copies w too");
}

TEST(Vector4, CrossLengthAndNormalize)
{
    ExpectVector(Vector4(1, 0, 0, 7).Cross(Vector4(0, 1, 0, 7)), {0, 0, 1, 1}, floatEq, true, "cross");
    // (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3), with w set to 1 whatever the operands had.
    ExpectVector(Vector4(1, 2, 3).CrossProduct(Vector4(4, 5, 6, 0)), {-3, 6, -3, 1}, floatEq, true, "cross product");
    // 9 + 16 + 144 = 169; the w of 100 adds nothing.
    EXPECT_FLOAT_EQ(Vector4(3, 4, 12, 100).LengthSquared(), 169);
    EXPECT_FLOAT_EQ(Vector4(3, 4, 12, 100).Length(), 13);

    // In the last row (0, 6, 8) / -2 = (0, -3, -4) has length 5, which gives (0, -0.6, -0.8).
    const struct {
        Vector4 v;
        float x, y, z;
    } cases[] = {
        {Vector4(2, 0, 0, 2), 1, 0, 0},
        {Vector4(3, 4, 0, 1), 0.6f, 0.8f, 0},
        {Vector4(0, 6, 8, -2), 0, -0.6f, -0.8f}, // divided by w first
    };
    // Each row is copied because Normalize changes its object, and the table is const.
    for (auto c : cases) {
        const Vector4 result = c.v.Normalize();
        ExpectVector(result, {c.x, c.y, c.z, 1}, floatEq, true, "normalize result");
        ExpectVector(c.v, {c.x, c.y, c.z, 1}, floatEq, true, "normalize in place");
    }
    Vector4 zero(0, 0, 0, 1);
    // Length 0 makes this 0 / 0, which is NaN and not an error.
    zero.Normalize();
    EXPECT_TRUE(std::isnan(zero.x));
    Vector4 atInfinity(1, 0, 0, 0);
    atInfinity.Normalize();
    EXPECT_TRUE(std::isnan(atInfinity.x)); // inf / inf
}

TEST(Vector4, ToArraySharesOneBuffer)
{
    // The pointer outlives the temporary because it leads to the static arrayBuffer. The next call
    // overwrites it, so first then reads 5 and 8.
    float* first = Vector4(1, 2, 3, 4).ToArray();
    float* second = Vector4(5, 6, 7, 8).ToArray();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, Vector4::arrayBuffer);
    EXPECT_FLOAT_EQ(first[0], 5);
    EXPECT_FLOAT_EQ(first[3], 8);
}

TEST(Vector4, PrintsWithTheStreamsFormat)
{
    std::ostringstream out;
    out.precision(2);
    out << std::fixed << Vector4(1.5f, -2, 0.125f, 1);
    // 0.125 is exact in binary, and the tie rounds to the even digit, 0.12.
    EXPECT_EQ(out.str(), "(1.50, -2.00, 0.12, 1.00)");
}
