// The tokens that the parser makes from script text and that the evaluator
// and the executor walk, and the operator table they share.
#pragma once

#include "script/ScriptName.h"
#include "script/ScriptTokenList.h"
#include "script/ScriptValue.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

class ScriptFunction;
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
    // Operator codes that the executor and evaluator look at by name.
    enum Operator : int32_t { OpenParen = 0, CloseParen = 1, Increment = 2, Decrement = 3, Assign = 19 };
    static constexpr int kOperatorCount = 20;

    ScriptToken();
    ScriptToken(int32_t kind, const ScriptValue& value, const std::string& name);
    // The parser's: names that read the same share their text.
    ScriptToken(int32_t kind, const ScriptValue& value, ScriptName name);

    static bool IsOperator(int32_t kind) { return kind >= 0 && kind < kOperatorCount; }
    static bool IsControlHeader(int32_t kind) { return kind == IfHeader || kind == ForHeader || kind == WhileHeader; }

    int32_t kind;
    ScriptValue value;
    ScriptName name;
    ScriptTokenList children;
};

// The operator symbols; the index is the operator token's kind and its
// binding level.
extern const char scriptOperators[ScriptToken::kOperatorCount][3];

// Writes a readable form of the list, for debugging.
std::ostream& DumpTokens(std::ostream& os, const std::vector<ScriptToken>& tokens);
