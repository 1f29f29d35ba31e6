#include "models/NumberScanner.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <cstdio>

namespace {

inline bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

inline bool EndsToken(char c) { return c == 0 || IsSpace(c); }

// [+-] and 1 to 9 digits, then white space or the end; p moves past it.
bool ParseInt(const char*& p, int& value)
{
    const char* q = p;
    bool negative = false;
    if (*q == '+' || *q == '-')
        negative = *q++ == '-';
    const char* digits = q;
    int v = 0;
    while (*q >= '0' && *q <= '9' && q - digits < 9)
        v = v * 10 + (*q++ - '0');
    if (q == digits || !EndsToken(*q))
        return false; // also a tenth digit: sscanf decides
    value = negative ? -v : v;
    p = q;
    return true;
}

// [-] digits [. digits], then white space or the end; anything else (a
// sign '+', exponents, inf, nan, hex) is left to sscanf.
bool ParseFloat(const char*& p, float& value)
{
    static const double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* q = p;
    bool negative = *q == '-';
    if (negative)
        ++q;
    unsigned long long mantissa = 0;
    const char* digits = q;
    while (*q >= '0' && *q <= '9')
        mantissa = mantissa * 10 + (*q++ - '0');
    int whole = (int)(q - digits), fraction = 0;
    if (*q == '.') {
        const char* start = ++q;
        while (*q >= '0' && *q <= '9')
            mantissa = mantissa * 10 + (*q++ - '0');
        fraction = (int)(q - start);
    }
    if (whole + fraction == 0 || !EndsToken(*q))
        return false;
    // Both operands are exact in double, so the quotient is the correctly
    // rounded double; rounding that to float gives the correctly rounded
    // float unless the double lies exactly halfway between two floats.
    bool quick = false;
    if (mantissa < (1ull << 24) && fraction <= 10 && whole + fraction <= 19) {
        // Exact operands in float itself: one float division suffices.
        static const float floatPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
        float v = (float)mantissa / floatPowers[fraction];
        value = negative ? -v : v;
        quick = true;
    } else if (whole + fraction <= 19 && mantissa < (1ull << 53) && fraction <= 22) {
        double d = (double)mantissa / powers[fraction];
        uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        if ((bits & 0x1FFFFFFFull) != 0x10000000ull) {
            float v = (float)d;
            value = negative ? -v : v;
            quick = true;
        }
    }
    if (!quick) {
        auto result = std::from_chars(p, q, value);
        if (result.ec != std::errc() || result.ptr != q)
            return false;
    }
    p = q;
    return true;
}

} // namespace

NumberScanner::NumberScanner(const char* pattern_) : pattern(pattern_)
{
    for (const char* p = pattern; *p; ++p) {
        if (*p != '%')
            continue;
        Directive d{true, false};
        if (p[1] == '*') {
            d.store = false;
            ++p;
        }
        d.isFloat = p[1] == 'f';
        ++p;
        stored += d.store;
        directives.push_back(d);
    }
}

void NumberScanner::Scan(const char* line, void* const* fields) const
{
    const char* p = line;
    int field = 0;
    size_t done = 0;
    for (const Directive& d : directives) {
        while (IsSpace(*p))
            ++p;
        if (!*p)
            return; // the end of the input: the rest keep their values
        int i = 0;
        float f = 0;
        if (!(d.isFloat ? ParseFloat(p, f) : ParseInt(p, i)))
            break;
        if (d.store) {
            if (d.isFloat)
                *static_cast<float*>(fields[field]) = f;
            else
                *static_cast<int*>(fields[field]) = i;
            ++field;
        }
        ++done;
    }
    if (done == directives.size())
        return;
    // Not a line of plain numbers: sscanf decides (it stores the fields
    // converted above again, with the same values).
    void* f[maxFields] = {};
    for (int k = 0; k < stored && k < maxFields; ++k)
        f[k] = fields[k];
    sscanf(line, pattern, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]);
}
