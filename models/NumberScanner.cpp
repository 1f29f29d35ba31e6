#include "models/NumberScanner.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>

namespace {

// What a field's conversion came to.
enum Status { Stored, AtEnd, Unplain };

inline bool IsSpace(unsigned char c) { return c == ' ' || c - 9u <= 4u; }

// White space or the end of the input: what ends a field.
inline bool EndsField(unsigned char c) { return c == ' ' || c == 0 || c - 9u <= 4u; }

// Digits at p onto value; p moves past them.
template <typename T> inline void ReadDigits(const char*& p, T& value)
{
    for (T d; (d = (T)(unsigned char)*p - '0') <= 9; ++p)
        value = value * 10 + d;
}

// White space, then the end of the input or the start of a field.
inline Status SkipSpace(const char*& p)
{
    while (*p == ' ') // most often one
        ++p;
    while (IsSpace(*p))
        ++p;
    return *p ? Stored : AtEnd;
}

// [+-] and 1 to 9 digits, then white space or the end.
inline Status ParseInt(const char*& p, int& value)
{
    if (SkipSpace(p) == AtEnd)
        return AtEnd;
    bool negative = *p == '-';
    const char* digits = p + (negative || *p == '+');
    const char* q = digits;
    uint32_t v = 0; // wraps past nine digits, which are refused
    ReadDigits(q, v);
    if (q == digits || q - digits > 9 || !EndsField(*q))
        return Unplain; // also a tenth digit: sscanf decides
    value = negative ? -(int)v : (int)v;
    p = q;
    return Stored;
}

// [+-] digits [. digits] [(e|E) [+-] digits], then white space or the end;
// anything else (inf, nan, hex, a bare exponent, a value out of range) is
// left to sscanf.
inline Status ParseFloat(const char*& p, float& value)
{
    static const double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (SkipSpace(p) == AtEnd)
        return AtEnd;
    bool negative = *p == '-';
    const char* number = p + (negative || *p == '+');
    const char* q = number;
    uint64_t mantissa = 0;
    ReadDigits(q, mantissa);
    int digits = (int)(q - number), fraction = 0;
    if (*q == '.') {
        const char* start = ++q;
        ReadDigits(q, mantissa);
        fraction = (int)(q - start);
        digits += fraction;
    }
    if (digits == 0)
        return Unplain;
    bool exponent = *q == 'e' || *q == 'E';
    if (exponent) {
        const char* start = q + 1 + (q[1] == '+' || q[1] == '-');
        uint32_t ignored = 0;
        q = start;
        ReadDigits(q, ignored);
        if (q == start)
            return Unplain;
    }
    if (!EndsField(*q))
        return Unplain;
    // Both operands exact: the quotient is the correctly rounded double,
    // which rounds again to the right float unless it lies exactly halfway
    // between two floats.
    float v;
    bool quick = false;
    if (!exponent && digits <= 19 && mantissa < (1ull << 53)) {
        double d = (double)(int64_t)mantissa / powers[fraction];
        uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        v = (float)d;
        quick = (bits & 0x1FFFFFFFull) != 0x10000000ull;
    }
    if (!quick) {
        // Correctly rounded as well; out of range it leaves v alone and sscanf decides.
        auto result = std::from_chars(number, q, v);
        if (result.ec != std::errc() || result.ptr != q)
            return Unplain;
    }
    value = negative ? -v : v;
    p = q;
    return Stored;
}

// One directive: its conversion, and whether it stores.
template <typename T, bool Store> struct Field {
    static Status Scan(const char*& p, void* const* fields, int& field)
    {
        T value;
        Status status;
        if constexpr (std::is_same_v<T, float>)
            status = ParseFloat(p, value);
        else
            status = ParseInt(p, value);
        if (Store && status == Stored)
            *static_cast<T*>(fields[field++]) = value;
        return status;
    }
};

// A whole pattern's directives in a row, unrolled; false when a field is
// not plain.
template <typename... Fields> bool ScanFields(const char* line, void* const* fields)
{
    const char* p = line;
    int field = 0;
    Status status = Stored;
    ((status = status == Stored ? Fields::Scan(p, fields, field) : status), ...);
    return status != Unplain;
}

typedef Field<int, true> Int;
typedef Field<int, false> SkipInt;
typedef Field<float, true> Float;
typedef Field<float, false> SkipFloat;

// The patterns of the MilkShape 3D lines, unrolled.
const struct {
    const char* pattern;
    bool (*scan)(const char*, void* const*);
} unrolled[] = {
    {"%*d %f %f %f %f %f %d", ScanFields<SkipInt, Float, Float, Float, Float, Float, Int>},
    {"%f %f %f", ScanFields<Float, Float, Float>},
    {"%*d %d %d %d %d %d %d %d", ScanFields<SkipInt, Int, Int, Int, Int, Int, Int, Int>},
    {"%f %f %f %f", ScanFields<Float, Float, Float, Float>},
    {"%d %f %f %f %f %f %f", ScanFields<Int, Float, Float, Float, Float, Float, Float>},
    {"%f %f %f %*f", ScanFields<Float, Float, Float, SkipFloat>},
    {"%d", ScanFields<Int>},
    {"%f", ScanFields<Float>},
};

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
    for (const auto& u : unrolled)
        if (strcmp(u.pattern, pattern) == 0)
            unrolledScan = u.scan;
}

void NumberScanner::Scan(const char* line, void* const* fields) const
{
    if (unrolledScan) {
        if (unrolledScan(line, fields))
            return;
    } else {
        const char* p = line;
        int field = 0;
        Status status = Stored;
        for (auto d = directives.begin(); d != directives.end() && status == Stored; ++d) {
            if (d->isFloat)
                status = d->store ? Float::Scan(p, fields, field) : SkipFloat::Scan(p, fields, field);
            else
                status = d->store ? Int::Scan(p, fields, field) : SkipInt::Scan(p, fields, field);
        }
        if (status != Unplain)
            return;
    }
    // Not a line of numbers: sscanf decides (it stores the fields converted
    // above again, with the same values).
    void* f[maxFields] = {};
    for (int k = 0; k < stored && k < maxFields; ++k)
        f[k] = fields[k];
    sscanf(line, pattern, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]);
}
