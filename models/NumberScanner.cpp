#include "models/NumberScanner.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>

namespace {

// What a field's conversion came to.
enum Status { Stored, AtEnd, Unplain };

inline bool IsSpace(unsigned char c)
{
    return c == ' ' || c - 9u <= 4u;
}

// White space or the end of the input: what ends a field.
inline bool EndsField(unsigned char c)
{
    return c == ' ' || c == 0 || c - 9u <= 4u;
}

// Digits at p onto value; p moves past them. Two at a time: half the
// steps and tests of one loop turn per digit.
template <typename T> [[gnu::always_inline]] inline void ReadDigits(const char*& p, T& value)
{
    for (;;) {
        T first = static_cast<T>(static_cast<unsigned char>(p[0])) - '0';
        if (first > 9)
            return;
        T second = static_cast<T>(static_cast<unsigned char>(p[1])) - '0'; // p[0] was no NUL
        if (second > 9) {
            value = value * 10 + first;
            ++p;
            return;
        }
        value = value * 100 + first * 10 + second;
        p += 2;
    }
}

// True when the first six of the eight bytes at p (which must be readable)
// are digits, as printf's %f writes a fraction; value receives them. The
// bytes are tested as a little-endian word, the first lowest: a carry or
// borrow from a byte that is no digit reaches only the bytes after it.
[[gnu::always_inline]] inline bool SixDigits(const char* p, uint64_t& value)
{
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the digits are read as a little-endian word");
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    uint64_t notDigits = ((word + 0x4646464646464646ull) | (word - 0x3030303030303030ull)) & 0x8080808080808080ull;
    if ((notDigits & 0x0000808080808080ull) != 0)
        return false;
    // The six digits at the top, two zeros below them, summed in pairs,
    // fours and eights.
    word <<= 16;
    word = (word & 0x0F0F0F0F0F0F0F0Full) * 2561 >> 8;
    word = (word & 0x00FF00FF00FF00FFull) * 6553601 >> 16;
    value = (word & 0x0000FFFF0000FFFFull) * 42949672960001ull >> 32;
    return true;
}

// A point and the digits after it at q onto mantissa; q moves past them.
// digits, which counts those before the point, counts these too, fraction
// only these.
[[gnu::always_inline]] inline void ReadFraction(const char*& q, uint64_t& mantissa, int& digits, int& fraction)
{
    fraction = 0;
    if (*q == '.') {
        const char* start = ++q;
        ReadDigits(q, mantissa);
        fraction = static_cast<int>(q - start);
        digits += fraction;
    }
}

// Digits, then a point and more digits, at q onto mantissa, as ReadFraction.
[[gnu::always_inline]] inline void ReadDecimal(const char*& q, uint64_t& mantissa, int& digits, int& fraction)
{
    const char* number = q;
    ReadDigits(q, mantissa);
    digits = static_cast<int>(q - number);
    ReadFraction(q, mantissa, digits, fraction);
}

// White space, then the end of the input or the start of a field. With
// InPlace the input ends at a newline as well.
template <bool InPlace> Status SkipMoreSpace(const char*& p)
{
    while (IsSpace(*p) && !(InPlace && *p == '\n'))
        ++p;
    return *p && !(InPlace && *p == '\n') ? Stored : AtEnd;
}

// The same, quick for what comes most often: one space, or none.
template <bool InPlace> [[gnu::always_inline]] inline Status SkipSpace(const char*& p)
{
    while (*p == ' ') // a branch, not arithmetic: the next load need not wait
        ++p;
    // Above ' ': neither white space nor the end.
    return static_cast<unsigned char>(*p) > ' ' ? Stored : SkipMoreSpace<InPlace>(p);
}

// [-] and 1 to 9 digits, then white space or the end.
template <bool InPlace> [[gnu::always_inline]] inline Status ParseInt(const char*& p, int& value)
{
    if (SkipSpace<InPlace>(p) == AtEnd)
        return AtEnd;
    // A '+' is rare enough to leave to sscanf.
    bool negative = *p == '-';
    const char* digits = p;
    if (negative) // a branch: the loads need not wait
        ++digits;
    const char* q = digits;
    uint32_t v = 0; // wraps past nine digits, which are refused
    ReadDigits(q, v);
    if (static_cast<size_t>(q - digits) - 1 >= 9 || !EndsField(*q))
        return Unplain; // no digit or a tenth: sscanf decides
    // Negated without a branch: signs come in no pattern.
    value = static_cast<int>((v ^ -static_cast<uint32_t>(negative)) + negative);
    p = q;
    return Stored;
}

// [+-] digits [. digits] [(e|E) [+-] digits] at p (past the white space),
// then white space or the end; anything else (inf, nan, hex, a bare
// exponent, a value out of range) is left to sscanf. Out of line: the
// common form below stays small where it is inlined.
[[gnu::noinline]] Status ParseAnyFloat(const char*& p, float& value)
{
    static const double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    bool negative = *p == '-';
    const char* number = p + (negative || *p == '+');
    const char* q = number;
    uint64_t mantissa = 0;
    int digits, fraction;
    ReadDecimal(q, mantissa, digits, fraction);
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
        double d = static_cast<double>(static_cast<int64_t>(mantissa)) / powers[fraction];
        uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        v = static_cast<float>(d);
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

// mantissa (below 2^53) over ten to the fraction (0 to 15), negated when
// negative, into value; false when ParseAnyFloat must decide.
[[gnu::always_inline]] inline bool Quotient(uint64_t mantissa, bool negative, int fraction, float& value)
{
    // The reciprocals of the powers of ten, rounded, and negated: the sign
    // costs no branch.
    static const double reciprocals[2][16] = {
        {1e0, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8, 1e-9, 1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15},
        {-1e0, -1e-1, -1e-2, -1e-3, -1e-4, -1e-5, -1e-6, -1e-7, -1e-8, -1e-9, -1e-10, -1e-11, -1e-12, -1e-13, -1e-14,
         -1e-15}};
    // The mantissa is exact and its product with the rounded reciprocal lies
    // within two units in the last place of the exact quotient, so it rounds
    // to the same float unless it lies near a halfway point between two
    // floats, where the low 29 of its 52 fraction bits come near 0x10000000.
    double d = static_cast<double>(static_cast<int64_t>(mantissa)) * reciprocals[negative][fraction];
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    if ((bits & 0x1FFFFFFFull) - (0x10000000ull - 8) < 16)
        return false;
    value = static_cast<float>(d);
    return true;
}

// The form exporters write, [-] digits [. digits] with at most 15 digits
// and no exponent, converted here; every other one by ParseAnyFloat.
// Padded: eight bytes are readable from each place of the text up to its
// end, and the form %f writes, six digits after the point, is read at once.
template <bool InPlace, bool Padded = false>
[[gnu::always_inline]] inline Status ParseFloat(const char*& p, float& value)
{
    if (SkipSpace<InPlace>(p) == AtEnd)
        return AtEnd;
    bool negative = *p == '-';
    const char* q = p + negative; // a '+' goes to ParseAnyFloat
    const char* number = q;
    uint64_t mantissa = 0;
    ReadDigits(q, mantissa);
    int digits = static_cast<int>(q - number), fraction;
    uint64_t six;
    if (Padded && static_cast<unsigned>(digits - 1) < 9 && *q == '.' && SixDigits(q + 1, six) && EndsField(q[7])) {
        if (!Quotient(mantissa * 1000000 + six, negative, 6, value))
            return ParseAnyFloat(p, value);
        p = q + 7;
        return Stored;
    }
    ReadFraction(q, mantissa, digits, fraction);
    // 1 to 15 digits: the mantissa is below 2^53.
    if (static_cast<unsigned>(digits - 1) >= 15 || !EndsField(*q) || !Quotient(mantissa, negative, fraction, value))
        return ParseAnyFloat(p, value);
    p = q;
    return Stored;
}

// One directive: its conversion, and whether it stores.
template <typename T, bool Store> struct Field {
    template <bool InPlace, bool Padded = false>
    [[gnu::always_inline]] static Status Scan(const char*& p, void* const* fields, int& field)
    {
        T value;
        Status status;
        if constexpr (std::is_same_v<T, float>)
            status = ParseFloat<InPlace, Padded>(p, value);
        else
            status = ParseInt<InPlace>(p, value);
        if (Store && status == Stored)
            *static_cast<T*>(fields[field++]) = value;
        return status;
    }
};

// A whole pattern's directives in a row, unrolled: where the scan stopped,
// or null when a field is not plain.
template <bool InPlace, bool Padded, typename... Fields> const char* ScanFields(const char* line, void* const* fields)
{
    const char* p = line;
    int field = 0;
    Status status = Stored;
    ((status = status == Stored ? Fields::template Scan<InPlace, Padded>(p, fields, field) : status), ...);
    return status != Unplain ? p : nullptr;
}

typedef Field<int, true> Int;
typedef Field<int, false> SkipInt;
typedef Field<float, true> Float;
typedef Field<float, false> SkipFloat;

struct Unrolled {
    const char* pattern;
    const char* (*scan)(const char*, void* const*);
    const char* (*scanInPlace)(const char*, void* const*);
    const char* (*scanPadded)(const char*, void* const*);
};

template <typename... Fields> constexpr Unrolled Unroll(const char* pattern)
{
    return {pattern, ScanFields<false, false, Fields...>, ScanFields<true, false, Fields...>,
            ScanFields<true, true, Fields...>};
}

// The patterns of the MilkShape 3D lines, unrolled.
const Unrolled unrolled[] = {
    Unroll<SkipInt, Float, Float, Float, Float, Float, Int>("%*d %f %f %f %f %f %d"),
    Unroll<Float, Float, Float>("%f %f %f"),
    Unroll<SkipInt, Int, Int, Int, Int, Int, Int, Int>("%*d %d %d %d %d %d %d %d"),
    Unroll<Float, Float, Float, Float>("%f %f %f %f"),
    Unroll<Int, Float, Float, Float, Float, Float, Float>("%d %f %f %f %f %f %f"),
    Unroll<Float, Float, Float, SkipFloat>("%f %f %f %*f"),
    Unroll<Int>("%d"),
    Unroll<Float>("%f"),
};

} // namespace

NumberScanner::NumberScanner(const char* initialPattern) : pattern(initialPattern)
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
        if (strcmp(u.pattern, pattern) == 0) {
            unrolledScan = u.scan;
            unrolledScanInPlace = u.scanInPlace;
            unrolledScanPadded = u.scanPadded;
        }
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
                status = d->store ? Float::Scan<false>(p, fields, field) : SkipFloat::Scan<false>(p, fields, field);
            else
                status = d->store ? Int::Scan<false>(p, fields, field) : SkipInt::Scan<false>(p, fields, field);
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

const char* NumberScanner::ScanInPlace(const char* text, void* const* fields) const
{
    return unrolledScanInPlace ? unrolledScanInPlace(text, fields) : nullptr;
}

const char* NumberScanner::ScanPadded(const char* text, void* const* fields) const
{
    return unrolledScanPadded ? unrolledScanPadded(text, fields) : nullptr;
}
