#include "models/NumberScanner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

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
        int fields = static_cast<int>(Below(10));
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
            d += static_cast<char>('0' + Below(10));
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
        case 0: return "-";
        case 1: return "+";
        case 2: return "-";
        default: return "";
        }
    }
    std::string Field()
    {
        static const char* const odd[] = {
            "inf",       "-inf",          "INF", "Infinity", "+infinity", "nan",  "-NaN", "nan(1)", "0x1p3",
            "-0x1.8p-2", "0X10",          "0x",  "1e",       "1e+",       "-",    "+",    ".",      "-.",
            "..5",       "1..2",          "1-2", "--1",      "x",         "1.5x", "2f",   "0.5.5",  "e5",
            "1e5e5",     "\342\200\2121", "07",  "-0",       "-0.0"};
        switch (Below(12)) {
        case 0: // a long mantissa
            return Sign() + Digits(1 + static_cast<int>(Below(25))) + "." + Digits(static_cast<int>(Below(25)));
        case 1: // an exponent, sometimes out of range
            return Sign() + Digits(1 + static_cast<int>(Below(4))) +
                   (Below(2) ? "." + Digits(static_cast<int>(Below(6))) : "") + (Below(2) ? "e" : "E") + Sign() +
                   std::to_string(Below(2) ? Below(40) : Below(400));
        case 2: return odd[Below(sizeof odd / sizeof odd[0])];
        case 3: // integers of up to twelve digits
            return Sign() + Digits(1 + static_cast<int>(Below(12)));
        case 4: // a point at either end
            return Sign() + (Below(2) ? "." + Digits(1 + static_cast<int>(Below(8)))
                                      : Digits(1 + static_cast<int>(Below(8))) + ".");
        default: // what exporters write
            return Sign() + Digits(1 + static_cast<int>(Below(4))) + "." + Digits(6);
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
        "0 0.000000 -0.000000 0 -0 0.0 -0.",
        "0 123456789012345 1234567890123456 .123456789012345 1.23456789012345 99999999999999.9 0",
        "0 000000000000001.5 -0000.000001 0000000 -00000001 007 -007",
        "0 2147483647 -2147483648 2147483648 -2147483649 999999999 -999999999",
        "0 +5 +1.5 +0 + 1 2 3",
        "0 1e-45 1e-46 3.4028235e38 3.5e38 1.17549435e-38 1.4e-45",
        "0 0.000001 0.0000001 16777216.5 16777217.000000 33554434.5 -16777217",
        "0 -1 -12 -123 -1234 -12345 -123456 -1234567",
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
// The patterns the MilkShape reader scans its lines with.
const char* const readerPatterns[] = {"%*d %f %f %f %f %f %d",
                                      "%f %f %f",
                                      "%*d %d %d %d %d %d %d %d",
                                      "%f %f %f %f",
                                      "%d %f %f %f %f %f %f",
                                      "%f %f %f %*f",
                                      "%d",
                                      "%f"};

TEST(NumberScannerTest, GeneratedLinesStoreWhatSscanfStores)
{
    // And one that skips fields on both sides of the kept ones.
    std::vector<const char*> patterns(std::begin(readerPatterns), std::end(readerPatterns));
    patterns.push_back("%*f %d %f %*d");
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

// Decimals of at most 15 digits at, just below and just above the halfway
// points between neighbouring floats, where a product with a rounded
// reciprocal of ten's power could round the wrong way: the scanner must
// still store what sscanf stores.
TEST(NumberScannerTest, DecimalsNearHalfwayPointsRoundLikeSscanf)
{
    NumberScanner scanner("%f");
    char line[64];
    uint64_t state = 0x2545F4914F6CDD1Dull;
    for (int n = 0; n < 20000; ++n) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // A float from 1e-5 to 1e9, and the halfway point above it (exact as a double).
        float below =
            static_cast<float>(std::pow(10.0, -5.0 + 14.0 * static_cast<double>(state >> 11) / 9007199254740992.0));
        double halfway = (static_cast<double>(below) + static_cast<double>(std::nextafter(below, 2 * below))) / 2;
        for (int decimals = 0; decimals <= 14; ++decimals) {
            int length = snprintf(line + 1, sizeof line - 1, "%.*f", decimals, halfway);
            if (length - (decimals > 0) > 15)
                break;
            for (bool negative : {false, true}) {
                const char* text = negative ? (line[0] = '-', line) : line + 1;
                float fast = 0, slow = 0;
                void* field = &fast;
                scanner.Scan(text, &field);
                sscanf(text, "%f", &slow);
                if (memcmp(&fast, &slow, sizeof fast) != 0) {
                    ADD_FAILURE() << text;
                    return;
                }
            }
        }
    }
}

// Scanning in place reads a line up to its newline and never past it: what
// it stores, when it reads the line at all, is what sscanf stores for the
// line cut at the newline.
TEST(NumberScannerTest, InPlaceScanningStopsAtTheNewline)
{
    const auto& patterns = readerPatterns;
    LineMaker maker;
    int readInPlace = 0, refused = 0;
    for (int n = 0; n < 40000; ++n) {
        std::string line = maker.Line();
        if (line.find('\0') != std::string::npos)
            continue;
        // What follows the newline looks like more fields, which must stay unread.
        std::string text = line + (n % 3 ? "\n7 8 9 10 11 12 13 14" : "");
        for (const char* pattern : patterns) {
            NumberScanner scanner(pattern);
            Fields inPlace, slow;
            const char* end = scanner.ScanInPlace(text.c_str(), inPlace.pointers);
            if (!end) {
                ++refused;
                continue;
            }
            ++readInPlace;
            void* const* p = slow.pointers;
            sscanf(line.c_str(), pattern, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
            if (memcmp(inPlace.values, slow.values, sizeof slow.values) != 0 || end < text.c_str() ||
                end > text.c_str() + line.size()) {
                ADD_FAILURE() << "pattern \"" << pattern << "\", line \"" << line << "\"";
                return;
            }
        }
    }
    // Both ways come up often.
    EXPECT_GT(readInPlace, 10000);
    EXPECT_GT(refused, 10000);
}

// Scanning text followed by readAhead readable bytes (the fast path for
// the six-digit fractions that %f writes) stores what sscanf stores and
// stops where scanning in place stops, whatever those bytes hold; the text
// lies at the very end of its buffer, so that a read past them shows under
// the sanitizers.
TEST(NumberScannerTest, PaddedScanningReadsAsInPlaceScanning)
{
    LineMaker maker;
    std::vector<std::string> lines;
    for (int n = 0; n < 40000; ++n)
        lines.push_back(maker.Line());
    // Six-digit fractions next to every kind of byte, and some whose double
    // lies near a halfway point between floats.
    for (const char* after : {"", " ", "\t", "\r", "0", "5", ".", "e", "e5", "x", "-"})
        for (const char* number : {"0.000000", "-1.500000", "123456789.123456", "1234567890.123456", ".123456",
                                   "12.12345", "12.1234567", "0.015625", "-0.028999", "16777217.000000"})
            lines.push_back(std::string("0 ") + number + after + " 2 3");
    int readInPlace = 0;
    for (size_t n = 0; n < lines.size(); ++n) {
        if (lines[n].find('\0') != std::string::npos)
            continue;
        for (const char* tail : {"", "\n", "\r\n7 8"}) {
            std::string text = lines[n] + tail;
            std::vector<char> buffer(text.begin(), text.end());
            buffer.push_back(0);
            buffer.insert(buffer.end(), NumberScanner::readAhead, n % 2 ? '7' : '\0');
            for (const char* pattern : readerPatterns) {
                NumberScanner scanner(pattern);
                Fields padded, inPlace, slow;
                const char* end = scanner.ScanPadded(buffer.data(), padded.pointers);
                const char* inPlaceEnd = scanner.ScanInPlace(buffer.data(), inPlace.pointers);
                std::string line = text.substr(0, text.find('\n'));
                void* const* p = slow.pointers;
                sscanf(line.c_str(), pattern, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
                readInPlace += end != nullptr;
                if (end != inPlaceEnd || (end && memcmp(padded.values, slow.values, sizeof slow.values) != 0)) {
                    ADD_FAILURE() << "pattern \"" << pattern << "\", line \"" << line << "\"";
                    return;
                }
            }
        }
    }
    EXPECT_GT(readInPlace, 30000);
}

// Where an in-place scan stops: at the newline or NUL when the line ends
// with its last field or has fewer fields, after the last field otherwise;
// nowhere for a field that is not plain or a pattern the reader does not use.
TEST(NumberScannerTest, InPlaceScanningStopsAfterTheLastFieldItReads)
{
    const struct {
        const char* pattern;
        const char* text;
        int stop; // -1 for none
    } cases[] = {
        // clang-format off
        {"%f %f %f", "1 2 3\n4", 5},     {"%f %f %f", "1 2\n3", 3},  {"%f %f %f", "1 2 3 \n", 5},
        {"%f %f %f", "1\t2\r\n3", 4}, {"%f %f %f", "1 2 3", 5},     {"%f %f %f", "1 2 x\n", -1},
        {"%f %f %f", "\n1 2 3", 0},      {"%d", "-12\n", 3},         {"%d", "+12\n", -1},
        {"%*f %d %f %*d", "1 2 3 4\n", -1},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " on \"" + c.text + "\"");
        Fields fields;
        const char* end = NumberScanner(c.pattern).ScanInPlace(c.text, fields.pointers);
        EXPECT_EQ(end ? static_cast<int>(end - c.text) : -1, c.stop);
    }
}
