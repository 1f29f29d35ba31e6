// The interpreter as it was before its speed work, kept unchanged in its own
// namespace: the reference that ScriptDifferentialTest.cpp runs against.
#include "tests/script/reference/ScriptValue.h"

#include "tests/script/reference/ScriptDiagnostic.h"
#include "tests/script/reference/ScriptMemory.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace scriptreference {

ScriptValue::ScriptValue(std::string_view value) : kind(String), text(value)
{
    // The number has no meaning for a string, but the union would otherwise stay uninitialized and
    // be read when the value is copied.
    number.i = 0;
}

// Only the kind and the number change. Text or elements left from an earlier kind stay in place:
// the operators ignore them because they go by kind, but HeldElements still counts them.
void ScriptValue::SetFloat(float value)
{
    kind = Float;
    number.f = value;
}

void ScriptValue::SetFloat(double value)
{
    SetFloat(static_cast<float>(value));
}

void ScriptValue::SetString(std::string_view value)
{
    kind = String;
    text = value;
}

ScriptValue& ScriptValue::Element(uint32_t index)
{
    kind = Array;
    if (elements.size() <= index)
        elements.resize(static_cast<size_t>(index) + 1);
    return elements[index];
}

int32_t ScriptFloatToInt(long double value)
{
    // A NaN fails both range comparisons below and would reach the cast, which is undefined for
    // it.
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0L)
        return std::numeric_limits<int32_t>::max();
    // The cast drops the fraction, so values just above -2147483649 are still in range:
    // -2147483648.5 becomes -2147483648. The upper bound works likewise, with 2147483647.5 giving
    // 2147483647.
    if (value <= -2147483649.0L)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

namespace {

// Callers check IsNumber first, since any kind but Integer is read as a float here. The wide type
// holds every 32-bit integer exactly, where a float would already round 16777217.
long double Extended(const ScriptValue& v)
{
    return v.kind == ScriptValue::Integer ? static_cast<long double>(v.number.i) : static_cast<long double>(v.number.f);
}

ScriptValue FloatResult(long double value)
{
    ScriptValue result;
    result.SetFloat(static_cast<float>(value));
    return result;
}

// Integer arithmetic wraps like the hardware's 32-bit two's complement.
int32_t Wrap(uint32_t value)
{
    return static_cast<int32_t>(value);
}

enum class Arith { Add, Subtract, Multiply };

// Two integers give an integer, a float on either side gives a float, and any other kind gives
// null.
ScriptValue Arithmetic(const ScriptValue& a, const ScriptValue& b, Arith op)
{
    if (!a.IsNumber() || !b.IsNumber())
        return ScriptValue();
    if (a.kind == ScriptValue::Integer && b.kind == ScriptValue::Integer) {
        // Signed overflow is undefined in C++, so the sum is formed unsigned and converted back:
        // 2147483647 + 1 gives -2147483648.
        uint32_t x = static_cast<uint32_t>(a.number.i), y = static_cast<uint32_t>(b.number.i);
        switch (op) {
        case Arith::Add: return ScriptValue(Wrap(x + y));
        case Arith::Subtract: return ScriptValue(Wrap(x - y));
        case Arith::Multiply: return ScriptValue(Wrap(x * y));
        }
    }
    long double x = Extended(a), y = Extended(b);
    switch (op) {
    case Arith::Add: return FloatResult(x + y);
    case Arith::Subtract: return FloatResult(x - y);
    case Arith::Multiply: return FloatResult(x * y);
    }
    return ScriptValue();
}

// The text that a value contributes to a concatenation with a string (a
// number's is written into the buffer); false for an array, which turns the
// whole concatenation into the empty string.
bool ConcatPart(const ScriptValue& v, ScriptValue::NumberBuffer& buffer, std::string_view& part)
{
    switch (v.kind) {
    case ScriptValue::String: part = v.text.view(); return true;
    case ScriptValue::Integer:
    case ScriptValue::Float: part = ScriptValue::NumberText(v, buffer); return true;
    case ScriptValue::Null: part = "NULL"; return true;
    default: return false;
    }
}

// A joined length of exactly maxStringBytes still passes. Beyond it the problem is reported here,
// and both callers then make their result null.
bool TooLong(size_t a, size_t b)
{
    if (a + b <= ScriptValue::maxStringBytes)
        return false;
    ScriptDiagnostic("string too long");
    return true;
}

} // namespace

// For a number the view points into the caller's buffer, so it is valid only as long as that
// buffer lives and isn't rewritten. to_chars adds no terminator, which is why the length comes
// from its end pointer.
std::string_view ScriptValue::NumberText(const ScriptValue& value, NumberBuffer& buffer)
{
    if (value.kind == Integer)
        return std::string_view(buffer, std::to_chars(buffer, buffer + sizeof buffer, value.number.i).ptr - buffer);
    // Six significant digits match a stream's default precision: 0.1 prints as 0.1 and 1234567 as
    // 1.23457e+06.
    int n = std::snprintf(buffer, sizeof buffer, "%.6g", static_cast<double>(value.number.f));
    return std::string_view(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

ScriptValue ScriptValue::operator+(const ScriptValue& b) const
{
    // One string operand is enough to turn the sum into a concatenation: 1 + "2" gives "12", and
    // "a" plus null gives "aNULL".
    if (kind != String && b.kind != String)
        return Arithmetic(*this, b, Arith::Add);
    NumberBuffer bufferA, bufferB;
    std::string_view partA, partB;
    // Built from an empty view, this is an empty string rather than null; an array operand returns
    // it as it is.
    ScriptValue joined{std::string_view()};
    if (!ConcatPart(*this, bufferA, partA) || !ConcatPart(b, bufferB, partB))
        return joined;
    if (TooLong(partA.size(), partB.size()))
        return ScriptValue();
    joined.text = partA;
    joined.text += partB;
    return joined;
}

// The value must already be a string: the kind is neither checked nor set here. The outcomes have
// to stay in step with operator+, which means empty text for an array and null for a result that
// is too long.
void ScriptValue::Append(const ScriptValue& b)
{
    // What a fresh sum would hold besides its text.
    number.i = 0;
    elements.clear();
    NumberBuffer buffer;
    std::string_view part;
    if (!ConcatPart(b, buffer, part))
        text.clear();
    else if (TooLong(text.size(), part.size()))
        *this = ScriptValue();
    else
        text += part;
}

ScriptValue ScriptValue::operator-(const ScriptValue& b) const
{
    return Arithmetic(*this, b, Arith::Subtract);
}

ScriptValue ScriptValue::operator*(const ScriptValue& b) const
{
    return Arithmetic(*this, b, Arith::Multiply);
}

ScriptValue ScriptValue::operator/(const ScriptValue& b) const
{
    if (!IsNumber() || !b.IsNumber())
        return ScriptValue();
    // Division gives a float even for two integers: 7 / 2 is 3.5 and 6 / 3 is the float 2. A zero
    // divisor isn't singled out; under IEEE arithmetic it yields an infinity or a NaN.
    return FloatResult(Extended(*this) / Extended(b));
}

ScriptValue ScriptValue::operator%(const ScriptValue& b) const
{
    if (!IsNumber() || !b.IsNumber())
        return ScriptValue();
    // Floats are cut to integers first, so 7.9 % 3 is 7 % 3, which gives 1. The result takes the
    // sign of the left operand: -7 % 3 is -1.
    int32_t x = kind == Integer ? number.i : ScriptFloatToInt(number.f);
    int32_t y = b.kind == Integer ? b.number.i : ScriptFloatToInt(b.number.f);
    // Tested after the conversion, so a divisor such as 0.5 or a NaN, which becomes 0, is caught
    // as well.
    if (y == 0) {
        ScriptDiagnostic("remainder by zero");
        return ScriptValue();
    }
    // The quotient 2147483648 doesn't fit in 32 bits, which makes this remainder undefined in C++
    // and a trap on some processors.
    if (y == -1 && x == std::numeric_limits<int32_t>::min()) {
        ScriptDiagnostic("remainder of -2147483648 by -1 overflows");
        return ScriptValue();
    }
    return ScriptValue(x % y);
}

ScriptValue ScriptValue::operator^(const ScriptValue& b) const
{
    if (!IsNumber() || !b.IsNumber())
        return ScriptValue();
    float x = kind == Integer ? static_cast<float>(number.i) : number.f;
    float y = b.kind == Integer ? static_cast<float>(b.number.i) : b.number.f;
    float p = std::pow(x, y);
    // Two integers give an integer, cut toward zero and saturated: 2 ^ -1 is 0.5 and becomes 0,
    // and 2 ^ 31 becomes 2147483647.
    if (kind == Integer && b.kind == Integer)
        return ScriptValue(ScriptFloatToInt(p));
    return FloatResult(p);
}

// Returns a ScriptValue so that operands that aren't numbers can give null; operator> answers a
// plain false for them.
ScriptValue ScriptValue::operator<(const ScriptValue& b) const
{
    if (!IsNumber() || !b.IsNumber())
        return ScriptValue();
    if (kind == Integer && b.kind == Integer)
        return ScriptValue(number.i < b.number.i ? 1 : 0);
    return ScriptValue(Extended(*this) < Extended(b) ? 1 : 0);
}

bool ScriptValue::operator>(const ScriptValue& b) const
{
    if (!IsNumber() || !b.IsNumber())
        return false;
    if (kind == Integer && b.kind == Integer)
        return number.i > b.number.i;
    return Extended(*this) > Extended(b);
}

bool ScriptValue::operator==(const ScriptValue& b) const
{
    size_t work = 0;
    return Equals(b, work);
}

bool ScriptValue::Equals(const ScriptValue& b, size_t& work) const
{
    // No conversion between kinds takes place, so the integer 1 and the float 1 are unequal.
    if (kind != b.kind)
        return false;
    switch (kind) {
    case Null: return true;
    case Integer: return number.i == b.number.i;
    case Float: return number.f == b.number.f;
    case String:
        if (text.size() != b.text.size())
            return false;
        // The full text length is charged before comparing, even if the first characters differ.
        // Strings of different size cost nothing.
        work += ScriptMemory::TextElements(text.size());
        return text == b.text;
    case Array: {
        size_t n = elements.size();
        if (n != b.elements.size())
            return false;
        for (size_t i = 0; i < n; ++i) {
            // work is added to, never reset, so one counter runs through all nested arrays.
            // Comparing {1, 2} with {1, 3} adds 2.
            ++work;
            if (!elements[i].Equals(b.elements[i], work))
                return false;
        }
        return true;
    }
    default: return false;
    }
}

int ScriptValue::Nesting() const
{
    if (kind != Array)
        return 0;
    int deepest = 0;
    for (const ScriptValue& e : elements) {
        int n = e.Nesting();
        if (n > deepest)
            deepest = n;
        // Past maxNesting the result only says that the value is too deep, not how deep. Otherwise
        // an empty array counts 1 and an array holding it 2.
        if (deepest > maxNesting)
            break;
    }
    return deepest + 1;
}

size_t ScriptValue::CountHeld(size_t bound) const
{
    size_t count = ScriptMemory::TextElements(text.size()) + elements.size();
    for (const ScriptValue& e : elements) {
        if (count > bound)
            break;
        // The check above guarantees that count is at most bound, so the subtraction can't wrap.
        // With a bound of 10 and 4 counted, the element gets 6. A result above the bound means
        // "more than that", not an exact total.
        count += e.HeldElements(bound - count);
    }
    return count;
}

bool ScriptValue::AppendText(std::string& out, TextMeter* meter) const
{
    NumberBuffer buffer;
    switch (kind) {
    case Null: out += "NULL"; break;
    case Integer:
    case Float: out += NumberText(*this, buffer); break;
    case String:
        // Told before the text is copied: it may be long.
        if (meter && !meter->Grown(out.size() + text.size()))
            return false;
        out += text.view();
        break;
    case Array:
        // An array of 1 and "a" is written as "Array { [0]=1 [1]=a }".
        out += "Array {";
        for (size_t i = 0; i < elements.size(); ++i) {
            out += " [";
            out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, i).ptr);
            out += "]=";
            // A stop inside a nested array passes up through every level, leaving the text written
            // so far in out.
            if (!elements[i].AppendText(out, meter) || (meter && !meter->Grown(out.size())))
                return false;
        }
        out += " }";
        break;
    default: break;
    }
    return true;
}

std::ostream& operator<<(std::ostream& os, const ScriptValue& value)
{
    std::string text;
    // Without a meter nothing can stop the writing, so the result needs no check.
    value.AppendText(text);
    return os << text;
}

} // namespace scriptreference
