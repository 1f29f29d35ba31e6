/*
 * Compares component by component, with the vector's label and the component's name in each
 * failure message.
 */
#include "tests/support/VectorCheck.h"

#include <gtest/gtest.h>

namespace testsupport {

void ExpectVector(const Vector4& got, const Vector4& want, double tolerance, bool compareW, const std::string& what)
{
    SCOPED_TRACE(what);
    const float gotValues[] = {got.x, got.y, got.z, got.w};
    const float wantValues[] = {want.x, want.y, want.z, want.w};
    const char* const names[] = {"x", "y", "z", "w"};
    for (int i = 0; i < (compareW ? 4 : 3); ++i) {
        // floatEq is -1, which no real tolerance can be, so this exact comparison never catches a
        // caller's distance.
        if (tolerance == floatEq)
            EXPECT_FLOAT_EQ(gotValues[i], wantValues[i]) << names[i];
        else
            EXPECT_NEAR(gotValues[i], wantValues[i], tolerance) << names[i];
    }
}

} // namespace testsupport
