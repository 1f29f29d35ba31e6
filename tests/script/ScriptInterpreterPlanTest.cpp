// Tests ScriptInterpreterPlan.cpp and the evaluator that runs its plans
// (ScriptInterpreterEvaluate.cpp). Lists that run again keep the plan of
// their reduction: whatever they keep must give what working the list out
// afresh gives, to the letter and the step. Each script runs with no plan
// kept, with plans kept from the first run and with the interpreter's own
// choice, under several step limits.
#include "script/ScriptInterpreter.h"
#include "tests/fuzz/script/ScriptSeedTexts.h"
#include "tests/script/ScriptMaker.h"
#include "tests/script/ScriptRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using scripttest::RunOptions;
using scripttest::RunResult;
using scripttest::ScriptFile;

namespace {

// Text after a zero byte is a second file run by the same interpreter, as
// the fuzzer does.
std::vector<ScriptFile> Files(const std::string& text)
{
    size_t zero = text.find('\0');
    if (zero == std::string::npos)
        return {{ScriptFile::Run, text}};
    return {{ScriptFile::Run, text.substr(0, zero)}, {ScriptFile::Run, text.substr(zero + 1)}};
}

void ExpectPlansChangeNothing(const std::vector<ScriptFile>& files, const std::string& what)
{
    for (uint64_t limit : {50, 500, 5000, 50000}) {
        RunOptions fresh;
        fresh.stepLimit = limit;
        fresh.planning = 0;
        RunResult expected = scripttest::RunScriptsWith(files, fresh);
        for (int64_t planning : {1, -1}) {
            RunOptions kept = fresh;
            kept.planning = planning;
            RunResult got = scripttest::RunScriptsWith(files, kept);
            SCOPED_TRACE(what + "\nstep limit " + std::to_string(limit) + ", planning " + std::to_string(planning));
            EXPECT_EQ(got.written, expected.written);
            EXPECT_EQ(got.steps, expected.steps);
            EXPECT_EQ(got.variables, expected.variables);
        }
    }
}

} // namespace

TEST(ScriptPlans, ChangeNothing)
{
    const std::string loop = "i = 0; while (i < 6) { i = i + 1; ";
    struct Case {
        const char* what;
        std::vector<ScriptFile> files;
    } cases[] = {
        // clang-format off
        {"statements run again", {{ScriptFile::Run, loop + "x = i * 2 + 1; s = s + x; a[i] = x; print(a[i], s); }"}}},
        {"a function called again", {{ScriptFile::Run, "func f(a, b) { r = a + b; a = 9; } " + loop + "f(i, 1); print(r, a, ::a); }"}}},
        {"a list that starts where another does",
         {{ScriptFile::Run, loop + "if (i % 2) (x = i + 1); print(x); }"}}},
        {"a body that grows after it ran",
         {{ScriptFile::Run, "func f(v) { print(v); } i = 0; while (i < 3) { i = i + 1; f(i); }"},
          {ScriptFile::Run, "func f(w) { print(w, 2); } i = 0; while (i < 3) { i = i + 1; f(i); }"}}},
        {"a definition left open and run",
         {{ScriptFile::Load, "func f(x) { print(x);"}, {ScriptFile::Run, "} i = 0; while (i < 3) { i = i + 1; f(i); }"},
          {ScriptFile::Run, "i = 0; while (i < 3) { i = i + 1; f(i + 1); }"}}},
        {"elements that a call moves",
         {{ScriptFile::Run, "func f() { a[i + 40] = 1; return 5; } " + loop + "a[i] = f(); b = a[i] + a[0]; print(b); }"}}},
        {"references that do not resolve", {{ScriptFile::Run, loop + "x = a[1) + 1; y = c[-1]; z = a[x]; print(x, y, z); }"}}},
        {"the memory limit in a loop", {{ScriptFile::Run, loop + "d[i][65535] = i; e = d; f = d; }"}}},
        {"a string that grows", {{ScriptFile::Run, "s = \"\"; " + loop + "s = s + i; s = s + s; t = s + \"x\"; }"}}},
        {"operators standing alone", {{ScriptFile::Run, loop + "++; (--); ! ; x = ( ; ) ; 0 b = b; }"}}},
    };
    // clang-format on
    for (const Case& c : cases)
        ExpectPlansChangeNothing(c.files, c.what);
    for (const std::string& seed : scriptseeds::Texts())
        ExpectPlansChangeNothing(Files(seed), seed);
}

TEST(ScriptPlans, ChangeNothingInRandomScripts)
{
    for (unsigned seed = 1; seed <= 150; ++seed) {
        std::string text = scripttest::ScriptMaker(seed).Script();
        ExpectPlansChangeNothing({{ScriptFile::Run, text}}, "seed " + std::to_string(seed) + ": " + text);
    }
}
