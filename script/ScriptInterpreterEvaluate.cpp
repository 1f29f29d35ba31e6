// The interpreter's expression evaluator: references, operators, calls and
// the built-in print.
//
// A list is reduced in a scratch list of items, so that the tokens
// themselves are never copied and replacing an operator and its operands by
// their value costs nothing.
#include "script/ScriptInterpreter.h"

#include "script/ScriptDiagnostic.h"
#include "script/ScriptMemory.h"
#include "script/ScriptReference.h"

#include <algorithm>
#include <sstream>

// One operand of an operator: a variable it may change, or a value of its
// own (a computed item, a copy, or nothing), or a literal it only reads.
struct ScriptInterpreter::Operand {
    ScriptValue temp;
    const ScriptValue* view = &temp; // what the operator reads
    ScriptValue* target = &temp;     // what it may change; null for a literal read in place
    bool variable = false;           // target is a script variable
    const ScriptToken* reference = nullptr;
};

namespace {

int32_t Truth(bool b) { return b ? 1 : 0; }

// The entry of that name, made when absent.
template <typename Map>
typename Map::mapped_type& Entry(Map& map, std::string_view name)
{
    auto found = map.find(name);
    if (found == map.end())
        found = map.emplace(std::string(name), typename Map::mapped_type()).first;
    return found->second;
}

// Operators that change neither operand.
ScriptValue Combine(const ScriptValue& a, int32_t code, const ScriptValue& b)
{
    switch (code) {
    case 4:
        return a ^ b;
    case 5:
        return a * b;
    case 6:
        return a / b;
    case 7:
        return a % b;
    case 8:
        return a + b;
    case 9:
        return a - b;
    case 10:
        return ScriptValue(Truth(!b.IsTrue()));
    case 11:
        return ScriptValue(Truth(a.IsTrue() && b.IsTrue()));
    case 12:
        return ScriptValue(Truth(a.IsTrue() || b.IsTrue()));
    case 13:
        return ScriptValue(Truth(!(a.IsTrue() && !b.IsTrue())));
    case 14:
        return a < b;
    case 15:
        return ScriptValue(Truth(!(!a.IsTrue() && b.IsTrue())));
    case 16:
        return ScriptValue(Truth(a > b));
    case 17:
        return ScriptValue(Truth(a == b));
    case 18:
        return ScriptValue(Truth(a.IsTrue() != b.IsTrue()));
    default:
        return ScriptValue();
    }
}

// The elements that comparing a and b for equality may look at.
size_t CompareCost(const ScriptValue& a, const ScriptValue& b)
{
    if (a.kind != b.kind)
        return 0;
    size_t nb = b.HeldElements(ScriptInterpreter::kMaxHeldElements);
    return std::min(nb, a.HeldElements(nb));
}

bool Mutates(int32_t code)
{
    return code == ScriptToken::Increment || code == ScriptToken::Decrement || code == ScriptToken::Assign;
}

} // namespace

ScriptInterpreter::~ScriptInterpreter() = default;

// Ends the run: everything running returns at once.
void ScriptInterpreter::Stop(const std::string& why)
{
    stopped = true;
    ScriptDiagnostic(why);
}

bool ScriptInterpreter::CountStep(uint64_t n)
{
    if (stopped)
        return false;
    steps += n;
    if (stepLimit != 0 && steps > stepLimit)
        Stop("step limit reached");
    return !stopped;
}

// Copying, comparing, concatenating or growing values costs a step for every
// kElementsPerStep elements they hold (ScriptMemory), so that a step limit
// bounds the time a run spends on them as on anything else. False when the
// charge ends the run.
bool ScriptInterpreter::ChargeElements(size_t elements)
{
    return elements < kElementsPerStep || CountStep(elements / kElementsPerStep);
}

// Whether the values may come to hold more elements in place of less that
// go. When they may not, the run ends: nothing a script does makes the
// process run out of memory.
bool ScriptInterpreter::MayHoldMore(size_t more, size_t less)
{
    return ScriptMemory::Held() + more <= kMaxHeldElements + less;
}

// Whether a copy of the value may be made, in place of the value replaced
// (which then goes). The copy is charged even when the run has ended, so
// that unwinding still puts parameters back.
bool ScriptInterpreter::MayCopy(const ScriptValue& value, const ScriptValue* replaced)
{
    size_t more = value.HeldElements(kMaxHeldElements);
    if (more == 0)
        return true;
    ChargeElements(more);
    size_t less = replaced ? replaced->HeldElements(kMaxHeldElements) : 0;
    return MayHoldMore(more, less) || OutOfMemory();
}

// A value just made (a concatenation), which cost steps by its size: whether
// the values still fit.
bool ScriptInterpreter::MayKeep(const ScriptValue& made)
{
    ChargeElements(made.HeldElements(kMaxHeldElements));
    return WithinMemory();
}

bool ScriptInterpreter::WithinMemory() { return MayHoldMore(0, 0) || OutOfMemory(); }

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

// A variable token the evaluator reads or changes; one that designates no
// variable is reported.
ScriptValue* ScriptInterpreter::Resolve(const ScriptToken& token, bool quiet)
{
    if (ScriptReference::IsPlain(token.name))
        return &Entry(variables, token.name);
    Resolution how;
    ScriptValue* v = Resolve(ScriptReference(token.name.str()), nullptr, how, quiet);
    if (how == Resolution::Unresolved && !quiet)
        ScriptDiagnostic("cannot resolve reference " + token.name);
    return v;
}

// first, when given, remembers the table entry of the reference's first
// name.
ScriptValue* ScriptInterpreter::Resolve(const ScriptReference& reference, ScriptValue** first, Resolution& how,
                                        bool quiet)
{
    if (const ScriptReference::Step* refusal = reference.refusal()) {
        how = Resolution::Refused;
        if (!quiet)
            ScriptDiagnostic(refusal->text);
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
                current = &Entry(variables, step.text);
            }
            break;
        case ScriptReference::Step::Index:
            if (step.index >= current->elements.size()) {
                size_t more = step.index + 1 - current->elements.size();
                if (!ChargeElements(more)) {
                    how = Resolution::Refused;
                    return nullptr;
                }
                if (!MayHoldMore(more, 0)) {
                    how = Resolution::Refused;
                    if (!stopped)
                        Stop("too many array elements in " + reference.text);
                    return nullptr;
                }
            }
            current = &current->Element(step.index);
            break;
        case ScriptReference::Step::Stop:
            return current;
        case ScriptReference::Step::Unresolved:
            how = Resolution::Unresolved;
            return nullptr;
        case ScriptReference::Step::BadSubscript:
            return nullptr;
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
    return Reduce(begin, end, ref);
}

ScriptValue ScriptInterpreter::Reduce(const ScriptToken* begin, const ScriptToken* end, const ScriptValue** ref)
{
    while (end > begin && end[-1].kind == ScriptToken::Separator)
        --end;
    while (begin < end && (begin->kind == ScriptToken::BlockOpen || begin->kind == ScriptToken::BlockClose)) {
        MoveDepth(begin->kind == ScriptToken::BlockOpen ? 1 : -1);
        ++begin;
    }
    if (begin == end)
        return ScriptValue();
    if (end - begin == 1) {
        switch (begin->kind) {
        case ScriptToken::ValueLiteral:
        case ScriptToken::StringLiteral:
            return MayCopy(begin->value) ? begin->value : ScriptValue();
        case ScriptToken::Variable: {
            ScriptValue* v = Resolve(*begin, false);
            if (!v)
                return ScriptValue();
            if (ref) {
                *ref = v;
                return ScriptValue();
            }
            return MayCopy(*v) ? *v : ScriptValue();
        }
        case ScriptToken::Call:
            return Call(*begin);
        case ScriptToken::FunctionHeader:
            return ScriptValue();
        default:
            break;
        }
    }

    if (scratches.size() <= static_cast<size_t>(nesting))
        scratches.resize(nesting + 1);
    if (!scratches[nesting])
        scratches[nesting] = std::make_unique<Scratch>();
    Scratch& scratch = *scratches[nesting];
    std::vector<Item>& items = scratch.items;
    std::vector<ScriptValue>& values = scratch.values;
    items.clear();
    values.clear();
    // Every computed value replaces at least one item: no reallocation
    // moves a value that an operand points to.
    values.reserve(end - begin);

    // Parenthesised groups, from the front; each is a list of its own.
    uint32_t present = 0;
    for (const ScriptToken* t = begin; t < end; ++t) {
        if (t->kind == ScriptToken::OpenParen) {
            const ScriptToken* close = t + 1;
            for (int open = 1; close < end; ++close) {
                if (close->kind == ScriptToken::OpenParen)
                    ++open;
                else if (close->kind == ScriptToken::CloseParen && --open == 0)
                    break;
            }
            if (close == end) {
                ScriptDiagnostic("missing ) in expression");
                values.clear();
                return ScriptValue();
            }
            values.push_back(EvaluateRange(t + 1, close, nullptr));
            items.push_back(Item{nullptr, static_cast<int>(values.size()) - 1, 0, 0});
            t = close;
            continue;
        }
        if (ScriptToken::IsOperator(t->kind))
            present |= 1u << t->kind;
        items.push_back(Item{t, -1, 0, 0});
    }
    int count = static_cast<int>(items.size());
    for (int i = 0; i < count; ++i) {
        items[i].prev = i - 1;
        items[i].next = i + 1 < count ? i + 1 : -1;
    }

    ScriptValue result;
    if (ReduceAppend(scratch, present, ref, result))
        return result;

    // Operators, one binding level at a time, each level from the right.
    int tail = count - 1;
    for (int code = ScriptToken::Increment; code < ScriptToken::kOperatorCount; ++code) {
        if (!(present & (1u << code)))
            continue;
        for (int at = tail; at >= 0;) {
            const Item& item = items[at];
            if (!item.token || item.token->kind != code) {
                at = item.prev;
                continue;
            }
            int left = item.prev, right = item.next;
            int consumed = 1 + (left >= 0) + (right >= 0);
            bool last = count - consumed + 1 == 1;
            const ScriptValue* resultRef = nullptr;
            ScriptValue value = ApplyAt(scratch, at, last && ref ? &resultRef : nullptr);
            if (resultRef) {
                *ref = resultRef;
                values.clear();
                return ScriptValue();
            }
            int keep = left >= 0 ? left : at;
            Item& kept = items[keep];
            if (kept.token) {
                kept.token = nullptr;
                kept.value = static_cast<int>(values.size());
                values.push_back(std::move(value));
            } else {
                values[kept.value] = std::move(value);
            }
            int after = right >= 0 ? items[right].next : items[at].next;
            kept.next = after;
            if (after >= 0)
                items[after].prev = keep;
            else
                tail = keep;
            count -= consumed - 1;
            at = kept.prev;
        }
    }
    if (count == 1 && !items[tail].token)
        result = std::move(values[items[tail].value]);
    else if (!stopped) // an ended run leaves its lists half reduced
        ScriptDiagnostic("expression does not reduce to a value");
    values.clear();
    return result;
}

// «s = s + x», the way a script builds a string, reduced as the operator
// passes would (the "+" and then the "="), but appending to s in place
// instead of copying it twice.
bool ScriptInterpreter::ReduceAppend(Scratch& scratch, uint32_t present, const ScriptValue** ref, ScriptValue& result)
{
    const std::vector<Item>& items = scratch.items;
    if (items.size() != 5 || present != ((1u << 8) | (1u << ScriptToken::Assign)))
        return false;
    const ScriptToken* target = items[0].token;
    const ScriptToken* source = items[2].token;
    if (!target || !source || target->kind != ScriptToken::Variable || source->kind != ScriptToken::Variable ||
        !items[1].token || items[1].token->kind != ScriptToken::Assign || !items[3].token ||
        items[3].token->kind != 8 || (items[4].token && ScriptToken::IsOperator(items[4].token->kind)) ||
        !ScriptReference::IsPlain(target->name) || !ScriptReference::IsPlain(source->name))
        return false;
    // Resolving a plain name changes nothing but the table, so the target
    // may be looked up before its turn to tell whether it is the source.
    ScriptValue* assigned = Resolve(*target, true);
    ScriptValue* s = Resolve(*source, true);
    if (assigned != s)
        return false;
    Operand x;
    EvaluateOperand(x, scratch, items[4], false);
    bool kept;
    if (s->kind == ScriptValue::String && x.view != s) {
        // Costs what it appends, not what s held before.
        ChargeElements(x.view->HeldElements(kMaxHeldElements));
        s->Append(*x.view);
        kept = WithinMemory();
    } else {
        ScriptValue sum = *s + *x.view;
        kept = MayKeep(sum);
        *s = std::move(sum);
    }
    if (kept) {
        if (ref)
            *ref = assigned;
        else if (MayCopy(*assigned))
            result = *assigned;
    }
    scratch.values.clear();
    return true;
}

void ScriptInterpreter::EvaluateOperand(Operand& operand, Scratch& scratch, const Item& item, bool mutating)
{
    if (!item.token) {
        operand.view = operand.target = &scratch.values[item.value];
        return;
    }
    const ScriptToken& token = *item.token;
    switch (token.kind) {
    case ScriptToken::Variable: {
        if (ScriptValue* v = Resolve(token, false)) {
            operand.view = operand.target = v;
            operand.variable = true;
            operand.reference = &token;
        }
        return;
    }
    case ScriptToken::ValueLiteral:
    case ScriptToken::StringLiteral:
        if (mutating) {
            if (MayCopy(token.value))
                operand.temp = token.value;
        } else {
            operand.view = &token.value;
            operand.target = nullptr;
        }
        return;
    case ScriptToken::Call:
        operand.temp = Call(token);
        return;
    default:
        operand.temp = EvaluateRange(&token, &token + 1, nullptr);
        return;
    }
}

ScriptValue ScriptInterpreter::ApplyAt(Scratch& scratch, int at, const ScriptValue** ref)
{
    if (!CountStep())
        return ScriptValue();
    const std::vector<Item>& items = scratch.items;
    int32_t code = items[at].token->kind;
    int left = items[at].prev, right = items[at].next;
    bool mutating = Mutates(code);
    Operand a, b;
    if (left >= 0)
        EvaluateOperand(a, scratch, items[left], mutating);
    if (right >= 0)
        EvaluateOperand(b, scratch, items[right], mutating);
    // The right operand's evaluation may have grown the array that holds the
    // left one (or a call may have changed it): find the element again. Only
    // growing it again can fail now, and that has been refused.
    if (a.reference && !ScriptReference::IsPlain(a.reference->name) && right >= 0 && items[right].token &&
        items[right].token->kind != ScriptToken::ValueLiteral && items[right].token->kind != ScriptToken::StringLiteral) {
        ScriptValue* v = Resolve(*a.reference, false);
        if (!v)
            return ScriptValue();
        a.view = a.target = v;
    }

    if (!mutating) {
        if (code == 17)
            ChargeElements(CompareCost(*a.view, *b.view));
        ScriptValue value = Combine(*a.view, code, *b.view);
        return MayKeep(value) ? value : ScriptValue();
    }

    ScriptValue* changed;
    if (code == ScriptToken::Assign) {
        int nesting = a.reference && !ScriptReference::IsPlain(a.reference->name)
                          ? ScriptReference(a.reference->name.str()).subscriptsTaken
                          : 0;
        if (!Assign(a.target, nesting, b.target && !b.variable ? b.target : nullptr, *b.view))
            return ScriptValue();
        changed = a.target;
    } else {
        changed = Increment(a.target, code, b.target);
    }
    // An increment may have made a longer string.
    if (!changed || (code != ScriptToken::Assign && !MayKeep(*changed)))
        return ScriptValue();
    if (changed == a.target ? a.variable : b.variable) {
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
    if (b.kind == ScriptValue::Array && targetNesting + b.Nesting() > ScriptValue::kMaxNesting) {
        ScriptDiagnostic("arrays nested too deeply");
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
ScriptValue* ScriptInterpreter::Increment(ScriptValue* a, int32_t code, ScriptValue* b)
{
    const ScriptValue one(1);
    ScriptValue* changed = nullptr;
    if (a->kind == ScriptValue::Null) {
        *b = code == ScriptToken::Increment ? *b + one : *b - one;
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
    if (code == ScriptToken::Assign) {
        if (!Assign(a, 0, nullptr, *b))
            return ScriptValue();
    } else {
        changed = Increment(a, code, b);
    }
    if (!changed || (code != ScriptToken::Assign && !MayKeep(*changed)) || !MayCopy(*changed))
        return ScriptValue();
    return *changed;
}

ScriptValue* ScriptInterpreter::Variable(const ScriptToken& param, bool saved)
{
    return saved ? &Entry(variables, "::" + param.name) : &Entry(variables, param.name);
}

ScriptValue ScriptInterpreter::Call(const ScriptToken& call)
{
    if (!CountStep())
        return ScriptValue();
    std::vector<ScriptValue> args;
    const ScriptToken* children = call.children.data();
    size_t start = 0;
    for (size_t i = 0; i < call.children.size(); ++i) {
        if (children[i].kind != ScriptToken::Separator)
            continue;
        if (i > start)
            args.push_back(EvaluateRange(children + start, children + i, nullptr));
        start = i + 1;
    }
    if (stopped)
        return ScriptValue();

    if (ScriptBuiltin builtin = Entry(builtins, call.name))
        return builtin(call.name.str(), static_cast<int32_t>(args.size()), args.data());
    const ScriptFunction& function = Entry(functions, call.name);
    if (function.body.empty()) {
        ScriptDiagnostic("cannot find reference to " + call.name);
        return ScriptValue();
    }
    if (callDepth >= kMaxCallDepth) {
        Stop("call depth limit reached in " + call.name);
        return ScriptValue();
    }

    // Parameter k is the token at position 2k; binding stops at the first
    // that is not a variable, and restoring stops at the same place, with the
    // same message. A save that would pass the memory limit ends the run and
    // the binding.
    size_t bound = 0;
    bool notVariable = false;
    for (; bound < args.size() && 2 * bound < function.params.size(); ++bound) {
        const ScriptToken& param = function.params[2 * bound];
        if (param.kind != ScriptToken::Variable) {
            notVariable = true;
            break;
        }
        ScriptValue* variable = Variable(param, false);
        ScriptValue* saved = Variable(param, true);
        if (!MayCopy(*variable, saved))
            break;
        *saved = *variable;
        *variable = std::move(args[bound]);
    }
    auto report = [&]() {
        if (notVariable)
            ScriptDiagnostic("token " + std::to_string(2 * bound) + " is not a variable name");
    };
    report();
    ++callDepth;
    ScriptValue value = ExecuteRange(function.body.data(), function.body.data() + function.body.size());
    --callDepth;
    for (size_t k = 0; k < bound; ++k) {
        const ScriptToken& param = function.params[2 * k];
        ScriptValue* variable = Variable(param, false);
        ScriptValue* saved = Variable(param, true);
        if (MayCopy(*saved, variable))
            *variable = *saved;
    }
    report();
    return value;
}

ScriptValue PrintBuiltin(std::string, int32_t count, ScriptValue* values)
{
    std::ostringstream line;
    for (int32_t i = 0; i < count; ++i)
        line << values[i] << " ";
    ScriptDiagnostic(line.str());
    return ScriptValue(count);
}
