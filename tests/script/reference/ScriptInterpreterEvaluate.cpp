// The interpreter as it was before its speed work, kept unchanged in its own
// namespace: the reference that ScriptDifferentialTest.cpp runs against.
// The interpreter's expression evaluator: references, operators, calls and
// the built-in print.
//
// A list is reduced by running its plan (ScriptPlan, worked out in
// ScriptInterpreterPlan.cpp): the tokens are never copied, and the values
// that replace operators and their operands live in slots.
#include "tests/script/reference/ScriptInterpreterInternals.h"

#include "tests/script/reference/ScriptDiagnostic.h"
#include "tests/script/reference/ScriptReference.h"

#include <string>

namespace scriptreference {

namespace {

int32_t Truth(bool b)
{
    return b ? 1 : 0;
}

// The entry of that name, made when absent; where the caller keeps it, it is
// looked up once.
template <typename Map>
typename Map::mapped_type& Entry(Map& map, std::string_view name, typename Map::mapped_type** kept = nullptr)
{
    if (kept && *kept)
        return **kept;
    auto found = map.find(name);
    if (found == map.end())
        found = map.emplace(std::string(name), typename Map::mapped_type()).first;
    if (kept)
        *kept = &found->second;
    return found->second;
}

// Operators that change neither operand.
ScriptValue Combine(const ScriptValue& a, int32_t code, const ScriptValue& b)
{
    switch (code) {
    case ScriptToken::Power: return a ^ b;
    case ScriptToken::Multiply: return a * b;
    case ScriptToken::Divide: return a / b;
    case ScriptToken::Remainder: return a % b;
    case ScriptToken::Add: return a + b;
    case ScriptToken::Subtract: return a - b;
    case ScriptToken::Not: return ScriptValue(Truth(!b.IsTrue()));
    case ScriptToken::And: return ScriptValue(Truth(a.IsTrue() && b.IsTrue()));
    case ScriptToken::Or: return ScriptValue(Truth(a.IsTrue() || b.IsTrue()));
    case ScriptToken::LessOrEqual: return ScriptValue(Truth(!(a.IsTrue() && !b.IsTrue())));
    case ScriptToken::Less: return a < b;
    case ScriptToken::GreaterOrEqual: return ScriptValue(Truth(!(!a.IsTrue() && b.IsTrue())));
    case ScriptToken::Greater: return ScriptValue(Truth(a > b));
    case ScriptToken::Equal: return ScriptValue(Truth(a == b));
    case ScriptToken::NotEqual: return ScriptValue(Truth(a.IsTrue() != b.IsTrue()));
    default: return ScriptValue();
    }
}

// What Combine gives for the commonest operators on two integers, without
// its detours; false for anything else.
inline bool CombineIntegers(const ScriptValue& a, int32_t code, const ScriptValue& b, ScriptValue& result)
{
    if (a.kind != ScriptValue::Integer || b.kind != ScriptValue::Integer)
        return false;
    uint32_t x = static_cast<uint32_t>(a.number.i), y = static_cast<uint32_t>(b.number.i);
    switch (code) {
    case ScriptToken::Multiply: result.SetInt(static_cast<int32_t>(x * y)); return true;
    case ScriptToken::Add: result.SetInt(static_cast<int32_t>(x + y)); return true;
    case ScriptToken::Subtract: result.SetInt(static_cast<int32_t>(x - y)); return true;
    case ScriptToken::Less: result.SetInt(Truth(a.number.i < b.number.i)); return true;
    case ScriptToken::Greater: result.SetInt(Truth(a.number.i > b.number.i)); return true;
    case ScriptToken::Equal: result.SetInt(Truth(x == y)); return true;
    default: return false;
    }
}

bool Mutates(int32_t code)
{
    return code == ScriptToken::Increment || code == ScriptToken::Decrement || code == ScriptToken::Assign;
}

} // namespace

ScriptInterpreter::~ScriptInterpreter() = default;

// Ends the run: everything running returns at once.
void ScriptInterpreter::Stop(std::string_view why, std::string_view more)
{
    stopped = true;
    ScriptDiagnostic(why, more);
}

// Copying, comparing, concatenating or growing values costs a step for every
// elementsPerStep elements they hold (ScriptMemory), so that a step limit
// bounds the time a run spends on them as on anything else. False when the
// charge ends the run.
bool ScriptInterpreter::ChargeElements(size_t elements)
{
    return elements < elementsPerStep || CountStep(elements / elementsPerStep);
}

// Whether the values may come to hold more elements in place of less that
// go. When they may not, the run ends: nothing a script does makes the
// process run out of memory.

// Whether a copy of the value may be made, in place of the value replaced
// (which then goes). The copy is charged even when the run has ended, so
// that unwinding still puts parameters back.
bool ScriptInterpreter::MayCopyHeld(const ScriptValue& value, const ScriptValue* replaced)
{
    size_t more = value.HeldElements(maxHeldElements);
    if (more == 0)
        return true;
    ChargeElements(more);
    size_t less = replaced ? replaced->HeldElements(maxHeldElements) : 0;
    return MayHoldMore(more, less) || OutOfMemory();
}

// A value just made (a concatenation), which cost steps by its size: whether
// the values still fit.
bool ScriptInterpreter::MayKeepHeld(const ScriptValue& made)
{
    ChargeElements(made.HeldElements(maxHeldElements));
    return WithinMemory();
}

bool ScriptInterpreter::OutOfMemory()
{
    if (!stopped)
        Stop("memory limit reached");
    return false;
}

ScriptValue* ScriptInterpreter::ResolveVariable(const std::string& text)
{
    Resolution how;
    return Resolve(ScriptReference(text), nullptr, how, false);
}

// first, when given, remembers the table entry of the reference's first
// name.
ScriptValue* ScriptInterpreter::Resolve(const ScriptReference& reference, ScriptValue** first, Resolution& how,
                                        bool quiet)
{
    if (const ScriptReference::Step* refusal = reference.refusal()) {
        how = Resolution::Refused;
        if (!quiet)
            Report(refusal->text);
        return nullptr;
    }
    ScriptValue* current = nullptr;
    how = Resolution::Found;
    for (const ScriptReference::Step& step : reference.steps) {
        switch (step.type) {
        case ScriptReference::Step::Name:
            if (first) {
                if (!*first)
                    *first = &Entry(variables, step.text);
                current = *first;
                first = nullptr;
            } else {
                // Looked up every time, at a cost by its length.
                if (!ChargeText(step.text.size())) {
                    how = Resolution::Refused;
                    return nullptr;
                }
                current = &Entry(variables, step.text);
            }
            break;
        case ScriptReference::Step::Index:
            // A reference starts with its name, so a subscript has a variable.
            assert(current);
            if (step.index >= current->elements.size()) {
                size_t more = step.index + 1 - current->elements.size();
                if (!ChargeElements(more)) {
                    how = Resolution::Refused;
                    return nullptr;
                }
                if (!MayHoldMore(more, 0)) {
                    how = Resolution::Refused;
                    if (!stopped)
                        Stop("too many array elements in ", reference.text);
                    return nullptr;
                }
            }
            current = &current->Element(step.index);
            break;
        case ScriptReference::Step::Stop: return current;
        case ScriptReference::Step::Unresolved: how = Resolution::Unresolved; return nullptr;
        case ScriptReference::Step::BadSubscript: return nullptr;
        }
    }
    return current;
}

ScriptValue ScriptInterpreter::Evaluate(std::vector<ScriptToken> tokens)
{
    BeginRun();
    ++runs;
    ScriptValue value = EvaluateRange(tokens.data(), tokens.data() + tokens.size(), nullptr);
    --runs;
    return value;
}

ScriptValue ScriptInterpreter::EvaluateRange(const ScriptToken* begin, const ScriptToken* end, const ScriptValue** ref)
{
    if (ref)
        *ref = nullptr;
    if (!CountStep())
        return ScriptValue();
    NestingGuard guard(*this);
    if (!guard.entered)
        return ScriptValue();
    ScriptPlan* plan = begin < end ? begin->plan : nullptr;
    if (!plan || plan->owner != serial || plan->length != static_cast<size_t>(end - begin) ||
        plan->kind != ScriptPlan::Kind::Reduction) {
        Scratch& scratch = ScratchHere();
        plan = KeptPlan(begin, end, scratch);
        if (!plan) {
            MakePlan(scratch.plan, begin, end, scratch);
            plan = &scratch.plan;
        }
    }
    // The plan run.
    if (plan->cost != 0 && !CountStep(plan->cost))
        return ScriptValue();
    if (plan->depthMove != 0)
        MoveDepth(plan->depthMove);
    ScriptPlan::Operand* single = plan->operands.empty() ? nullptr : &plan->operands[0];
    switch (plan->form) {
    case ScriptPlan::Form::Empty:
    case ScriptPlan::Form::Null: return ScriptValue();
    case ScriptPlan::Form::Literal: {
        // These three forms are made with their one token as operand 0.
        assert(single && begin + single->index < end);
        const ScriptValue& value = begin[single->index].value;
        return MayCopy(value) ? value : ScriptValue();
    }
    case ScriptPlan::Form::Variable: {
        assert(single && begin + single->index < end && single->type == ScriptPlan::Operand::Variable);
        ScriptValue* v = ResolvePlanned(*single, begin[single->index], false);
        if (!v)
            return ScriptValue();
        if (ref) {
            *ref = v;
            return ScriptValue();
        }
        return MayCopy(*v) ? *v : ScriptValue();
    }
    case ScriptPlan::Form::Call:
        assert(single && begin + single->index < end && single->type == ScriptPlan::Operand::Call);
        return Call(begin[single->index], &single->builtin, &single->function);
    case ScriptPlan::Form::General: break;
    }
    return Reduce(*plan, begin, ref);
}

// What one level of nesting reduces in, made the first time it is reached.
ScriptInterpreter::Scratch& ScriptInterpreter::NewScratch()
{
    size_t level = static_cast<size_t>(runNesting);
    if (scratches.size() <= level)
        scratches.resize(level + 1);
    if (!scratches[level])
        scratches[level] = std::make_unique<Scratch>();
    return *scratches[level];
}

// The plan that the list keeps, made now if it has run often enough
// without one; null when the list is to be worked out afresh.
ScriptPlan* ScriptInterpreter::KeptPlan(const ScriptToken* begin, const ScriptToken* end, Scratch& scratch)
{
    if (begin == end)
        return nullptr;
    const ScriptToken& first = *begin;
    size_t length = end - begin;
    ScriptPlan* plan = OwnPlan(first, ScriptPlan::Kind::Reduction, length);
    if (plan && plan->length != length)
        MakePlan(*plan, begin, end, scratch);
    return plan;
}

// The token's plan for this interpreter, in which the reduction or binding of
// that length is (or, when it is time to keep one, is to be) made; null when
// the list is to be worked out afresh. Where another list that starts here
// keeps its plan, it keeps the place.
ScriptPlan* ScriptInterpreter::OwnPlan(const ScriptToken& first, ScriptPlan::Kind kind, size_t length)
{
    ScriptPlan* plan = first.plan;
    bool mine = plan && plan->owner == serial;
    if (mine && plan->kind == kind && plan->length == length)
        return plan;
    if (mine || planAfter == 0 || (first.uses < planAfter && ++first.uses < planAfter))
        return nullptr;
    first.DropPlan();
    first.plan = plan = new ScriptPlan();
    plan->Reset(serial, kind, 0);
    return plan;
}

// A list of more than one token (or of one without a rule of its own),
// reduced as its plan says.
ScriptValue ScriptInterpreter::Reduce(ScriptPlan& plan, const ScriptToken* begin, const ScriptValue** ref)
{
    // Every slot is there from the start: nothing moves a value that an
    // operand points to. Each is written before it is read; what they hold
    // is released when the list is done.
    std::vector<ScriptValue>& slots = ScratchHere().values;
    if (slots.size() < static_cast<size_t>(plan.slots))
        slots.resize(plan.slots);
    auto release = [&]() {
        for (int32_t i = 0; i < plan.slots; ++i)
            if (!slots[i].text.empty() || !slots[i].elements.empty())
                slots[i] = ScriptValue();
    };
    assert(plan.result < plan.slots);
    for (const ScriptPlan::Group& group : plan.groups)
        slots[group.slot] = EvaluateRange(begin + group.begin, begin + group.end, nullptr);
    ScriptValue result;
    if (plan.missingParen) {
        Report("missing ) in expression");
    } else if (plan.append) {
        AppendInPlace(plan, begin, slots, ref, result);
    } else {
        for (int32_t touched : plan.touched)
            ResolvePlanned(plan.operands[touched], begin[plan.operands[touched].index], true);
        for (const ScriptPlan::Step& step : plan.steps) {
            const ScriptValue* resultRef = nullptr;
            ScriptValue value = ApplyStep(plan, step, begin, slots, step.last && ref ? &resultRef : nullptr);
            if (resultRef) {
                *ref = resultRef;
                release();
                return ScriptValue();
            }
            assert(step.result >= 0 && step.result < plan.slots);
            slots[step.result] = std::move(value);
        }
        if (plan.result >= 0)
            result = std::move(slots[plan.result]);
        else if (!stopped) // an ended run leaves its lists half reduced
            Report("expression does not reduce to a value");
    }
    release();
    return result;
}

// «s = s + x», the way a script builds a string, reduced as the operator
// passes would (the "+" and then the "="), but appending to s in place
// instead of copying it twice.
void ScriptInterpreter::AppendInPlace(ScriptPlan& plan, const ScriptToken* begin, std::vector<ScriptValue>& slots,
                                      const ScriptValue** ref, ScriptValue& result)
{
    // Planned with v, a lone name, as operand 0 and x as operand 1; a lone
    // name always has its table entry.
    assert(plan.operands.size() == 2 && plan.operands[0].type == ScriptPlan::Operand::Variable &&
           plan.operands[0].plain);
    ScriptValue* s = ResolvePlanned(plan.operands[0], begin[plan.operands[0].index], true);
    assert(s);
    Operand x;
    EvaluatePlanned(x, plan.operands[1], begin, slots, false);
    bool kept;
    ScriptValue sum;
    if (s->text.empty() && s->elements.empty() && CombineIntegers(*s, ScriptToken::Add, *x.view, sum)) {
        s->number.i = sum.number.i;
        kept = WithinMemory();
    } else if (s->kind == ScriptValue::String && x.view != s) {
        // Costs what it appends, not what s held before.
        ChargeElements(x.view->HeldElements(maxHeldElements));
        s->Append(*x.view);
        kept = WithinMemory();
    } else {
        sum = *s + *x.view;
        kept = MayKeep(sum);
        *s = std::move(sum);
    }
    if (kept) {
        if (ref)
            *ref = s;
        else if (MayCopy(*s))
            result = *s;
    }
}

// The variable that a planned variable operand designates; one that
// designates none is reported.
ScriptValue* ScriptInterpreter::ResolveReference(ScriptPlan::Operand& op, const ScriptToken& token, bool quiet)
{
    if (op.plain) {
        op.variable = &Entry(variables, token.name);
        return op.variable;
    }
    Resolution how;
    ScriptValue* v = Resolve(*op.reference, &op.variable, how, quiet);
    if (how == Resolution::Unresolved && !quiet)
        Report("cannot resolve reference ", token.name);
    return v;
}

// Evaluates an operand as a one-token list would be: a variable is read in
// place (the operator may change it), a literal is read in place or, for an
// operator that changes its operands, copied, a call is made, a computed
// value is used where it lies, and any other token is evaluated.
void ScriptInterpreter::EvaluateOperand(Operand& operand, ScriptPlan::Operand& op, const ScriptToken* begin,
                                        std::vector<ScriptValue>& slots, bool mutating)
{
    const ScriptToken& token = begin[op.index];
    switch (op.type) {
    case ScriptPlan::Operand::None: return;
    case ScriptPlan::Operand::Slot: operand.view = operand.target = &slots[op.index]; return;
    case ScriptPlan::Operand::Variable:
        if (ScriptValue* v = ResolvePlanned(op, token, false)) {
            operand.view = operand.target = v;
            operand.variable = true;
        }
        return;
    case ScriptPlan::Operand::Literal:
        if (mutating) {
            if (MayCopy(token.value))
                operand.temp = token.value;
        } else {
            operand.view = &token.value;
            operand.target = nullptr;
        }
        return;
    case ScriptPlan::Operand::Call: operand.temp = Call(token, &op.builtin, &op.function); return;
    case ScriptPlan::Operand::Other: operand.temp = EvaluateRange(&token, &token + 1, nullptr); return;
    }
}

ScriptValue ScriptInterpreter::ApplyStep(ScriptPlan& plan, const ScriptPlan::Step& step, const ScriptToken* begin,
                                         std::vector<ScriptValue>& slots, const ScriptValue** ref)
{
    if (!CountStep())
        return ScriptValue();
    int32_t code = step.code;
    bool mutating = Mutates(code);
    Operand a, b;
    if (step.left >= 0)
        EvaluatePlanned(a, plan.operands[step.left], begin, slots, mutating);
    if (step.right >= 0)
        EvaluatePlanned(b, plan.operands[step.right], begin, slots, mutating);
    int targetNesting = 0;
    if (a.variable) {
        assert(step.left >= 0);
        ScriptPlan::Operand& left = plan.operands[step.left];
        targetNesting = left.subscriptsTaken;
        // The right operand's evaluation may have grown the array that holds
        // the left one (or a call may have changed it): find the element
        // again. Only growing it again can fail now, and that has been
        // refused.
        if (step.reresolve) {
            ScriptValue* v = ResolvePlanned(left, begin[left.index], false);
            if (!v)
                return ScriptValue();
            a.view = a.target = v;
        }
    }

    if (!mutating) {
        ScriptValue value;
        if (!CombineIntegers(*a.view, code, *b.view, value)) {
            if (code == ScriptToken::Equal) {
                // Costs what it compared.
                size_t work = 0;
                value = ScriptValue(Truth(a.view->Equals(*b.view, work)));
                ChargeElements(work);
            } else {
                value = Combine(*a.view, code, *b.view);
            }
        }
        return MayKeep(value) ? value : ScriptValue();
    }

    ScriptValue* changed;
    ScriptValue released;
    if (code == ScriptToken::Assign) {
        if (!Assign(a.target, targetNesting, b.target && !b.variable ? b.target : nullptr, *b.view))
            return ScriptValue();
        changed = a.target;
    } else {
        // Operands of an operator that changes them are never read in place.
        assert(a.target && b.target);
        changed = Increment(a.target, code, b.target, released);
    }
    // An increment may have made a longer string.
    if (!changed || (code != ScriptToken::Assign && !MayKeep(*changed)))
        return ScriptValue();
    // Once its array went, the left operand is a variable no more.
    if (changed == a.target ? a.variable && released.elements.empty() : b.variable) {
        if (ref) {
            *ref = changed;
            return ScriptValue();
        }
        return MayCopy(*changed) ? *changed : ScriptValue();
    }
    return std::move(*changed);
}

bool ScriptInterpreter::Assign(ScriptValue* a, int targetNesting, ScriptValue* ownB, const ScriptValue& b)
{
    // Before the nesting test, which walks b: a value assigned to itself
    // costs nothing, and its nesting has already passed.
    if (a == &b)
        return true;
    if (b.kind == ScriptValue::Array && targetNesting + b.Nesting() > ScriptValue::maxNesting) {
        // The test walked b, as a copy would have.
        if (ChargeElements(b.HeldElements(maxHeldElements)))
            Report("arrays nested too deeply");
        return false;
    }
    if (ownB) {
        *a = std::move(*ownB);
    } else {
        if (!MayCopy(b, a))
            return false;
        // Copied first: b may live inside a («x[0] = x») or a inside b.
        ScriptValue copy(b);
        *a = std::move(copy);
    }
    return true;
}

// "++" and "--": the prefix form (no left operand) changes the right one,
// the postfix form the left one. Returns what was changed last, if anything.
// Changing the right one may release the array that holds the left one
// («a[1] ++ a»): what it held moves to released, where the left one is
// changed, and which must outlive every use of the result.
ScriptValue* ScriptInterpreter::Increment(ScriptValue* a, int32_t code, ScriptValue* b, ScriptValue& released)
{
    const ScriptValue one(1);
    ScriptValue* changed = nullptr;
    if (a->kind == ScriptValue::Null) {
        ScriptValue next = code == ScriptToken::Increment ? *b + one : *b - one;
        if (!b->elements.empty())
            released = std::move(*b);
        *b = std::move(next);
        changed = b;
    }
    if (b->kind == ScriptValue::Null) {
        *a = code == ScriptToken::Increment ? *a + one : *a - one;
        changed = a;
    }
    return changed;
}

ScriptValue ScriptInterpreter::ApplyOperator(ScriptValue* a, int32_t code, ScriptValue* b)
{
    ScriptValue noA, noB;
    if (!a)
        a = &noA;
    if (!b)
        b = &noB;
    if (!Mutates(code))
        return Combine(*a, code, *b);
    ScriptValue* changed = a;
    ScriptValue released;
    if (code == ScriptToken::Assign) {
        if (!Assign(a, 0, nullptr, *b))
            return ScriptValue();
    } else {
        changed = Increment(a, code, b, released);
    }
    if (!changed || (code != ScriptToken::Assign && !MayKeep(*changed)) || !MayCopy(*changed))
        return ScriptValue();
    return *changed;
}

// The variable of parameter k of the function, or its saved entry; where a
// function called often keeps them, they are looked up once.
ScriptValue* ScriptInterpreter::LookUpParameter(const ScriptFunction& function, ScriptValue** kept, size_t k,
                                                bool saved)
{
    assert(2 * k < function.params.size());
    const ScriptToken& param = function.params[2 * k];
    ScriptValue* v = saved ? &Entry(variables, "::" + param.name) : &Entry(variables, param.name);
    if (kept)
        *kept = v;
    return v;
}

// The plan that keeps where the parameters live, for a function called often
// enough.
ScriptPlan* ScriptInterpreter::BindingPlan(const std::vector<ScriptToken>& params)
{
    if (params.empty())
        return nullptr;
    ScriptPlan* plan = OwnPlan(params[0], ScriptPlan::Kind::Binding, params.size());
    if (plan && plan->length != params.size()) {
        plan->length = params.size();
        plan->parameters.resize((params.size() + 1) / 2);
    }
    return plan;
}

// A call's frame stays on the stack while the function's body runs, so what
// the call does before and after, and its messages, are done in frames of
// their own: a deep recursion takes less of the stack.
ScriptValue ScriptInterpreter::Call(const ScriptToken& call, ScriptBuiltin** builtinEntry,
                                    ScriptFunction** functionEntry)
{
    // The walk over the argument parts costs by their number.
    if (!CountStep() || !ChargeTokens(call.children.size()))
        return ScriptValue();
    // The argument values of the calls running are stacked; each call takes
    // its own off when it ends.
    struct Arguments {
        std::vector<ScriptValue>& stack;
        const size_t mark;
        ~Arguments() { stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(mark), stack.end()); }
    } args{arguments, arguments.size()};
    if (!PushArguments(call))
        return ScriptValue();
    if (ScriptBuiltin builtin = Entry(builtins, call.name, builtinEntry))
        return CallBuiltin(builtin, call, args.mark);
    const ScriptFunction& function = Entry(functions, call.name, functionEntry);
    if (function.body.empty() || callDepth >= maxCallDepth)
        return CannotCall(call, function);
    Binding binding = Bind(function, args.mark);
    ++callDepth;
    ScriptValue value = ExecuteRange(function.body.data(), function.body.data() + function.body.size());
    --callDepth;
    Unbind(function, binding);
    return value;
}

// Evaluates the call's arguments onto the stack of arguments; false when
// that ended the run. An empty part gives no argument.
bool ScriptInterpreter::PushArguments(const ScriptToken& call)
{
    const ScriptToken* children = call.children.data();
    size_t start = 0;
    for (size_t i = 0; i < call.children.size(); ++i) {
        if (children[i].kind != ScriptToken::Separator)
            continue;
        if (i > start) {
            ScriptValue value = EvaluateRange(children + start, children + i, nullptr);
            arguments.push_back(std::move(value));
        }
        start = i + 1;
    }
    return !stopped;
}

ScriptValue ScriptInterpreter::CallBuiltin(ScriptBuiltin builtin, const ScriptToken& call, size_t mark)
{
    int32_t count = static_cast<int32_t>(arguments.size() - mark);
    if (builtin == PrintBuiltin)
        return Print(count, arguments.data() + mark);
    return builtin(call.name.str(), count, arguments.data() + mark);
}

ScriptValue ScriptInterpreter::CannotCall(const ScriptToken& call, const ScriptFunction& function)
{
    if (function.body.empty())
        Report("cannot find reference to ", call.name);
    else
        Stop("call depth limit reached in ", call.name);
    return ScriptValue();
}

// Parameter k is the token at position 2k; binding stops at the first that
// is not a variable, and restoring stops at the same place, with the same
// message. A save that would pass the memory limit ends the run and the
// binding.
ScriptInterpreter::Binding ScriptInterpreter::Bind(const ScriptFunction& function, size_t mark)
{
    Binding binding{BindingPlan(function.params), 0, false};
    size_t count = arguments.size() - mark;
    for (size_t& k = binding.bound; k < count && 2 * k < function.params.size(); ++k) {
        if (function.params[2 * k].kind != ScriptToken::Variable) {
            binding.notVariable = true;
            break;
        }
        ScriptValue* variable = Parameter(function, binding.plan, k, false);
        ScriptValue* saved = Parameter(function, binding.plan, k, true);
        if (!MayCopy(*variable, saved))
            break;
        *saved = *variable;
        *variable = std::move(arguments[mark + k]);
    }
    ReportBinding(binding);
    return binding;
}

void ScriptInterpreter::Unbind(const ScriptFunction& function, const Binding& binding)
{
    for (size_t k = 0; k < binding.bound; ++k) {
        ScriptValue* variable = Parameter(function, binding.plan, k, false);
        ScriptValue* saved = Parameter(function, binding.plan, k, true);
        if (MayCopy(*saved, variable))
            *variable = *saved;
    }
    ReportBinding(binding);
}

void ScriptInterpreter::ReportBinding(const Binding& binding)
{
    if (binding.notVariable)
        Report("token " + std::to_string(2 * binding.bound) + " is not a variable name");
}

// A message of the run, which costs steps by its length; not written when
// that ends the run.
void ScriptInterpreter::Report(std::string_view first, std::string_view second)
{
    if (ChargeText(first.size() + second.size()))
        ScriptDiagnostic(first, second);
}

namespace {

// What print writes before its flushed line end: each value's text form and
// a blank. False when the meter stopped it.
bool PrintLine(std::string& line, int32_t count, const ScriptValue* values, ScriptValue::TextMeter* meter)
{
    for (int32_t i = 0; i < count; ++i) {
        if (!values[i].AppendText(line, meter))
            return false;
        line += ' ';
    }
    return true;
}

} // namespace

// The interpreter's own print: its text costs steps as it is written, and a
// line that the limit cuts short is not written at all.
ScriptValue ScriptInterpreter::Print(int32_t count, const ScriptValue* values)
{
    struct Meter : ScriptValue::TextMeter {
        ScriptInterpreter& interpreter;
        size_t charged = 0;
        explicit Meter(ScriptInterpreter& owner) : interpreter(owner) {}
        bool Grown(size_t size) override
        {
            size_t due = (size - charged) / textBytesPerStep;
            charged += due * textBytesPerStep;
            return due == 0 || interpreter.CountStep(due);
        }
    } meter(*this);
    std::string line;
    if (!PrintLine(line, count, values, &meter) || !meter.Grown(line.size()))
        return ScriptValue();
    ScriptDiagnostic(line);
    return ScriptValue(count);
}

ScriptValue PrintBuiltin([[maybe_unused]] std::string name, int32_t count, ScriptValue* values)
{
    std::string line;
    PrintLine(line, count, values, nullptr);
    ScriptDiagnostic(line);
    return ScriptValue(count);
}

} // namespace scriptreference
