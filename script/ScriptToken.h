// The tokens that the parser makes from script text and that the evaluator
// and the executor walk, and the operator table they share.
#pragma once

#include "script/ScriptValue.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class ScriptReference;
class ScriptFunction;
typedef ScriptValue (*ScriptBuiltin)(std::string name, int32_t count, ScriptValue* values);

// What an interpreter has looked up for a token, so that a token run again
// (a loop body, a function body) is not looked up again. Only the
// interpreter whose serial number it carries may use it.
struct ScriptTokenCache {
    uint64_t owner = 0;
    ScriptValue* variable = nullptr;   // the variable a plain name designates
    ScriptValue* saved = nullptr;      // its "::" entry, for parameters
    ScriptBuiltin* builtin = nullptr;  // the built-in table entry of a call
    ScriptFunction* function = nullptr; // the function table entry of a call
};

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

    static bool IsOperator(int32_t kind) { return kind >= 0 && kind < kOperatorCount; }
    static bool IsControlHeader(int32_t kind) { return kind == IfHeader || kind == ForHeader || kind == WhileHeader; }

    // The parsed form of the reference text of a variable token, made from
    // the name on first use and kept with the token (code that renames a
    // token after it has run clears reference and cache).
    const ScriptReference& Reference() const;

    int32_t kind;
    ScriptValue value;
    std::string name;
    std::vector<ScriptToken> children;

    mutable std::shared_ptr<const ScriptReference> reference;
    mutable ScriptTokenCache cache;
};

// The operator symbols; the index is the operator token's kind and its
// binding level.
extern const char scriptOperators[ScriptToken::kOperatorCount][3];

// Writes a readable form of the list, for debugging.
std::ostream& DumpTokens(std::ostream& os, const std::vector<ScriptToken>& tokens);
