// The interpreter as it was before its speed work, kept unchanged in its own
// namespace: the reference that ScriptDifferentialTest.cpp runs against.
// The reference text of a variable token («a», «a[3]», «a[1][2]») read once
// into the steps that resolving it takes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scriptreference {

class ScriptReference {
public:
    struct Step {
        enum Type : uint8_t {
            Name,         // the current variable becomes the table entry of that name
            Index,        // the current variable becomes its element of that index
            Stop,         // the result is the current variable; the rest is ignored
            Unresolved,   // the result is no variable
            BadSubscript, // refused: the text says why
        };
        Type type;
        uint32_t index;
        std::string text;
    };

    explicit ScriptReference(const std::string& source);

    // A lone identifier: the table entry of that name is the variable.
    static bool IsPlain(std::string_view text);

    std::string text;
    std::vector<Step> steps;
    // The text is a lone identifier, so the table entry of that name is the
    // variable.
    bool plain;
    // Some step is a subscript: the variable is an array element, which moves
    // when its array grows.
    bool subscripted;
    // Subscripts taken after the last name: how deep in its array the
    // variable lies.
    int subscriptsTaken;
    // The subscript that makes the whole reference refused, if any: it is
    // refused before any of its steps is taken.
    const Step* refusal() const;
};

} // namespace scriptreference
