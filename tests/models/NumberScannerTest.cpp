#include "models/NumberScanner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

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

// Random lines in the forms sscanf's %d and %f take and those near them,
// from a fixed seed.
class LineMaker {
public:
    std::string Line()
    {
        std::string line = Blanks(true);
        int fields = (int)Below(10);
        for (int k = 0; k < fields; ++k) {
            if (k > 0)
                line += Blanks(false);
            line += Field();
        }
        if (Below(4) == 0)
            line += Blanks(true);
        return line;
    }

private:
    uint64_t state = 0x9E3779B97F4A7C15ull;

    uint64_t Next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    uint64_t Below(uint64_t n) { return Next() % n; }
    std::string Digits(int count)
    {
        std::string d;
        for (int i = 0; i < count; ++i)
            d += (char)('0' + Below(10));
        return d;
    }
    // Mostly one space; sometimes none (where allowed), several, or other white space.
    std::string Blanks(bool mayBeEmpty)
    {
        static const char* const blanks[] = {" ", " ", " ", " ", "  ", "\t", " \t ", "\r", "\v\f", "   "};
        if (mayBeEmpty && Below(3) != 0)
            return "";
        return blanks[Below(10)];
    }
    std::string Sign()
    {
        switch (Below(6)) {
        case 0:
            return "-";
        case 1:
            return "+";
        case 2:
            return "-";
        default:
            return "";
        }
    }
    std::string Field()
    {
        static const char* const odd[] = {"inf",  "-inf", "INF",   "Infinity", "+infinity", "nan",  "-NaN", "nan(1)",
                                          "0x1p3", "-0x1.8p-2", "0X10", "0x",   "1e",      "1e+",  "-",   "+",
                                          ".",    "-.",  "..5",  "1..2",    "1-2",      "--1",  "x",   "1.5x",
                                          "2f",   "0.5.5", "e5",  "1e5e5",   "\342\200\2121", "07", "-0", "-0.0"};
        switch (Below(12)) {
        case 0: // a long mantissa
            return Sign() + Digits(1 + (int)Below(25)) + "." + Digits((int)Below(25));
        case 1: // an exponent, sometimes out of range
            return Sign() + Digits(1 + (int)Below(4)) + (Below(2) ? "." + Digits((int)Below(6)) : "") +
                   (Below(2) ? "e" : "E") + Sign() + std::to_string(Below(2) ? Below(40) : Below(400));
        case 2:
            return odd[Below(sizeof odd / sizeof odd[0])];
        case 3: // integers of up to twelve digits
            return Sign() + Digits(1 + (int)Below(12));
        case 4: // a point at either end
            return Sign() + (Below(2) ? "." + Digits(1 + (int)Below(8)) : Digits(1 + (int)Below(8)) + ".");
        default: // what exporters write
            return Sign() + Digits(1 + (int)Below(4)) + "." + Digits(6);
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

// Many generated lines, each scanned with every pattern, against sscanf bit
// for bit; fields that neither reaches keep their marker.
TEST(NumberScannerTest, GeneratedLinesStoreWhatSscanfStores)
{
    const char* patterns[] = {"%*d %f %f %f %f %f %d", "%f %f %f",         "%*d %d %d %d %d %d %d %d",
                              "%f %f %f %f",           "%d %f %f %f %f %f %f", "%f %f %f %*f",
                              "%d",                    "%f",               "%*f %d %f %*d"};
    std::vector<NumberScanner> scanners;
    for (const char* pattern : patterns)
        scanners.emplace_back(pattern);
    // Decimals whose double lies exactly halfway between two floats while
    // they themselves lie below it: rounding via the double alone goes wrong.
    const char* halfway[] = {"0.06326008960604667", "-0.02899946179240942 1 0.01874783169478178 2",
                             "0 0.01874783169478178 0.06326008960604667 -0.02899946179240942 1 2 3 4"};
    LineMaker maker;
    for (int n = 0; n < 40000; ++n) {
        std::string line = n < 3 ? halfway[n] : maker.Line();
        for (size_t k = 0; k < scanners.size(); ++k) {
            Fields fast, slow;
            scanners[k].Scan(line.c_str(), fast.pointers);
            void* const* p = slow.pointers;
            sscanf(line.c_str(), patterns[k], p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
            if (memcmp(fast.values, slow.values, sizeof fast.values) != 0) {
                ADD_FAILURE() << "pattern \"" << patterns[k] << "\", line \"" << line << "\"";
                return;
            }
        }
    }
}
