// The interpreter's working parts, which only its own sources include: what
// a level of evaluation reduces in, the operands of an operator, the guard on
// nesting, how a call bound its parameters, and the small helpers that run on
// every step.
#pragma once

#include "script/ScriptInterpreter.h"
#include "script/ScriptMemory.h"
#include "script/ScriptPlan.h"

#include <cassert>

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

// What RunQuickly gave: nothing it could do (the list is evaluated the
// general way), a null value (a reference was given, or the run ended), a
// copy of a value that holds nothing, or an integer.
struct ScriptInterpreter::Quick {
    enum What : uint8_t { General, Null, Copy, Integer } what;
    int32_t number;
    const ScriptValue* value;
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

// The integer result of the commonest operators on two integers, as the
// values' own operations give it; false for the other operators.
[[gnu::always_inline]] inline bool CombineInts(int32_t a, int32_t code, int32_t b, int32_t& result)
{
    uint32_t x = static_cast<uint32_t>(a), y = static_cast<uint32_t>(b);
    switch (code) {
    case ScriptToken::Multiply: result = static_cast<int32_t>(x * y); return true;
    case ScriptToken::Add: result = static_cast<int32_t>(x + y); return true;
    case ScriptToken::Subtract: result = static_cast<int32_t>(x - y); return true;
    case ScriptToken::Less: result = a < b ? 1 : 0; return true;
    case ScriptToken::Greater: result = a > b ? 1 : 0; return true;
    case ScriptToken::Equal: result = x == y ? 1 : 0; return true;
    default: return false;
    }
}

// The operators that change their operands.
inline bool Mutates(int32_t code)
{
    return code == ScriptToken::Increment || code == ScriptToken::Decrement || code == ScriptToken::Assign;
}

// The integer a planned operand reads in place without a side effect (a
// literal, a lone name already looked up), or null.
[[gnu::always_inline]] inline const ScriptValue* PlannedInteger(const ScriptPlan::Operand& op, const ScriptToken* begin)
{
    const ScriptValue* v = op.type == ScriptPlan::Operand::Literal                ? &begin[op.index].value
                           : op.type == ScriptPlan::Operand::Variable && op.plain ? op.variable
                                                                                  : nullptr;
    return v && v->kind == ScriptValue::Integer ? v : nullptr;
}

// The depth wraps around instead of overflowing: a script may unbalance its
// braces as often as it likes.
inline void ScriptInterpreter::MoveDepth(int32_t by)
{
    depth = static_cast<int32_t>(static_cast<uint32_t>(depth) + static_cast<uint32_t>(by));
}

// A value that holds nothing beside itself.
[[gnu::always_inline]] inline bool HoldsNothing(const ScriptValue& v)
{
    return v.text.empty() && v.elements.empty();
}

// Copies and moves as assignment does; between values that hold nothing,
// that is the kind and the number.
[[gnu::always_inline]] inline void CopyValue(ScriptValue& to, const ScriptValue& from)
{
    if (HoldsNothing(to) && HoldsNothing(from)) {
        to.kind = from.kind;
        to.number = from.number;
    } else {
        to = from;
    }
}

[[gnu::always_inline]] inline void MoveValue(ScriptValue& to, ScriptValue&& from)
{
    if (HoldsNothing(to) && HoldsNothing(from)) {
        to.kind = from.kind;
        to.number = from.number;
    } else {
        to = std::move(from);
    }
}

// What assigning a fresh integer value does to v.
[[gnu::always_inline]] inline void SetInteger(ScriptValue& v, int32_t number)
{
    v.SetInt(number);
    v.text.clear();
    v.elements.clear();
}

// A copy of a value that holds nothing, as the copy constructor makes it;
// made where it is returned.
[[gnu::always_inline]] inline ScriptValue PlainCopy(const ScriptValue& from)
{
    assert(HoldsNothing(from));
    ScriptValue copy;
    copy.kind = from.kind;
    copy.number = from.number;
    return copy;
}

// What a plan of a literal, or of a name looked up before, reads in place;
// else null.
[[gnu::always_inline]] inline const ScriptValue* PlanReads(const ScriptPlan& plan, const ScriptToken* begin)
{
    if (plan.form == ScriptPlan::Form::Literal)
        return &begin[plan.operands[0].index].value;
    if (plan.form == ScriptPlan::Form::Variable && plan.operands[0].plain)
        return plan.operands[0].variable;
    return nullptr;
}

// The names a reduction looks up before its operators have been looked up.
inline bool TouchedLookedUp(const ScriptPlan& plan)
{
    for (int32_t touched : plan.touched)
        if (!plan.operands[touched].variable)
            return false;
    return true;
}

// The value that a list whose kept plan reads a literal or a name looked up
// before reads in place, where it holds nothing beside itself; else null.
[[gnu::always_inline]] inline const ScriptValue* ScriptInterpreter::QuickRead(const ScriptToken* begin,
                                                                              const ScriptToken* end)
{
    const ScriptPlan* plan = begin->plan;
    if (!plan || !plan->quick || plan->owner != serial || begin + plan->length != end)
        return nullptr;
    const ScriptValue* v = PlanReads(*plan, begin);
    return v && HoldsNothing(*v) ? v : nullptr;
}

// The statement end or return that ends the statement at start, or end. A
// statement that ran before keeps the plan of its list, which tells where.
inline const ScriptToken* ScriptInterpreter::StatementEnd(const ScriptToken* start, const ScriptToken* end)
{
    const ScriptPlan* plan = start->plan;
    if (plan && plan->bare && plan->owner == serial && plan->length < static_cast<size_t>(end - start)) {
        const ScriptToken* t = start + plan->length;
        if (t->kind == ScriptToken::StatementEnd || t->kind == ScriptToken::Return)
            return t;
    }
    const ScriptToken* t = start;
    while (t < end && t->kind != ScriptToken::StatementEnd && t->kind != ScriptToken::Return)
        ++t;
    return t;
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

// n is at least 1: a run that has ended stays ended.
inline bool ScriptInterpreter::CountStep(uint64_t n)
{
    assert(n >= 1);
    if (steps + n <= stepEnd) {
        steps += n;
        return true;
    }
    return CountStepPast(n);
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
