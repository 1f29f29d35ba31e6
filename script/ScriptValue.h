// The one value type of the scripting language: null, integer, string, float
// or array, carrying its own arithmetic, comparisons, truth and text form.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

class ScriptValue {
public:
    enum Kind : int32_t { Null = -1, Integer = 0, String = 1, Float = 2, Array = 3 };

    // Scripts are outside input: these bound what one value may hold.
    static constexpr size_t kMaxStringBytes = 16u << 20;
    static constexpr uint32_t kMaxArrayElements = 65536;
    static constexpr size_t kMaxArrayNodes = 1u << 20;
    static constexpr int kMaxNesting = 32;

    ScriptValue();
    ScriptValue(int32_t value);
    ScriptValue(const std::string& value);
    ScriptValue(std::string&& value);
    ScriptValue(const char* value);

    void SetInt(int32_t value);
    void SetFloat(float value);
    void SetFloat(double value);
    void SetString(const std::string& value);

    bool IsNumber() const { return kind == Integer || kind == Float; }

    // Turns this value into an array grown so that the index exists. The
    // reference stays valid only until the array grows again.
    ScriptValue& Element(uint32_t index);

    bool IsTrue() const;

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

    // Makes this string value what «this + b» gives, appending b's text in
    // place instead of copying this one.
    void Append(const ScriptValue& b);

    // Appends the text form of a number, as the stream output writes it with
    // default settings, to the text.
    static void AppendNumberText(std::string& out, const ScriptValue& number);

    // Number of arrays nested in this value (0 for anything but an array) and
    // the number of values it holds, itself included; both stop counting once
    // they pass the given bound.
    int Nesting() const;
    size_t CountNodes(size_t bound) const;

    int32_t kind;
    union {
        int32_t i;
        float f;
    } number;
    std::string text;
    std::vector<ScriptValue> elements;
};

// A float converted toward zero to a 32-bit integer, saturating at the ends of
// the range; a NaN gives 0.
int32_t ScriptFloatToInt(long double value);

std::ostream& operator<<(std::ostream& os, const ScriptValue& value);
