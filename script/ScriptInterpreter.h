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

class ScriptPlan;
struct ScriptPlanOperand;
struct ScriptPlanStep;
enum class ScriptPlanKind : uint8_t;
class ScriptReference;

class ScriptInterpreter {
public:
    // How deep user functions may call each other and expressions and
    // statement lists may nest while they run before the run is stopped
    // (the C++ stack must not overflow), and how deep parentheses may nest in
    // the text before the parser drops what is inside. A call takes two
    // levels of nesting or more (its body, the statement that calls) and at
    // most about 1.6 KB of stack, 4 KB with the sanitizers; a level at most
    // 0.6 KB, 1.5 KB with them. The deepest run so takes at most about
    // 1.2 MB, 3 MB with the sanitizers: it fits in half of a default 8 MB
    // stack.
    static constexpr int maxCallDepth = 1000;
    static constexpr int maxRunNesting = 2200;
    static constexpr int maxParseNesting = 200;
    // How many elements the values on this thread may hold (ScriptMemory)
    // before a run that would make them hold more is ended; every copy and
    // every growth counts.
    static constexpr size_t maxHeldElements = 1u << 20;
    // What a step limit charges beyond a step for each list evaluation,
    // operator and call, so that it bounds the time a run takes: copying,
    // comparing, concatenating and growing values a step for every this many
    // elements they hold; a list, a block skipped and the argument parts of a
    // call a step for every this many tokens; and the text that print and the
    // messages write, and the names a list holds, a step for every this many
    // bytes.
    static constexpr size_t elementsPerStep = 16;
    static constexpr size_t tokensPerStep = 16;
    static constexpr size_t textBytesPerStep = 64;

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
    // with a message; work that grows with the size of a value or of the
    // text costs steps by that size too (elementsPerStep and the rest), so
    // that the limit bounds the time a run takes. Each run of a file starts
    // counting afresh.
    void SetStepLimit(uint64_t limit)
    {
        stepLimit = limit;
        if (!stopped)
            stepEnd = StepEnd();
    }

    // A list that runs keeps the plan of its reduction from its run of that
    // number on (0: never; every run works it out afresh). For tests that
    // compare the two.
    void SetPlanning(uint32_t afterRuns) { planAfter = afterRuns; }
    // The steps the last run took.
    uint64_t StepsTaken() const { return steps; }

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
    // The working parts of the parser, the evaluator and the executor are
    // in ScriptInterpreterInternals.h, which only the interpreter's own
    // sources include (the plan maker in ScriptInterpreterPlan.cpp).
    struct Item;
    struct Scratch;
    class PlanMaker;
    struct Operand;
    struct Evaluated;
    struct Quick;
    class NestingGuard;
    enum class Resolution : uint8_t;
    struct Binding;

    // Parser
    void ParseText(std::vector<ScriptToken>& tokens, std::string_view text, int parseNesting);
    void ParseHeader(std::vector<ScriptToken>& tokens, std::string_view& text, int parseNesting);
    bool ParseParts(ScriptToken& token, std::string_view& text, int parseNesting, bool call = false);
    ScriptName Name(std::string_view text);
    std::vector<ScriptToken>& Destination(std::vector<ScriptToken>& tokens);
    void MoveDepth(int32_t by);

    // Evaluator
    ScriptValue EvaluateRange(const ScriptToken* begin, const ScriptToken* end, const ScriptValue** ref);
    Quick RunQuickly(ScriptPlan& plan, const ScriptToken* begin, const ScriptValue** ref);
    const ScriptValue* QuickRead(const ScriptToken* begin, const ScriptToken* end);
    Evaluated EvaluateInPlace(const ScriptToken* begin, const ScriptToken* end);
    Scratch& ScratchHere();
    Scratch& NewScratch();
    ScriptPlan* KeptPlan(const ScriptToken* begin, const ScriptToken* end, Scratch& scratch);
    ScriptPlan* OwnPlan(const ScriptToken& first, ScriptPlanKind kind, size_t length);
    void MakePlan(ScriptPlan& plan, const ScriptToken* begin, const ScriptToken* end, Scratch& scratch);
    ScriptValue Reduce(ScriptPlan& plan, const ScriptToken* begin, const ScriptValue** ref);
    ScriptValue ApplyStep(ScriptPlan& plan, const ScriptPlanStep& step, const ScriptToken* begin,
                          std::vector<ScriptValue>& slots, const ScriptValue** ref);
    void EvaluatePlanned(Operand& operand, ScriptPlanOperand& op, const ScriptToken* begin,
                         std::vector<ScriptValue>& slots, bool mutating);
    void EvaluateOperand(Operand& operand, ScriptPlanOperand& op, const ScriptToken* begin,
                         std::vector<ScriptValue>& slots, bool mutating);
    ScriptValue* ResolvePlanned(ScriptPlanOperand& op, const ScriptToken& token, bool quiet);
    ScriptValue* ResolveReference(ScriptPlanOperand& op, const ScriptToken& token, bool quiet);
    [[gnu::noinline]] void AppendInPlace(ScriptPlan& plan, const ScriptToken* begin, std::vector<ScriptValue>& slots,
                                         const ScriptValue** ref, ScriptValue& result);
    bool Assign(ScriptValue* a, int targetNesting, ScriptValue* ownB, const ScriptValue& b);
    static ScriptValue* Increment(ScriptValue* a, int32_t code, ScriptValue* b, ScriptValue& released);
    ScriptValue* Resolve(const ScriptReference& reference, ScriptValue** first, Resolution& how, bool quiet);
    ScriptValue Call(const ScriptToken& call, ScriptBuiltin** builtinEntry = nullptr,
                     ScriptFunction** functionEntry = nullptr);
    [[gnu::noinline]] bool PushArguments(const ScriptToken& call);
    [[gnu::noinline]] ScriptValue CallBuiltin(ScriptBuiltin builtin, const ScriptToken& call, size_t mark);
    [[gnu::noinline]] ScriptValue CannotCall(const ScriptToken& call, const ScriptFunction& function);
    [[gnu::noinline]] Binding Bind(const ScriptFunction& function, size_t mark);
    [[gnu::noinline]] void Unbind(const ScriptFunction& function, const Binding& binding);
    void ReportBinding(const Binding& binding);
    ScriptPlan* BindingPlan(const std::vector<ScriptToken>& params);
    ScriptValue* Parameter(const ScriptFunction& function, ScriptPlan* binding, size_t k, bool saved);
    ScriptValue* LookUpParameter(const ScriptFunction& function, ScriptValue** kept, size_t k, bool saved);
    bool MayCopy(const ScriptValue& value, const ScriptValue* replaced = nullptr);
    bool MayCopyHeld(const ScriptValue& value, const ScriptValue* replaced);
    bool MayHoldMore(size_t more, size_t less);
    bool WithinMemory();
    bool OutOfMemory();
    bool CountStep(uint64_t n = 1);
    bool CountStepPast(uint64_t n);
    uint64_t StepEnd() const { return stepLimit != 0 ? stepLimit : UINT64_MAX; }
    void Stop(std::string_view why, std::string_view more = std::string_view());
    bool ChargeElements(size_t elements);
    bool ChargeTokens(size_t tokens);
    bool ChargeText(size_t bytes);
    void Report(std::string_view first, std::string_view second = std::string_view());
    ScriptValue Print(int32_t count, const ScriptValue* values);
    bool MayKeep(const ScriptValue& made);
    bool MayKeepHeld(const ScriptValue& made);

    // Executor
    std::vector<ScriptToken> ParseFile(const std::string& path);
    ScriptValue ExecuteRange(const ScriptToken* begin, const ScriptToken* end);
    const ScriptToken* RunControl(const ScriptToken* header, const ScriptToken* statementEnd, const ScriptToken* end,
                                  ScriptValue& last);
    ScriptValue RunStatement(const ScriptToken& token);
    const ScriptToken* MatchBlock(const ScriptToken* open, const ScriptToken* end);
    const ScriptToken* StatementEnd(const ScriptToken* start, const ScriptToken* end);
    bool ConditionIsOne(const ScriptToken* begin, const ScriptToken* end);
    void BeginRun();

    // While a text is parsed: the names read so far.
    std::unordered_map<std::string_view, ScriptName> parsedNames;
    uint64_t serial;
    uint64_t stepLimit = 0;
    uint64_t steps = 0;
    // The steps a run may reach while it goes on: the limit, or none; 0 once
    // it has been stopped.
    uint64_t stepEnd = UINT64_MAX;
    bool stopped = false;
    int runs = 0;
    int callDepth = 0;
    int runNesting = 0; // evaluations and statement lists running inside each other
    uint32_t planAfter = 2;
    std::vector<std::unique_ptr<Scratch>> scratches; // one for each nesting level
    std::vector<ScriptValue> arguments;              // of the calls running
};

// The built-in "print": writes each value's text form and a blank to the
// standard error stream, then a flushed line end; yields the count.
ScriptValue PrintBuiltin(std::string name, int32_t count, ScriptValue* values);
