// How the interpreter works out the reduction of a list: from the kinds of
// its tokens alone, which groups are evaluated, which operators are applied
// to which neighbours and where each value goes (the evaluator runs it).
#include "script/ScriptInterpreter.h"

#include "script/ScriptPlan.h"
#include "script/ScriptReference.h"

#include <memory>

namespace {

bool IsLiteral(int32_t kind)
{
    return kind == ScriptToken::ValueLiteral || kind == ScriptToken::StringLiteral;
}

} // namespace

void ScriptInterpreter::MakePlan(ScriptPlan& plan, const ScriptToken* begin, const ScriptToken* end, Scratch& scratch)
{
    plan.Reset(serial, ScriptPlan::Kind::Reduction, end - begin);
    size_t nameBytes = 0;
    MakeReduction(plan, begin, end, scratch, nameBytes);
    // Working the list out takes time by its length and by the names it
    // looks up: each evaluation costs that, whether it works the list out
    // or runs the plan kept.
    plan.cost = plan.length / tokensPerStep + nameBytes / textBytesPerStep;
}

void ScriptInterpreter::MakeReduction(ScriptPlan& plan, const ScriptToken* begin, const ScriptToken* end,
                                      Scratch& scratch, size_t& nameBytes)
{
    const ScriptToken* base = begin;

    // Separators at the end are dropped; braces at the front move the depth.
    while (end > begin && end[-1].kind == ScriptToken::Separator)
        --end;
    while (begin < end && (begin->kind == ScriptToken::BlockOpen || begin->kind == ScriptToken::BlockClose)) {
        plan.depthMove += begin->kind == ScriptToken::BlockOpen ? 1 : -1;
        ++begin;
    }

    // An operand that is a token: what evaluating it as a one-token list
    // does.
    auto tokenOperand = [&](const ScriptToken* t) {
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
    };

    if (begin == end)
        return;
    // One token with a rule of its own.
    plan.form = ScriptPlan::Form::General;
    if (end - begin == 1) {
        if (begin->kind == ScriptToken::FunctionHeader) {
            plan.form = ScriptPlan::Form::Null;
            return;
        }
        switch (plan.operands[tokenOperand(begin)].type) {
        case ScriptPlan::Operand::Literal: plan.form = ScriptPlan::Form::Literal; return;
        case ScriptPlan::Operand::Variable: plan.form = ScriptPlan::Form::Variable; return;
        case ScriptPlan::Operand::Call: plan.form = ScriptPlan::Form::Call; return;
        default: plan.operands.clear(); break;
        }
    }

    // Parenthesised groups, from the front, each a list of its own whose
    // value takes a slot; the rest are tokens.
    std::vector<Item>& items = scratch.items;
    items.clear();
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
                plan.missingParen = true;
                return;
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
    auto itemOperand = [&](const Item& item) {
        if (item.token)
            return tokenOperand(item.token);
        ScriptPlan::Operand op;
        op.type = ScriptPlan::Operand::Slot;
        op.index = item.value;
        plan.operands.push_back(std::move(op));
        return static_cast<int32_t>(plan.operands.size()) - 1;
    };

    // «v = v + x» with v a lone name: appended in place. Both names are
    // looked up first, so where they differ they are looked up before the
    // operators run as well.
    if (count == 5 && present == ((1u << ScriptToken::Add) | (1u << ScriptToken::Assign))) {
        const ScriptToken* target = items[0].token;
        const ScriptToken* source = items[2].token;
        if (target && source && target->kind == ScriptToken::Variable && source->kind == ScriptToken::Variable &&
            items[1].token && items[1].token->kind == ScriptToken::Assign && items[3].token &&
            items[3].token->kind == ScriptToken::Add &&
            !(items[4].token && ScriptToken::IsOperator(items[4].token->kind)) &&
            ScriptReference::IsPlain(target->name) && ScriptReference::IsPlain(source->name)) {
            if (target->name == source->name.view()) {
                plan.append = true;
                tokenOperand(target);
                itemOperand(items[4]);
                return;
            }
            plan.touched.push_back(tokenOperand(target));
            plan.touched.push_back(tokenOperand(source));
        }
    }

    // Operators, one binding level at a time, each level from the right;
    // each takes its neighbours, and its value stands where the left one
    // stood (or where it stood itself without one).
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
            step.left = left >= 0 ? itemOperand(items[left]) : -1;
            step.right = right >= 0 ? itemOperand(items[right]) : -1;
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
