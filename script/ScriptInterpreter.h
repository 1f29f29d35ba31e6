// The scripting language's interpreter: the tokenising parser, the
// expression evaluator, the statement executor and the file entry points.
#pragma once

#include "script/ScriptFunction.h"
#include "script/ScriptToken.h"
#include "script/ScriptValue.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class ScriptReference;

class ScriptInterpreter {
public:
    // How deep user functions may call each other and expressions and
    // statement lists may nest while they run before the run is stopped
    // (the C++ stack must not overflow), and how deep parentheses may nest in
    // the text before the parser drops what is inside. A call takes two
    // levels of nesting or more (its body, the statement that calls); a
    // level takes at most about 0.55 KB of stack, 1.9 KB with the
    // sanitizers, so the deepest run fits in half of a default 8 MB stack.
    static constexpr int kMaxCallDepth = 1000;
    static constexpr int kMaxRunNesting = 2200;
    static constexpr int kMaxParseNesting = 200;
    // How many elements the values on this thread may hold (ScriptMemory)
    // before a run that would make them hold more is ended; every copy and
    // every growth counts.
    static constexpr size_t kMaxHeldElements = 1u << 20;
    // Copying, comparing, concatenating and growing values costs a step for
    // every this many elements they hold.
    static constexpr size_t kElementsPerStep = 64;

    ScriptInterpreter();
    ~ScriptInterpreter();
    ScriptInterpreter(const ScriptInterpreter&) = delete;
    ScriptInterpreter& operator=(const ScriptInterpreter&) = delete;

    // Reads, parses and runs a script file; a file that cannot be opened
    // reads as empty. Returns 1.
    int RunFile(const std::string& path);
    // Reads and parses a script file, keeping only its function definitions.
    // Returns 1.
    int LoadFile(const std::string& path);

    // Runs the list as statements: the value of its return statement, or
    // else of the last statement whose value was true.
    ScriptValue Execute(std::vector<ScriptToken> tokens);
    // The value of the list as one expression.
    ScriptValue Evaluate(std::vector<ScriptToken> tokens);
    // The variable or array element that the reference text designates,
    // created when absent; null when the text designates none.
    ScriptValue* ResolveVariable(const std::string& text);
    // Applies the operator to the operands, which it may change.
    ScriptValue ApplyOperator(ScriptValue* a, int32_t code, ScriptValue* b);

    // Appends the tokens read from the text to the list, or to the body of
    // the function being defined, and consumes the text. Returns 1.
    int Parse(std::vector<ScriptToken>& tokens, std::string& text);

    // Ends a run once it has taken this many evaluation steps (0: no limit),
    // with a message; copying, comparing, concatenating and growing values
    // cost steps by their size too (kElementsPerStep), so that the limit
    // bounds the time a run takes. Each run of a file starts counting afresh.
    void SetStepLimit(uint64_t steps) { stepLimit = steps; }

    // Lexical helpers: each test looks at the front of its text; each taking
    // operation removes what it returns from the front of the text.
    static bool StartsWith(std::string_view text, std::string_view prefix);
    static bool Contains(std::string_view text, std::string_view part);
    static bool IsNumberStart(std::string_view text);
    static std::string TakeNumber(std::string_view& text);
    static bool IsWhiteSpace(std::string_view text);
    static bool IsAllWhiteSpace(std::string_view text);
    static std::string TakeWhiteSpace(std::string_view& text);
    static bool IsIdentifierChar(std::string_view text);
    static std::string TakeIdentifier(std::string_view& text);
    // The reference stops at the end of the text; *cutOff tells when that
    // cut a subscript short («a[», «a[1»).
    static std::string TakeVariableReference(std::string_view& text, bool* cutOff = nullptr);
    static bool IsStringStart(std::string_view text);
    // *unterminated tells when the text ended before the closing quote.
    static std::string TakeString(std::string_view& text, bool* unterminated = nullptr);

    // The parser's brace depth and the function whose body it is reading.
    int32_t depth;
    ScriptFunction* currentFunction;
    // The tables only grow: tokens that have run remember where their
    // entries are, so nothing may be erased from them.
    std::map<std::string, ScriptFunction, std::less<>> functions;
    std::map<std::string, ScriptValue, std::less<>> variables;
    std::map<std::string, ScriptBuiltin, std::less<>> builtins;

private:
    // One entry of the list being reduced: a token, or the value computed in
    // place of some tokens; linked both ways.
    struct Item {
        const ScriptToken* token; // null once the item stands for a computed value
        int value;                // that value's index in Scratch::values
        int prev;
        int next;
    };
    // What one level of evaluation reduces in; kept between evaluations so
    // that its memory is reused.
    struct Scratch {
        std::vector<Item> items;
        std::vector<ScriptValue> values;
    };
    struct Operand;
    // A range evaluated as an expression: the variable it designates, read
    // in place, or else its value.
    struct Evaluated {
        ScriptValue value;
        const ScriptValue* ref;
        const ScriptValue& Read() const { return ref ? *ref : value; }
    };
    // One more level of nesting while it lives; past kMaxRunNesting it stops
    // the run instead and is not entered.
    class NestingGuard {
    public:
        explicit NestingGuard(ScriptInterpreter& in) : interpreter(in), entered(in.nesting < kMaxRunNesting)
        {
            if (entered)
                ++interpreter.nesting;
            else
                interpreter.Stop("nested too deeply to run");
        }
        ~NestingGuard()
        {
            if (entered)
                --interpreter.nesting;
        }
        NestingGuard(const NestingGuard&) = delete;
        NestingGuard& operator=(const NestingGuard&) = delete;

        ScriptInterpreter& interpreter;
        const bool entered;
    };
    enum class Resolution { Found, Unresolved, Refused };

    // Parser
    void ParseText(std::vector<ScriptToken>& tokens, std::string_view text, int nesting);
    void ParseHeader(std::vector<ScriptToken>& destination, std::string_view& text, int nesting);
    bool ParseParts(ScriptToken& token, std::string_view& text, int nesting, bool call = false);
    ScriptName Name(std::string_view text);
    std::vector<ScriptToken>& Destination(std::vector<ScriptToken>& tokens);
    void MoveDepth(int32_t by);

    // Evaluator
    ScriptValue EvaluateRange(const ScriptToken* begin, const ScriptToken* end, const ScriptValue** ref);
    Evaluated EvaluateInPlace(const ScriptToken* begin, const ScriptToken* end);
    ScriptValue Reduce(const ScriptToken* begin, const ScriptToken* end, const ScriptValue** ref);
    bool ReduceAppend(Scratch& scratch, uint32_t present, const ScriptValue** ref, ScriptValue& result);
    void EvaluateOperand(Operand& operand, Scratch& scratch, const Item& item, bool mutating);
    ScriptValue ApplyAt(Scratch& scratch, int at, const ScriptValue** ref);
    bool Assign(ScriptValue* a, int targetNesting, ScriptValue* ownB, const ScriptValue& b);
    static ScriptValue* Increment(ScriptValue* a, int32_t code, ScriptValue* b);
    ScriptValue* Resolve(const ScriptToken& token, bool quiet);
    ScriptValue* Resolve(const ScriptReference& reference, ScriptValue** first, Resolution& how, bool quiet);
    ScriptValue Call(const ScriptToken& call);
    bool MayCopy(const ScriptValue& value, const ScriptValue* replaced = nullptr);
    bool MayHoldMore(size_t more, size_t less);
    bool WithinMemory();
    bool OutOfMemory();
    ScriptValue* Variable(const ScriptToken& param, bool saved);
    bool CountStep(uint64_t n = 1);
    void Stop(const std::string& why);
    bool ChargeElements(size_t elements);
    bool MayKeep(const ScriptValue& made);

    // Executor
    std::vector<ScriptToken> ParseFile(const std::string& path);
    ScriptValue ExecuteRange(const ScriptToken* begin, const ScriptToken* end);
    const ScriptToken* RunControl(const ScriptToken* header, const ScriptToken* statementEnd, const ScriptToken* end,
                                  ScriptValue& last);
    ScriptValue RunStatement(const ScriptToken& token);
    bool ConditionIsOne(const ScriptToken* begin, const ScriptToken* end);
    void BeginRun();

    // While a text is parsed: the names read so far.
    std::unordered_map<std::string_view, ScriptName> parsedNames;
    uint64_t serial;
    uint64_t stepLimit = 0;
    uint64_t steps = 0;
    bool stopped = false;
    int runs = 0;
    int callDepth = 0;
    int nesting = 0; // evaluations and statement lists running inside each other
    std::vector<std::unique_ptr<Scratch>> scratches; // one for each nesting level
};

// The built-in "print": writes each value's text form and a blank to the
// standard error stream, then a flushed line end; yields the count.
ScriptValue PrintBuiltin(std::string name, int32_t count, ScriptValue* values);
