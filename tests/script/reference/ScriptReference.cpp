// The interpreter as it was before its speed work, kept unchanged in its own
// namespace: the reference that ScriptDifferentialTest.cpp runs against.
#include "tests/script/reference/ScriptReference.h"

#include "tests/script/reference/ScriptInterpreter.h"
#include "tests/script/reference/ScriptValue.h"

#include <string_view>

namespace scriptreference {

namespace {

// Reads the subscript's number characters as a decimal integer, as a stream
// extraction would: an optional sign, then digits up to the first other
// character.
ScriptReference::Step ReadSubscript(const std::string& digits)
{
    ScriptReference::Step step{ScriptReference::Step::Index, 0, std::string()};
    size_t i = 0;
    bool negative = false;
    if (i < digits.size() && digits[i] == '-') {
        negative = true;
        ++i;
    }
    // This also catches the empty string and a lone "-". Reading stops at the first character that
    // isn't a digit, so "3.7" gives 3.
    if (i >= digits.size() || digits[i] < '0' || digits[i] > '9') {
        step.type = ScriptReference::Step::BadSubscript;
        step.text = "subscript " + digits + " is not an integer";
        return step;
    }
    // A subscript reaches as far as the memory limit lets an array grow.
    const uint64_t limit = ScriptInterpreter::maxHeldElements;
    uint64_t value = 0;
    for (; i < digits.size() && digits[i] >= '0' && digits[i] <= '9'; ++i) {
        // Stopping as soon as the value passes the limit keeps a long run of digits from wrapping
        // the 64-bit value back into range.
        value = value * 10 + static_cast<uint64_t>(digits[i] - '0');
        if (value > limit)
            break;
    }
    // "-0" is accepted as index 0. The limit itself is refused, so the largest index is limit - 1.
    if ((negative && value != 0) || value >= limit) {
        step.type = ScriptReference::Step::BadSubscript;
        step.text = "subscript " + digits + " is out of range";
        return step;
    }
    step.index = static_cast<uint32_t>(value);
    return step;
}

} // namespace

ScriptReference::ScriptReference(const std::string& source)
    : text(source), plain(false), subscripted(false), subscriptsTaken(0)
{
    typedef ScriptInterpreter S;
    std::string_view rest(text);
    if (!S::IsIdentifierChar(rest)) {
        steps.push_back({Step::Unresolved, 0, std::string()});
        return;
    }
    int subscripts = 0;
    // Each round consumes one name or one subscript from the front of rest: "a[1][2]" becomes Name
    // a, Index 1, Index 2, with subscriptsTaken at 2.
    for (;;) {
        if (S::IsAllWhiteSpace(rest))
            break;
        if (S::IsIdentifierChar(rest)) {
            steps.push_back({Step::Name, 0, S::TakeIdentifier(rest)});
            // A name starts a new depth count, while subscripted and the local total keep what
            // earlier subscripts set.
            subscriptsTaken = 0;
            continue;
        }
        if (rest[0] != '[') {
            steps.push_back({Step::Unresolved, 0, std::string()});
            return;
        }
        rest.remove_prefix(1);
        S::TakeWhiteSpace(rest);
        // With no number after the bracket, as in "a[]", the steps so far decide the result.
        if (!S::IsNumberStart(rest)) {
            steps.push_back({Step::Stop, 0, std::string()});
            break;
        }
        Step step = ReadSubscript(S::TakeNumber(rest));
        // The total runs over the whole text, not per name, so with maxNesting at 32 the 33rd
        // subscript is refused.
        if (step.type == Step::Index && ++subscripts > ScriptValue::maxNesting) {
            step.type = Step::BadSubscript;
            step.text = "too many subscripts in " + text;
        }
        // A refused subscript is pushed last and ends the reading, which is what lets refusal()
        // look at the final step alone.
        steps.push_back(step);
        if (step.type == Step::BadSubscript)
            return;
        subscripted = true;
        ++subscriptsTaken;
        // Closing brackets are skipped but not required: "a[1" and "a[1]]" read the same as
        // "a[1]".
        while (!rest.empty() && (S::IsWhiteSpace(rest) || rest[0] == ']'))
            rest.remove_prefix(1);
    }
    // Comparing with the full text rules out a name followed by white space, which also yields a
    // single Name step.
    plain = steps.size() == 1 && steps[0].type == Step::Name && steps[0].text == text;
}

bool ScriptReference::IsPlain(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (!ScriptInterpreter::IsIdentifierChar(std::string_view(&c, 1)))
            return false;
    return true;
}

const ScriptReference::Step* ScriptReference::refusal() const
{
    return !steps.empty() && steps.back().type == Step::BadSubscript ? &steps.back() : nullptr;
}

} // namespace scriptreference
