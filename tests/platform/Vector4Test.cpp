#include "platform/Vector4.h"

#include <gtest/gtest.h>
#include <sstream>

TEST(Vector4, DefaultPrintsWithStreamFormat)
{
    std::ostringstream out;
    out << Vector4();
    EXPECT_EQ(out.str(), "(0, 0, 0, 1)");
}
