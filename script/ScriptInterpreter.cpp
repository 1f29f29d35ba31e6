// The interpreter's construction, its file entry points and the statement
// executor.
#include "script/ScriptInterpreterInternals.h"

#include "core/RegularFile.h"
#include "script/ScriptDiagnostic.h"

#include <atomic>

namespace {

// Tells apart the interpreters whose look-ups a token may carry.
std::atomic<uint64_t> nextSerial{1};

// Well above any script written by hand or generated.
const size_t maxScriptFileBytes = 64u << 20;

// Everything up to the first zero byte or the end of the file. A path that
// cannot be read as a file (missing, not a regular file, too large) gives
// nothing.
std::string ReadScript(const std::string& path)
{
    std::string text;
    ReadRegularFile(path, maxScriptFileBytes, text);
    size_t zero = text.find('\0');
    if (zero != std::string::npos)
        text.resize(zero);
    return text;
}

// The token after a "}" is its statement end; execution goes on after it.
const ScriptToken* AfterStatementEnd(const ScriptToken* at, const ScriptToken* end)
{
    return at < end && at->kind == ScriptToken::StatementEnd ? at + 1 : at;
}

} // namespace

// The "}" that closes the "{" at open, or end when there is none; the walk
// costs by its length. Null when that ended the run.
const ScriptToken* ScriptInterpreter::MatchBlock(const ScriptToken* open, const ScriptToken* end)
{
    int count = 0;
    const ScriptToken* t = open;
    for (; t < end; ++t) {
        if (t->kind == ScriptToken::BlockOpen)
            ++count;
        else if (t->kind == ScriptToken::BlockClose && --count == 0)
            break;
    }
    return ChargeTokens(t - open) ? t : nullptr;
}

ScriptInterpreter::ScriptInterpreter() : depth(0), currentFunction(nullptr), serial(nextSerial++)
{
    variables["false"] = ScriptValue(0);
    variables["true"] = ScriptValue(1);
    ScriptValue pi;
    pi.SetFloat(3.141592653589793);
    variables["pi"] = pi;
    builtins["print"] = PrintBuiltin;
}

std::vector<ScriptToken> ScriptInterpreter::ParseFile(const std::string& path)
{
    std::string text = ReadScript(path);
    std::vector<ScriptToken> tokens;
    Parse(tokens, text);
    return tokens;
}

int ScriptInterpreter::RunFile(const std::string& path)
{
    Execute(ParseFile(path));
    return 1;
}

int ScriptInterpreter::LoadFile(const std::string& path)
{
    ParseFile(path);
    return 1;
}

void ScriptInterpreter::BeginRun()
{
    if (runs == 0) {
        steps = 0;
        stopped = false;
        stepEnd = StepEnd();
    }
}

ScriptValue ScriptInterpreter::Execute(std::vector<ScriptToken> tokens)
{
    BeginRun();
    ++runs;
    ScriptValue value = ExecuteRange(tokens.data(), tokens.data() + tokens.size());
    --runs;
    return value;
}

ScriptValue ScriptInterpreter::ExecuteRange(const ScriptToken* begin, const ScriptToken* end)
{
    NestingGuard guard(*this);
    if (!guard.entered)
        return ScriptValue();
    ScriptValue last;
    for (const ScriptToken* start = begin; start < end && !stopped;) {
        // A lone brace (the parser puts a statement end after each), as
        // evaluating it would: a step, a level of nesting, the depth moved,
        // no value.
        if ((start->kind == ScriptToken::BlockOpen || start->kind == ScriptToken::BlockClose) && start + 1 < end &&
            start[1].kind == ScriptToken::StatementEnd) {
            if (CountStep()) {
                if (runNesting < maxRunNesting)
                    MoveDepth(start->kind == ScriptToken::BlockOpen ? 1 : -1);
                else
                    Stop("nested too deeply to run");
            }
            start += 2;
            continue;
        }
        // The statement runs to its statement end; a return on the way ends
        // the list at once.
        const ScriptToken* t = StatementEnd(start, end);
        // A statement that is not evaluated costs its walk here.
        if (t == end) {
            ChargeTokens(t - start);
            break;
        }
        if (t->kind == ScriptToken::Return) {
            if (!ChargeTokens(t - start))
                return ScriptValue();
            if (t + 1 < end)
                return MayCopy(t[1].value) ? t[1].value : ScriptValue();
            Report("nothing follows return");
            return ScriptValue();
        }
        if (t - start == 1 && ScriptToken::IsControlHeader(start->kind)) {
            start = RunControl(start, t, end, last);
            continue;
        }
        Evaluated result = EvaluateInPlace(start, t);
        if (result.Read().IsTrue()) {
            if (result.ref)
                CopyValue(last, *result.ref);
            else
                MoveValue(last, std::move(result.value));
        }
        start = t + 1;
    }
    return last;
}

ScriptInterpreter::Evaluated ScriptInterpreter::EvaluateInPlace(const ScriptToken* begin, const ScriptToken* end)
{
    const ScriptValue* ref = nullptr;
    // Braced: the value is computed before ref is read.
    return Evaluated{EvaluateRange(begin, end, &ref), ref};
}

bool ScriptInterpreter::ConditionIsOne(const ScriptToken* begin, const ScriptToken* end)
{
    Evaluated result = EvaluateInPlace(begin, end);
    const ScriptValue& v = result.Read();
    return v.kind == ScriptValue::Integer && v.number.i == 1;
}

// Runs the if, while or for statement whose header is followed by the
// statement end at statementEnd; returns where the next statement begins.
const ScriptToken* ScriptInterpreter::RunControl(const ScriptToken* header, const ScriptToken* statementEnd,
                                                 const ScriptToken* end, ScriptValue& last)
{
    const ScriptTokenList& parts = header->children;
    const ScriptToken* partsEnd = parts.data() + parts.size();
    const ScriptToken* next = statementEnd < end ? statementEnd + 1 : end;

    if (header->kind == ScriptToken::IfHeader) {
        if (EvaluateInPlace(parts.data(), partsEnd).Read().IsTrue())
            return next;
        if (next == end) {
            Report("missing statement after if");
            return end;
        }
        if (next->kind != ScriptToken::BlockOpen)
            return next + 1;
        const ScriptToken* close = MatchBlock(next, end);
        if (!close)
            return end;
        if (close == end) {
            Report("missing } after if");
            return end;
        }
        return AfterStatementEnd(close + 1, end);
    }

    // The loop body: a block with the statement end after its "}", or the
    // single token after the header.
    if (next == end) {
        Report("missing loop body");
        return end;
    }
    const ScriptToken *bodyEnd, *resume;
    bool single = next->kind != ScriptToken::BlockOpen;
    if (single) {
        bodyEnd = next + 1;
        resume = bodyEnd < end ? bodyEnd + 1 : end;
    } else {
        const ScriptToken* close = MatchBlock(next, end);
        if (!close)
            return end;
        if (close == end) {
            Report("missing } after loop");
            bodyEnd = resume = end;
        } else {
            bodyEnd = resume = AfterStatementEnd(close + 1, end);
        }
    }
    auto pass = [&]() {
        ScriptValue value = single ? RunStatement(*next) : ExecuteRange(next, bodyEnd);
        if (value.IsTrue())
            last = std::move(value);
    };

    if (header->kind == ScriptToken::WhileHeader) {
        while (!stopped && ConditionIsOne(parts.data(), partsEnd))
            pass();
        return resume;
    }

    // for: initialisation, condition and step, split at statement ends.
    const ScriptToken* bounds[3][2];
    const ScriptToken* p = parts.data();
    for (auto& bound : bounds) {
        const ScriptToken* q = p;
        while (q < partsEnd && q->kind != ScriptToken::StatementEnd)
            ++q;
        bound[0] = p;
        bound[1] = q;
        p = q < partsEnd ? q + 1 : partsEnd;
    }
    EvaluateRange(bounds[0][0], bounds[0][1], nullptr);
    while (!stopped && ConditionIsOne(bounds[1][0], bounds[1][1])) {
        pass();
        EvaluateRange(bounds[2][0], bounds[2][1], nullptr);
    }
    return resume;
}

// A loop body of one token, run as a statement of its own.
ScriptValue ScriptInterpreter::RunStatement(const ScriptToken& token)
{
    if (token.kind == ScriptToken::Return) {
        Report("nothing follows return");
        return ScriptValue();
    }
    if (ScriptToken::IsControlHeader(token.kind)) {
        ScriptValue last;
        RunControl(&token, &token + 1, &token + 1, last);
        return last;
    }
    return EvaluateRange(&token, &token + 1, nullptr);
}
