#include "models/NumberScanner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace {

// Fields of either kind, filled with a marker so that untouched ones show.
struct Fields {
    union {
        int i;
        float f;
    } values[NumberScanner::maxFields];
    void* pointers[NumberScanner::maxFields];

    Fields()
    {
        for (int k = 0; k < NumberScanner::maxFields; ++k) {
            values[k].i = 0x5a5a5a5a;
            pointers[k] = &values[k];
        }
    }
};

} // namespace

// The scanner must store exactly what sscanf stores, bit for bit, for every
// pattern the reader uses, on plain lines and on every odd one.
TEST(NumberScannerTest, StoresWhatSscanfStores)
{
    const char* patterns[] = {"%*d %f %f %f %f %f %d", "%f %f %f", "%*d %d %d %d %d %d %d %d", "%f %f %f %f", "%d"};
    const char* lines[] = {
        "0 1.5 -2.25 3 0.5 0.75 -1",
        "0 0.267261 -0.534522 0.801784 0.000000 1.000000 2",
        "0 12.345678 -98.7654321 1234567.875 0.1 0.3 7",
        "0 16777217 16777216.5 0.00000001 123456789012345678901234567890 5 1",
        "0 1.00000005960464477539062 1.0000000596046448 3.4028235e38 1e-50 -0 0",
        "  0\t1 2 3 4 5 6 7\r",
        "0 +1.5 .5 5. -.25 1e3 2",
        "0 inf -nan 0x1p3 INFINITY 4 4",
        "0 1.5x 2 3 4 5 6",
        "0 1-2 3 4 5 6 7",
        "1.5 2 3 4 5 6 7 8",
        "0 1 2",
        "0 1 99999999999 2 88888888888888888888 3 4 5",
        "0 123456789 -123456789 1234567890 99999999999 +7 -0 08",
        "- 1 2 3",
        "",
        "   ",
        "garbage",
        "0 1 2 3 4 5 6 7 8 9 10",
        "0.5 . -. 1..2",
    };
    for (const char* pattern : patterns) {
        NumberScanner scanner(pattern);
        for (const char* line : lines) {
            Fields fast, slow;
            scanner.Scan(line, fast.pointers);
            void* const* p = slow.pointers;
            sscanf(line, pattern, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
            EXPECT_EQ(memcmp(fast.values, slow.values, sizeof fast.values), 0)
                << "pattern \"" << pattern << "\", line \"" << line << "\"";
        }
    }
}

TEST(NumberScannerTest, DecimalsRoundLikeTheLibrary)
{
    // Many fractions of every length, against strtof's correctly rounded result.
    NumberScanner scanner("%f");
    char line[64];
    for (int digits = 1; digits <= 12; ++digits)
        for (unsigned long long m = 1; m < 4000000000ull; m = m * 7 + 3) {
            snprintf(line, sizeof line, "%llu.%0*llu", m / 1000, digits, m % 1000);
            float fast = -1;
            void* field = &fast;
            scanner.Scan(line, &field);
            EXPECT_EQ(fast, strtof(line, nullptr)) << line;
        }
}
