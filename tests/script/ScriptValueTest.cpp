// Tests ScriptValue.cpp, with the text and elements it holds out of line
// (ScriptText.cpp, ScriptElements.cpp): element access, truth, the rules that
// differ between operations, the text form and the memory values hold.
#include "script/ScriptMemory.h"
#include "script/ScriptValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

namespace {

ScriptValue Float(float f)
{
    ScriptValue v;
    v.SetFloat(f);
    return v;
}

// The kind is set apart from the elements, so that an empty list still gives an array and not
// null.
ScriptValue ArrayOf(std::initializer_list<ScriptValue> values)
{
    ScriptValue v;
    v.kind = ScriptValue::Array;
    v.elements = values;
    return v;
}

std::string Text(const ScriptValue& v)
{
    std::ostringstream out;
    out << v;
    return out.str();
}

} // namespace

TEST(ScriptValue, ElementTurnsTheValueIntoAGrownArray)
{
    ScriptValue null;
    ScriptValue& last = null.Element(5);
    EXPECT_EQ(null.kind, ScriptValue::Array);
    ASSERT_EQ(null.elements.size(), 6u);
    EXPECT_EQ(&last, &null.elements[5]);
    EXPECT_EQ(last.kind, ScriptValue::Null);

    // A value that is not an array loses what it held: the 7 is gone, and element 0 is a new null.
    ScriptValue number(7);
    number.Element(0);
    EXPECT_EQ(Text(number), "Array { [0]=NULL }");

    ScriptValue five = ArrayOf({1, 2, 3, 4, 5});
    // An index within range returns the element itself, not a copy, and leaves the size alone.
    EXPECT_EQ(&five.Element(2), &five.elements[2]);
    EXPECT_EQ(five.elements.size(), 5u);
}

// A number is true unless it equals zero, which minus zero does and NaN does not. A string is true
// only as the exact lower-case word, and an array is false even with elements in it.
TEST(ScriptValue, Truth)
{
    struct Case {
        const char* what;
        ScriptValue value;
        bool truth;
    } cases[] = {
        // clang-format off
        {"integer 0", ScriptValue(0), false},
        {"integer -3", ScriptValue(-3), true},
        {"float minus zero", Float(-0.0f), false},
        {"float NaN", Float(std::nanf("")), true},
        {"string true", ScriptValue("true"), true},
        {"string TRUE", ScriptValue("TRUE"), false},
        {"empty string", ScriptValue(""), false},
        {"null", ScriptValue(), false},
        {"array with elements", ArrayOf({1}), false},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(c.value.IsTrue(), c.truth) << c.what;
}

// The rows fix results that are easy to change by accident: 2147483647 + 1 wraps to the smallest
// integer, while 2 ^ 31, which is 2147483648, stops at the largest. A string and an array add up
// to an empty string, yet other pairings without a meaning give null.
TEST(ScriptValue, OperationsOnEachPairing)
{
    const ScriptValue null, one(1), a("a"), half = Float(0.5f), array = ArrayOf({1, "x"});
    struct Case {
        const char* what;
        ScriptValue result;
        const char* text;
        int32_t kind;
    } cases[] = {
        // clang-format off
        {"largest integer plus one wraps", ScriptValue(2147483647) + one, "-2147483648", ScriptValue::Integer},
        {"integer minus float", one - half, "0.5", ScriptValue::Float},
        {"two integers divide to a float", ScriptValue(6) / ScriptValue(3), "2", ScriptValue::Float},
        {"string plus array", a + array, "", ScriptValue::String},
        {"array plus string", array + a, "", ScriptValue::String},
        {"null plus integer", null + one, "NULL", ScriptValue::Null},
        {"array times integer", array * one, "NULL", ScriptValue::Null},
        {"integer less than string", one < a, "NULL", ScriptValue::Null},
        {"float less than integer", half < one, "1", ScriptValue::Integer},
        {"remainder by zero", ScriptValue(7) % ScriptValue(0), "NULL", ScriptValue::Null},
        {"power of a float too large for an integer", ScriptValue(2) ^ ScriptValue(31), "2147483647", ScriptValue::Integer},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The text alone is not enough: 6 / 3 prints 2 just as an integer would, and only the kind
        // shows that it is a float.
        EXPECT_EQ(Text(c.result), c.text) << c.what;
        EXPECT_EQ(c.result.kind, c.kind) << c.what;
    }
    // Greater than answers plain false for an integer and a string, where less than in the table
    // gives null.
    EXPECT_FALSE(one > a);
    EXPECT_TRUE(half > ScriptValue(0));
    EXPECT_FALSE(Float(std::nanf("")) > half);
}

TEST(ScriptValue, Equality)
{
    EXPECT_TRUE(ArrayOf({1, "x"}) == ArrayOf({1, "x"}));
    EXPECT_FALSE(ArrayOf({1, "x"}) == ArrayOf({1}));
    // Elements must agree in kind as well as in value, so integer 1 and float 1 make the arrays
    // differ.
    EXPECT_FALSE(ArrayOf({1}) == ArrayOf({Float(1.0f)}));
    EXPECT_FALSE(ArrayOf({1}) == ScriptValue(1));
    EXPECT_FALSE(Float(std::nanf("")) == Float(std::nanf("")));
    EXPECT_TRUE(ScriptValue() == ScriptValue());
}

TEST(ScriptValue, TextForm)
{
    ScriptValue pi;
    // Narrowed to a float and written with six significant digits. By the same rule 1e6, which
    // needs seven, takes the exponent form below.
    pi.SetFloat(3.141592653589793);
    ScriptValue unknown(1);
    // A kind that the text form has no rule for is written as nothing.
    unknown.kind = 7;
    struct Case {
        ScriptValue value;
        const char* text;
    } cases[] = {
        {pi, "3.14159"},
        {Float(5.0f), "5"},
        {Float(1e6f), "1e+06"},
        {Float(-2.5f), "-2.5"},
        {ScriptValue(-12), "-12"},
        {ArrayOf({1, "x"}), "Array { [0]=1 [1]=x }"},
        {ArrayOf({}), "Array { }"},
        {ArrayOf({ArrayOf({})}), "Array { [0]=Array { } }"},
        {unknown, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(c.value), c.text);
}

// The budget of a run rests on this count: every copy adds what it holds,
// every release takes it away again.
TEST(ScriptValue, HeldMemoryFollowsCopiesAndReleases)
{
    // The count is shared by all values, so the checks measure the difference from this point.
    const size_t start = ScriptMemory::Held();
    {
        ScriptValue array;
        array.Element(9).SetString(std::string(100, 'x'));
        array.Element(2).Element(4);
        // Ten elements from Element(9), two for the text of 100 characters and five for the inner
        // array at index 2: 17 in all.
        const size_t one = 10 + 2 + 5;
        EXPECT_EQ(ScriptMemory::Held() - start, one);
        ScriptValue copy = array;
        EXPECT_EQ(ScriptMemory::Held() - start, 2 * one);
        // The text grows from 100 to 129 characters and now counts 3 instead of 2.
        copy.elements[9].text += std::string(29, 'y');
        EXPECT_EQ(ScriptMemory::Held() - start, 2 * one + 1);
        // Elements 3 to 9 go, and the long text with them. The copy keeps three elements and the
        // inner five, so 17 + 8 = 25 are held.
        copy.elements.resize(3);
        EXPECT_EQ(ScriptMemory::Held() - start, one + 3 + 5);
        // A move hands the elements over, so nothing is added or released.
        ScriptValue moved = std::move(copy);
        EXPECT_EQ(ScriptMemory::Held() - start, one + 3 + 5);
        moved = ScriptValue(1);
        EXPECT_EQ(ScriptMemory::Held() - start, one);
        // The source contains the target, so it must be copied before the old element is released.
        // The new copy adds 17 and the inner array gives back 5, which leaves 29.
        array.elements[2] = array;
        EXPECT_EQ(ScriptMemory::Held() - start, 2 * one - 5);
        // The temporaries made here are counted too, and must have given everything back by the
        // end of the statement.
        EXPECT_EQ(ScriptValue("abc") + std::string(200, 'z'), ScriptValue("abc" + std::string(200, 'z')));
        EXPECT_EQ(ScriptMemory::Held() - start, 2 * one - 5);
    }
    EXPECT_EQ(ScriptMemory::Held(), start);
}
