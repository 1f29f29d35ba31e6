// One comparison of vectors for every test.
#pragma once

#include "platform/Vector4.h"

#include <string>

namespace testsupport {

// A tolerance for ExpectVector: equal as EXPECT_FLOAT_EQ counts it (four
// units in the last place).
constexpr double floatEq = -1;

// Expects got's x, y and z (and w when compareW) to be want's: each within
// tolerance, as EXPECT_NEAR, or with floatEq as EXPECT_FLOAT_EQ.
void ExpectVector(const Vector4& got, const Vector4& want, double tolerance, bool compareW = false,
                  const std::string& what = "");

} // namespace testsupport
