// The interpreter as it was before its speed work, kept unchanged in its own
// namespace: the reference that ScriptDifferentialTest.cpp runs against.
// The tokens that the parser makes from script text and that the evaluator
// and the executor walk, and the operator table they share.
#pragma once

#include "tests/script/reference/ScriptName.h"
#include "tests/script/reference/ScriptTokenList.h"
#include "tests/script/reference/ScriptValue.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace scriptreference {

class ScriptFunction;
class ScriptPlan;
typedef ScriptValue (*ScriptBuiltin)(std::string name, int32_t count, ScriptValue* values);

class ScriptToken {
public:
    enum Kind : int32_t {
        Separator = -1,
        StatementEnd = -2,
        BlockOpen = 21,
        BlockClose = 22,
        Call = 23,
        Variable = 24,
        StringLiteral = 25,
        ValueLiteral = 26,
        FunctionHeader = 27,
        IfHeader = 28,
        ForHeader = 29,
        WhileHeader = 30,
        Return = 31,
    };
    // Operator codes: the index into scriptOperators, and the binding level
    // (the evaluator applies Increment first and Assign last).
    enum Operator : int32_t {
        OpenParen = 0,       // (
        CloseParen = 1,      // )
        Increment = 2,       // ++
        Decrement = 3,       // --
        Power = 4,           // ^
        Multiply = 5,        // *
        Divide = 6,          // /
        Remainder = 7,       // %
        Add = 8,             // +
        Subtract = 9,        // -
        Not = 10,            // !
        And = 11,            // &&
        Or = 12,             // ||
        LessOrEqual = 13,    // <=
        Less = 14,           // <
        GreaterOrEqual = 15, // >=
        Greater = 16,        // >
        Equal = 17,          // ==
        NotEqual = 18,       // !=
        Assign = 19,         // =
    };
    static constexpr int operatorCount = Assign + 1;

    ScriptToken();
    ScriptToken(int32_t tokenKind, const ScriptValue& tokenValue, const std::string& tokenName);
    // The parser's: names that read the same share their text.
    ScriptToken(int32_t tokenKind, const ScriptValue& tokenValue, ScriptName tokenName);
    // A copy starts without the plan: plans belong to the list they were made
    // for.
    ScriptToken(const ScriptToken& other);
    ScriptToken(ScriptToken&& other) noexcept
        : kind(other.kind), uses(other.uses), value(std::move(other.value)), name(std::move(other.name)),
          children(std::move(other.children)), plan(other.plan)
    {
        other.uses = 0;
        other.plan = nullptr;
    }
    ScriptToken& operator=(const ScriptToken& other);
    ScriptToken& operator=(ScriptToken&& other) noexcept;
    ~ScriptToken()
    {
        if (plan)
            DropPlan();
    }

    static bool IsOperator(int32_t kind) { return kind >= 0 && kind < operatorCount; }
    static bool IsControlHeader(int32_t kind) { return kind == IfHeader || kind == ForHeader || kind == WhileHeader; }

    int32_t kind;

private:
    friend class ScriptInterpreter;
    // How often a list starting here has run without a plan; next to the
    // kind, where it takes no room.
    mutable uint32_t uses = 0;

public:
    ScriptValue value;
    ScriptName name;
    ScriptTokenList children;

private:
    void DropPlan() const;

    // The plan of one list that starts here (owned).
    mutable ScriptPlan* plan = nullptr;
};

size_t ScriptTokenList::size() const
{
    return items ? items->size() : 0;
}
const ScriptToken* ScriptTokenList::data() const
{
    return items ? items->data() : nullptr;
}
const ScriptToken* ScriptTokenList::end() const
{
    return items ? items->data() + items->size() : nullptr;
}
const ScriptToken& ScriptTokenList::operator[](size_t i) const
{
    return (*items)[i];
}

// The operator symbols; the index is the operator token's kind and its
// binding level.
extern const char scriptOperators[ScriptToken::operatorCount][3];

// Writes a readable form of the list, for debugging.
std::ostream& DumpTokens(std::ostream& os, const std::vector<ScriptToken>& tokens);

} // namespace scriptreference
