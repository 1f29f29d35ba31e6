// What an interpreter worked out for a list of tokens: how the list reduces
// to its value (which groups to evaluate, which operators to apply to which
// operands, in which order), or where a function's parameters live. Every
// evaluation runs one; a list that runs again keeps its plan with its first
// token instead of working it out again. It depends only on the tokens and
// on the interpreter that made it; the tokens must not change while it is
// kept.
#pragma once

#include "script/ScriptReference.h"
#include "script/ScriptToken.h"

#include <cstdint>
#include <memory>
#include <vector>

enum class ScriptPlanKind : uint8_t { Reduction, Binding };

// An operand, or the single token of the list: what evaluating it does.
struct ScriptPlanOperand {
    enum Type : uint8_t { None, Slot, Literal, Variable, Call, Other };
    Type type = None;
    // The slot of a computed value, or the token's offset in the list.
    int32_t index = 0;
    // Variable: a lone name, whose table entry is looked up once, or the
    // reference read once, with the entry of its first name.
    bool plain = false;
    int subscriptsTaken = 0;
    ScriptValue* variable = nullptr;
    std::unique_ptr<ScriptReference> reference;
    // Call: the entries of the call's name in the two tables.
    ScriptBuiltin* builtin = nullptr;
    ScriptFunction* function = nullptr;
};

// One operator applied: the token's code, its operands (indices into the
// plan's operands, -1 when missing) and the slot its value goes to.
struct ScriptPlanStep {
    int32_t code;
    int32_t left, right;
    int32_t result;
    // The application leaves one value: the list's value.
    bool last;
    // The left operand is an element reference that the right one may
    // move: it is resolved again before the operator works.
    bool reresolve;
};

class ScriptPlan {
public:
    using Kind = ScriptPlanKind;
    // What the list is once its trailing separators and leading braces are
    // dropped: nothing, one token with a rule of its own, or a list to reduce,
    // which may be one of the shapes the evaluator runs without the slots of
    // a general reduction: «v = v + x» appended in place, one operator that
    // changes neither operand, «v = a op b» with v a lone name.
    enum class Form : uint8_t { Empty, Literal, Variable, Call, Null, General, Append, Single, AssignResult };
    using Operand = ScriptPlanOperand;
    using Step = ScriptPlanStep;
    // A parenthesised group, evaluated as a list of its own into a slot.
    struct Group {
        int32_t begin, end, slot;
    };
    struct Parameter {
        ScriptValue* variable = nullptr;
        ScriptValue* saved = nullptr;
    };

    // Makes this plan an empty one of that kind, keeping its memory.
    void Reset(uint64_t madeBy, Kind as, size_t tokens)
    {
        owner = madeBy;
        kind = as;
        length = tokens;
        cost = 0;
        quick = false;
        bare = false;
        form = Form::Empty;
        depthMove = 0;
        operands.clear();
        groups.clear();
        missingParen = false;
        append = false;
        touched.clear();
        steps.clear();
        slots = 0;
        result = -1;
        parameters.clear();
    }

    uint64_t owner = 0;
    Kind kind = Kind::Reduction;
    size_t length = 0;

    // Reduction. The steps the list costs beyond the one of its evaluation,
    // for its length and for the names it holds.
    uint64_t cost = 0;
    // Costs nothing beyond its step and moves no depth, and its form is one
    // that EvaluateRange may run without a level of nesting.
    bool quick = false;
    // Holds no statement end and no return: a statement that starts here and
    // is followed by one of them ends there.
    bool bare = false;
    Form form = Form::Empty;
    int32_t depthMove = 0;
    std::vector<Operand> operands;
    std::vector<Group> groups;
    // A "(" without its ")": the groups before it are evaluated, then the
    // list is reported.
    bool missingParen = false;
    // «v = v + x»: appended in place; operands 0 (v) and 1 (x).
    bool append = false;
    // Variables looked up before anything is applied (operand indices).
    std::vector<int32_t> touched;
    std::vector<Step> steps;
    int32_t slots = 0;
    // The slot holding the list's value, or -1 when it does not reduce.
    int32_t result = -1;

    // Binding: parameter k of the function.
    std::vector<Parameter> parameters;
};
