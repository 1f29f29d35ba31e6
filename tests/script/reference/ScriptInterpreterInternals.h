// The interpreter as it was before its speed work, kept unchanged in its own
// namespace: the reference that ScriptDifferentialTest.cpp runs against.
// The interpreter's working parts, which only its own sources include: what
// a level of evaluation reduces in, the operands of an operator, the guard on
// nesting, how a call bound its parameters, and the small helpers that run on
// every step.
#pragma once

#include "tests/script/reference/ScriptInterpreter.h"
#include "tests/script/reference/ScriptMemory.h"
#include "tests/script/reference/ScriptPlan.h"

#include <cassert>

namespace scriptreference {

// One entry of a list while its plan is worked out: a token, or the value
// computed in place of some tokens; linked both ways.
struct ScriptInterpreter::Item {
    const ScriptToken* token; // null once the item stands for a computed value
    int value;                // that value's index in Scratch::values
    int prev;
    int next;
};

// What one level of evaluation reduces in (the plan of a list that keeps
// none, the slots of its values); kept between evaluations so that its memory
// is reused.
struct ScriptInterpreter::Scratch {
    std::vector<Item> items;
    std::vector<ScriptValue> values;
    ScriptPlan plan;
};

// One operand of an operator: a variable it may change, or a value of its own
// (a computed value, a copy, or nothing), or a literal it only reads.
struct ScriptInterpreter::Operand {
    ScriptValue temp;
    const ScriptValue* view = &temp; // what the operator reads
    ScriptValue* target = &temp;     // what it may change; null for a literal read in place
    bool variable = false;           // target is a script variable
};

// A range evaluated as an expression: the variable it designates, read in
// place, or else its value.
struct ScriptInterpreter::Evaluated {
    ScriptValue value;
    const ScriptValue* ref;
    const ScriptValue& Read() const { return ref ? *ref : value; }
};

// One more level of nesting while it lives; past maxRunNesting it stops the
// run instead and is not entered.
class ScriptInterpreter::NestingGuard {
public:
    explicit NestingGuard(ScriptInterpreter& owner) : interpreter(owner), entered(owner.runNesting < maxRunNesting)
    {
        if (entered)
            ++interpreter.runNesting;
        else
            interpreter.Stop("nested too deeply to run");
    }
    ~NestingGuard()
    {
        if (entered)
            --interpreter.runNesting;
    }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

    ScriptInterpreter& interpreter;
    const bool entered;
};

enum class ScriptInterpreter::Resolution : uint8_t { Found, Unresolved, Refused };

// How a call bound its parameters: how many, and whether binding stopped at a
// parameter that is not a variable.
struct ScriptInterpreter::Binding {
    ScriptPlan* plan;
    size_t bound;
    bool notVariable;
};

// The depth wraps around instead of overflowing: a script may unbalance its
// braces as often as it likes.
inline void ScriptInterpreter::MoveDepth(int32_t by)
{
    depth = static_cast<int32_t>(static_cast<uint32_t>(depth) + static_cast<uint32_t>(by));
}

inline ScriptInterpreter::Scratch& ScriptInterpreter::ScratchHere()
{
    size_t level = static_cast<size_t>(runNesting);
    return level < scratches.size() && scratches[level] ? *scratches[level] : NewScratch();
}

// The commonest operands here, the rest in EvaluateOperand.
inline void ScriptInterpreter::EvaluatePlanned(Operand& operand, ScriptPlan::Operand& op, const ScriptToken* begin,
                                               std::vector<ScriptValue>& slots, bool mutating)
{
    if (op.type == ScriptPlan::Operand::Slot) {
        // Reduce makes room for every slot before the first step.
        assert(static_cast<size_t>(op.index) < slots.size());
        operand.view = operand.target = &slots[op.index];
    } else if (op.type == ScriptPlan::Operand::Variable && op.plain && op.variable) {
        operand.view = operand.target = op.variable;
        operand.variable = true;
    } else if (op.type == ScriptPlan::Operand::Literal && !mutating) {
        operand.view = &begin[op.index].value;
        operand.target = nullptr;
    } else {
        EvaluateOperand(operand, op, begin, slots, mutating);
    }
}

inline ScriptValue* ScriptInterpreter::ResolvePlanned(ScriptPlan::Operand& op, const ScriptToken& token, bool quiet)
{
    return op.plain && op.variable ? op.variable : ResolveReference(op, token, quiet);
}

inline ScriptValue* ScriptInterpreter::Parameter(const ScriptFunction& function, ScriptPlan* binding, size_t k,
                                                 bool saved)
{
    ScriptValue** kept = nullptr;
    if (binding) {
        kept = saved ? &binding->parameters[k].saved : &binding->parameters[k].variable;
        if (*kept)
            return *kept;
    }
    return LookUpParameter(function, kept, k, saved);
}

// Values that hold nothing beside themselves are copied and kept freely.
inline bool ScriptInterpreter::MayCopy(const ScriptValue& value, const ScriptValue* replaced)
{
    return (value.text.empty() && value.elements.empty()) || MayCopyHeld(value, replaced);
}

inline bool ScriptInterpreter::MayHoldMore(size_t more, size_t less)
{
    return ScriptMemory::Held() + more <= maxHeldElements + less;
}

inline bool ScriptInterpreter::WithinMemory()
{
    return MayHoldMore(0, 0) || OutOfMemory();
}

inline bool ScriptInterpreter::CountStep(uint64_t n)
{
    if (stopped)
        return false;
    steps += n;
    if (stepLimit != 0 && steps > stepLimit)
        Stop("step limit reached");
    return !stopped;
}

inline bool ScriptInterpreter::ChargeTokens(size_t tokens)
{
    return tokens < tokensPerStep || CountStep(tokens / tokensPerStep);
}

inline bool ScriptInterpreter::ChargeText(size_t bytes)
{
    return bytes < textBytesPerStep || CountStep(bytes / textBytesPerStep);
}

inline bool ScriptInterpreter::MayKeep(const ScriptValue& made)
{
    return made.text.empty() && made.elements.empty() ? WithinMemory() : MayKeepHeld(made);
}

} // namespace scriptreference
