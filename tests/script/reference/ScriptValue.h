// The interpreter as it was before its speed work, kept unchanged in its own
// namespace: the reference that ScriptDifferentialTest.cpp runs against.
// The one value type of the scripting language: null, integer, string, float
// or array, carrying its own arithmetic, comparisons, truth and text form.
#pragma once

#include "tests/script/reference/ScriptElements.h"
#include "tests/script/reference/ScriptText.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace scriptreference {

class ScriptValue {
public:
    enum Kind : int32_t { Null = -1, Integer = 0, String = 1, Float = 2, Array = 3 };

    // Scripts are outside input: these bound what one value may hold.
    static constexpr size_t maxStringBytes = 16u << 20;
    static constexpr int maxNesting = 32;

    ScriptValue() : kind(Null) { number.i = 0; }
    ScriptValue(int32_t value) : kind(Integer) { number.i = value; }
    ScriptValue(std::string_view value);
    ScriptValue(const std::string& value) : ScriptValue(std::string_view(value)) {}
    ScriptValue(const char* value) : ScriptValue(std::string_view(value)) {}

    void SetInt(int32_t value)
    {
        kind = Integer;
        number.i = value;
    }
    void SetFloat(float value);
    void SetFloat(double value);
    void SetString(std::string_view value);

    bool IsNumber() const { return kind == Integer || kind == Float; }

    // Turns this value into an array grown so that the index exists. The
    // reference stays valid only until the array grows again.
    ScriptValue& Element(uint32_t index);

    bool IsTrue() const
    {
        switch (kind) {
        case Integer: return number.i != 0;
        case Float: return number.f != 0.0f; // so is a NaN
        case String: return text == "true";
        default: return false;
        }
    }

    // Binary operations leave both operands unchanged.
    ScriptValue operator+(const ScriptValue& b) const;
    ScriptValue operator-(const ScriptValue& b) const;
    ScriptValue operator*(const ScriptValue& b) const;
    ScriptValue operator/(const ScriptValue& b) const;
    ScriptValue operator%(const ScriptValue& b) const;
    ScriptValue operator^(const ScriptValue& b) const;
    ScriptValue operator<(const ScriptValue& b) const;
    bool operator>(const ScriptValue& b) const;
    bool operator==(const ScriptValue& b) const;
    // The same, adding to work the elements it compared (text counted as
    // ScriptMemory counts it).
    bool Equals(const ScriptValue& b, size_t& work) const;

    // Makes this string value what «this + b» gives, appending b's text in
    // place instead of copying this one.
    void Append(const ScriptValue& b);

    // The text form of a number, as the stream output writes it with default
    // settings, written into the buffer.
    typedef char NumberBuffer[32];
    static std::string_view NumberText(const ScriptValue& value, NumberBuffer& buffer);

    // Told now and then how long a text form being written has grown; false
    // stops the writing.
    class TextMeter {
    public:
        virtual bool Grown(size_t size) = 0;

    protected:
        ~TextMeter() = default;
    };
    // Appends the text form (what the stream output writes); false when the
    // meter stopped it, which it is asked after each element of an array.
    bool AppendText(std::string& out, TextMeter* meter = nullptr) const;

    // Number of arrays nested in this value (0 for anything but an array);
    // stops counting once past maxNesting.
    int Nesting() const;
    // What a copy of this value adds to ScriptMemory::Held: its text and its
    // elements, recursively; stops counting once past the bound.
    size_t HeldElements(size_t bound) const { return text.empty() && elements.empty() ? 0 : CountHeld(bound); }

    int32_t kind;
    union {
        int32_t i;
        float f;
    } number;
    // Out of line: a number carries two null pointers, not a string and an
    // array.
    ScriptText text;
    ScriptElements elements;

private:
    size_t CountHeld(size_t bound) const;
};

// A float converted toward zero to a 32-bit integer, saturating at the ends of
// the range; a NaN gives 0.
int32_t ScriptFloatToInt(long double value);

std::ostream& operator<<(std::ostream& os, const ScriptValue& value);

} // namespace scriptreference
