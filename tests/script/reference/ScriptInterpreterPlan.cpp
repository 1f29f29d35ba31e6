// The interpreter as it was before its speed work, kept unchanged in its own
// namespace: the reference that ScriptDifferentialTest.cpp runs against.
// How the interpreter works out the reduction of a list: from the kinds of
// its tokens alone, which groups are evaluated, which operators are applied
// to which neighbours and where each value goes (the evaluator runs it).
#include "tests/script/reference/ScriptInterpreterInternals.h"

#include "tests/script/reference/ScriptReference.h"

#include <memory>

namespace scriptreference {

namespace {

bool IsLiteral(int32_t kind)
{
    return kind == ScriptToken::ValueLiteral || kind == ScriptToken::StringLiteral;
}

} // namespace

// Works out the plan of one list, stage by stage: its form, its groups, and
// the steps of its operators.
class ScriptInterpreter::PlanMaker {
public:
    PlanMaker(ScriptPlan& target, const ScriptToken* first, std::vector<Item>& scratchItems)
        : plan(target), base(first), items(scratchItems)
    {
    }

    // Drops the separators at the end and moves the depth by the braces at
    // the front; gives nothing, or one token with a rule of its own, its
    // form. True when what is left is a list to reduce.
    bool ChooseForm(const ScriptToken*& begin, const ScriptToken*& end);
    // Parenthesised groups, from the front, each a list of its own whose
    // value takes a slot; the rest are tokens. False when a "(" has no ")".
    bool PlaceGroups(const ScriptToken* begin, const ScriptToken* end);
    // «v = v + x» with v a lone name: appended in place. True when the list
    // is planned so.
    bool PlanAppend();
    // Operators, one binding level at a time, each level from the right.
    void PlanSteps();

    // The bytes of the names looked up while the plan was made.
    size_t nameBytes = 0;

private:
    int32_t TokenOperand(const ScriptToken* t);
    int32_t ItemOperand(const Item& item);

    ScriptPlan& plan;
    const ScriptToken* const base;
    std::vector<Item>& items;
    // The operator codes the items hold, one bit each.
    uint32_t present = 0;
};

void ScriptInterpreter::MakePlan(ScriptPlan& plan, const ScriptToken* begin, const ScriptToken* end, Scratch& scratch)
{
    plan.Reset(serial, ScriptPlan::Kind::Reduction, end - begin);
    PlanMaker maker(plan, begin, scratch.items);
    if (maker.ChooseForm(begin, end) && maker.PlaceGroups(begin, end) && !maker.PlanAppend())
        maker.PlanSteps();
    // Working the list out takes time by its length and by the names it
    // looks up: each evaluation costs that, whether it works the list out
    // or runs the plan kept.
    plan.cost = plan.length / tokensPerStep + maker.nameBytes / textBytesPerStep;
}

// An operand that is a token: what evaluating it as a one-token list does.
inline int32_t ScriptInterpreter::PlanMaker::TokenOperand(const ScriptToken* t)
{
    ScriptPlan::Operand op;
    op.index = static_cast<int32_t>(t - base);
    nameBytes += t->name.size();
    switch (t->kind) {
    case ScriptToken::Variable:
        op.type = ScriptPlan::Operand::Variable;
        op.plain = ScriptReference::IsPlain(t->name);
        if (!op.plain) {
            op.reference = std::make_unique<ScriptReference>(t->name.str());
            op.subscriptsTaken = op.reference->subscriptsTaken;
        }
        break;
    case ScriptToken::ValueLiteral:
    case ScriptToken::StringLiteral: op.type = ScriptPlan::Operand::Literal; break;
    case ScriptToken::Call: op.type = ScriptPlan::Operand::Call; break;
    default: op.type = ScriptPlan::Operand::Other; break;
    }
    plan.operands.push_back(std::move(op));
    return static_cast<int32_t>(plan.operands.size()) - 1;
}

inline int32_t ScriptInterpreter::PlanMaker::ItemOperand(const Item& item)
{
    if (item.token)
        return TokenOperand(item.token);
    ScriptPlan::Operand op;
    op.type = ScriptPlan::Operand::Slot;
    op.index = item.value;
    plan.operands.push_back(std::move(op));
    return static_cast<int32_t>(plan.operands.size()) - 1;
}

inline bool ScriptInterpreter::PlanMaker::ChooseForm(const ScriptToken*& begin, const ScriptToken*& end)
{
    while (end > begin && end[-1].kind == ScriptToken::Separator)
        --end;
    while (begin < end && (begin->kind == ScriptToken::BlockOpen || begin->kind == ScriptToken::BlockClose)) {
        plan.depthMove += begin->kind == ScriptToken::BlockOpen ? 1 : -1;
        ++begin;
    }
    if (begin == end)
        return false;
    plan.form = ScriptPlan::Form::General;
    if (end - begin != 1)
        return true;
    if (begin->kind == ScriptToken::FunctionHeader) {
        plan.form = ScriptPlan::Form::Null;
        return false;
    }
    // The evaluator finds the one token as operand 0 of these forms.
    switch (plan.operands[TokenOperand(begin)].type) {
    case ScriptPlan::Operand::Literal: plan.form = ScriptPlan::Form::Literal; return false;
    case ScriptPlan::Operand::Variable: plan.form = ScriptPlan::Form::Variable; return false;
    case ScriptPlan::Operand::Call: plan.form = ScriptPlan::Form::Call; return false;
    default: plan.operands.clear(); return true;
    }
}

inline bool ScriptInterpreter::PlanMaker::PlaceGroups(const ScriptToken* begin, const ScriptToken* end)
{
    items.clear();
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
                plan.missingParen = true;
                return false;
            }
            plan.groups.push_back({static_cast<int32_t>(t + 1 - base), static_cast<int32_t>(close - base), plan.slots});
            items.push_back(Item{nullptr, plan.slots++, 0, 0});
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
    return true;
}

// Both names are looked up first, so where they differ they are looked up
// before the operators run as well.
inline bool ScriptInterpreter::PlanMaker::PlanAppend()
{
    if (items.size() != 5 || present != ((1u << ScriptToken::Add) | (1u << ScriptToken::Assign)))
        return false;
    const ScriptToken* target = items[0].token;
    const ScriptToken* source = items[2].token;
    if (!(target && source && target->kind == ScriptToken::Variable && source->kind == ScriptToken::Variable &&
          items[1].token && items[1].token->kind == ScriptToken::Assign && items[3].token &&
          items[3].token->kind == ScriptToken::Add &&
          !(items[4].token && ScriptToken::IsOperator(items[4].token->kind)) &&
          ScriptReference::IsPlain(target->name) && ScriptReference::IsPlain(source->name)))
        return false;
    if (target->name == source->name.view()) {
        // AppendInPlace finds v as operand 0 and x as operand 1.
        plan.append = true;
        TokenOperand(target);
        ItemOperand(items[4]);
        return true;
    }
    plan.touched.push_back(TokenOperand(target));
    plan.touched.push_back(TokenOperand(source));
    return false;
}

// Each operator takes its neighbours, and its value stands where the left one
// stood (or where it stood itself without one).
inline void ScriptInterpreter::PlanMaker::PlanSteps()
{
    int count = static_cast<int>(items.size());
    int tail = count - 1;
    for (int code = ScriptToken::Increment; code < ScriptToken::operatorCount; ++code) {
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
            ScriptPlan::Step step;
            step.code = code;
            step.left = left >= 0 ? ItemOperand(items[left]) : -1;
            step.right = right >= 0 ? ItemOperand(items[right]) : -1;
            step.last = count - consumed + 1 == 1;
            step.reresolve = left >= 0 && items[left].token && items[left].token->kind == ScriptToken::Variable &&
                             !ScriptReference::IsPlain(items[left].token->name) && right >= 0 && items[right].token &&
                             !IsLiteral(items[right].token->kind);
            int keep = left >= 0 ? left : at;
            Item& kept = items[keep];
            if (kept.token) {
                kept.token = nullptr;
                kept.value = plan.slots++;
            }
            step.result = kept.value;
            plan.steps.push_back(step);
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
    plan.result = count == 1 && !items[tail].token ? items[tail].value : -1;
}

} // namespace scriptreference
