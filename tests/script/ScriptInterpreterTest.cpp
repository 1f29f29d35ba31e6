// Tests ScriptInterpreter.cpp and ScriptInterpreterEvaluate.cpp through the
// interpreter's own interface: its starting state, its entry points,
// reference resolution, operators applied directly, token lists shared
// between interpreters, and the step limit.
#include "script/ScriptInterpreter.h"
#include "tests/script/ScriptRunner.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The text is taken by value because the interpreter's Parse uses up the string it is given.
// Function definitions go into the interpreter's own table and not into the returned list, so a
// caller may drop the result when it only wants to define a function.
std::vector<ScriptToken> Parse(ScriptInterpreter& interpreter, std::string text)
{
    std::vector<ScriptToken> tokens;
    interpreter.Parse(tokens, text);
    return tokens;
}

} // namespace

TEST(ScriptInterpreter, StartingState)
{
    ScriptInterpreter interpreter;
    EXPECT_EQ(interpreter.depth, 0);
    EXPECT_EQ(interpreter.currentFunction, nullptr);
    EXPECT_TRUE(interpreter.functions.empty());
    // The count is checked before the lookups below, because indexing with a missing name would
    // add it.
    ASSERT_EQ(interpreter.variables.size(), 3u);
    EXPECT_TRUE(interpreter.variables["false"] == ScriptValue(0));
    EXPECT_TRUE(interpreter.variables["true"] == ScriptValue(1));
    EXPECT_EQ(interpreter.variables["pi"].kind, ScriptValue::Float);
    EXPECT_EQ(interpreter.variables["pi"].number.f, 3.14159265f);
    ASSERT_EQ(interpreter.builtins.size(), 1u);
    EXPECT_EQ(interpreter.builtins["print"], &PrintBuiltin);
}

TEST(ScriptInterpreter, MissingFilesReadAsEmpty)
{
    ScriptInterpreter interpreter;
    testsupport::TempDir dir;
    EXPECT_EQ(interpreter.RunFile(dir.File("none.txt")), 1);
    EXPECT_EQ(interpreter.LoadFile(dir.File("none.txt")), 1);
    // A directory in place of a file gives the same result as a missing one. The counts below then
    // show that none of the three calls defined a variable or function.
    EXPECT_EQ(interpreter.RunFile(dir.Path()), 1);
    EXPECT_EQ(interpreter.variables.size(), 3u);
    EXPECT_TRUE(interpreter.functions.empty());
}

TEST(ScriptInterpreter, ListValues)
{
    // A later statement replaces the value of an earlier one, as 2 replaces 1 in the first case,
    // but a false value does not: `x = 0;` leaves null, and "false" leaves the 3 before it. A
    // return ends the list with its own value, so the 3 behind it does not count.
    struct Case {
        const char* text;
        ScriptValue value;
    } cases[] = {
        {"x = 1; y = 2;", ScriptValue(2)},
        {"x = 0;", ScriptValue()},
        {"return \"s\"; 3;", ScriptValue("s")},
        {"3; x = \"false\";", ScriptValue(3)},
    };
    for (const Case& c : cases) {
        ScriptInterpreter interpreter;
        EXPECT_TRUE(interpreter.Execute(Parse(interpreter, c.text)) == c.value) << c.text;
    }
    ScriptInterpreter interpreter;
    // The brackets must bind first: without them 1 + 2 * 3 would give 7.
    EXPECT_TRUE(interpreter.Evaluate(Parse(interpreter, "(1 + 2) * 3")) == ScriptValue(9));
}

TEST(ScriptInterpreter, ResolveVariable)
{
    ScriptInterpreter interpreter;
    ScriptValue* a = interpreter.ResolveVariable("a");
    EXPECT_EQ(a, &interpreter.variables["a"]);
    // Resolving an element grows the array to hold it, so subscript 3 gives elements 0 to 3. The
    // result points into that storage. The subscripts tried next stay below 4, so they cause no
    // growth that could move the elements.
    ScriptValue* element = interpreter.ResolveVariable("a[3]");
    ASSERT_EQ(a->elements.size(), 4u);
    EXPECT_EQ(element, &a->elements[3]);
    EXPECT_EQ(interpreter.ResolveVariable("a[ 1 ]"), &a->elements[1]);
    // A fractional subscript is cut and not rounded, so 1.9 means element 1.
    EXPECT_EQ(interpreter.ResolveVariable("a[1.9]"), &a->elements[1]);
    // A subscript that gives no number, here the unset x, yields the array itself.
    EXPECT_EQ(interpreter.ResolveVariable("a[x]"), a);
    // With text after the closing bracket, the name behind it decides: this is b and not an
    // element of a.
    EXPECT_EQ(interpreter.ResolveVariable("a[1]b"), &interpreter.variables["b"]);

    testsupport::StderrCapture capture;
    capture.Start();
    // The first two texts fail silently; the captured output holds just the message for the
    // negative subscript.
    EXPECT_EQ(interpreter.ResolveVariable("3"), nullptr);
    EXPECT_EQ(interpreter.ResolveVariable("a[1)"), nullptr);
    EXPECT_EQ(interpreter.ResolveVariable("c[-1]"), nullptr);
    EXPECT_EQ(capture.Stop(), "subscript -1 is out of range\n");
    // A failed reference must not leave its variable behind in the table.
    EXPECT_EQ(interpreter.variables.count("c"), 0u);
}

TEST(ScriptInterpreter, ApplyOperator)
{
    ScriptInterpreter interpreter;
    ScriptValue three(3), four(4), null;
    EXPECT_TRUE(interpreter.ApplyOperator(&three, ScriptToken::NotEqual, &four) == ScriptValue(0));
    EXPECT_TRUE(interpreter.ApplyOperator(&four, ScriptToken::LessOrEqual, &three) == ScriptValue(1));
    // A token that is no operator on values gives null.
    EXPECT_TRUE(interpreter.ApplyOperator(&three, ScriptToken::OpenParen, &four) == ScriptValue());
    // With null on the left, the increment works on the right operand and changes it in place.
    // From here on four holds 5, and the assignment below hands that 5 to three.
    EXPECT_TRUE(interpreter.ApplyOperator(&null, ScriptToken::Increment, &four) == ScriptValue(5));
    EXPECT_TRUE(four == ScriptValue(5));
    // Without a right operand the left one is counted down, 3 to 2.
    EXPECT_TRUE(interpreter.ApplyOperator(&three, ScriptToken::Decrement, nullptr) == ScriptValue(2));
    EXPECT_TRUE(interpreter.ApplyOperator(&three, ScriptToken::Assign, &four) == ScriptValue(5));
    EXPECT_TRUE(three == ScriptValue(5));
}

// Looked-up variables and functions are remembered in the tokens; a list
// parsed by one interpreter must still use the tables of the one running it.
TEST(ScriptInterpreter, TokenListsMoveBetweenInterpreters)
{
    ScriptInterpreter first, second;
    // This list is parsed before either interpreter has an f, so the call can be bound only when
    // it runs.
    std::vector<ScriptToken> tokens = Parse(first, "x = x + 1; f(2);");
    Parse(first, "func f(v) { y = v; }");
    Parse(second, "func f(v) { z = v; }");
    first.Execute(tokens);
    second.Execute(tokens);
    // The second run in first comes after second has used the same tokens, so whatever they
    // remember by then belongs to the other interpreter.
    first.Execute(tokens);
    // x was never set, and null + 1 gives null, so it stays null through both runs.
    EXPECT_TRUE(first.variables["x"] == ScriptValue());
    EXPECT_TRUE(first.variables["y"] == ScriptValue(2));
    EXPECT_EQ(first.variables.count("z"), 0u);
    EXPECT_TRUE(second.variables["z"] == ScriptValue(2));
    EXPECT_EQ(second.variables.count("y"), 0u);

    // third has no f at all. The call must be reported even though the tokens have already found
    // an f twice, while x must come from third's table: 10 + 1 = 11.
    ScriptInterpreter third;
    third.variables["x"] = ScriptValue(10);
    testsupport::StderrCapture capture;
    capture.Start();
    third.Execute(tokens);
    EXPECT_EQ(capture.Stop(), "cannot find reference to f\n");
    EXPECT_TRUE(third.variables["x"] == ScriptValue(11));
}

TEST(ScriptInterpreter, PrintYieldsItsCount)
{
    ScriptValue values[] = {ScriptValue(1), ScriptValue("a")};
    testsupport::StderrCapture capture;
    capture.Start();
    // The name passed first does not appear in the output. Each value is followed by a space, the
    // last one too, and the result is the number of values.
    ScriptValue count = PrintBuiltin("ignored", 2, values);
    EXPECT_EQ(capture.Stop(), "1 a \n");
    EXPECT_TRUE(count == ScriptValue(2));
}

// Runs that would never end stop at the step limit.
TEST(ScriptInterpreter, StepLimitEndsEndlessRuns)
{
    // The recursive script is endless only in practice: d stops it 40 levels down, but each level
    // calls f twice, which makes about 2^40 calls. In the string script 24 doublings give s 2^24
    // characters before the copying loop starts.
    const char* scripts[] = {
        "while (1) { x = 1; }",
        "while (1) x;",
        "for (;1;) { }",
        "func f() { d = d + 1; if (d < 40) { f(); f(); } d = d + -1; } d = 0; f();",
        // Copies cost steps by their size, or this would take hours.
        "s = \"x\"; i = 0; while (i < 24) { s = s + s; i = i + 1; } while (1) { t = s; }",
        "a[65535] = 1; b[0] = a; b[1] = a; while (1) { c = b; }",
    };
    for (const char* script : scripts)
        EXPECT_EQ(scripttest::RunScript(script, 100000), "step limit reached\n") << script;
}

// Every copy of a large value costs steps by its size, so that the limit
// bounds the time as well: each loop here would finish its 200 passes within
// the limit if its copies were free, and instead ends after a few.
TEST(ScriptInterpreter, CopiesCostSteps)
{
    // Setting element 65535 makes an array of 65536 elements. 20000 steps for 200 passes leave 100
    // steps a pass, so a loop can reach the limit only if its copy is charged well above that.
    const std::string a = "a[65535] = 1; n = 0; ";
    // The literal holds 2^20 characters between its quotes.
    const std::string literal = "\"" + std::string(1 << 20, 'x') + "\"";
    struct Case {
        const char* what;
        std::string script;
    } cases[] = {
        // clang-format off
        {"the value of an assignment", a + "b = a; while (n < 200) { n = n + 1; (b = b); }"},
        {"the save and restore of a parameter", a + "v = a; func f(v) { } while (n < 200) { n = n + 1; f(1); }"},
        {"a string literal", "n = 0; while (n < 200) { n = n + 1; " + literal + "; }"},
        {"a returned string literal", "n = 0; func f() { return " + literal + "; } while (n < 200) { n = n + 1; f(); }"},
        {"a comparison", a + "b = a; while (n < 200) { n = n + 1; a == b; }"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(scripttest::RunScript(c.script, 20000), "step limit reached\n") << c.what;

    // Each pass also reports that the statement does not reduce.
    std::string written = scripttest::RunScript(a + "b = a; while (n < 200) { n = n + 1; 0 b = b; }", 20000);
    // 200 full passes would write 200 messages; fewer than 30 lines show that the run was cut
    // short early.
    EXPECT_LT(std::count(written.begin(), written.end(), '\n'), 30) << written.substr(0, 200);
    // The 20 characters are the limit's message with its line end, plus the line end of the
    // message before it.
    EXPECT_EQ(written.substr(written.size() - 20), "\nstep limit reached\n");
}

// Work that grows with the size of a value or of the text costs steps by
// that size: each loop here would finish its 200 passes within the limit if
// the work were charged one step or by 64 elements, and instead ends early.
TEST(ScriptInterpreter, WorkCostsStepsBySize)
{
    auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += s;
        return out;
    };
    const std::string loop = "n = 0; while (n < 200) { n = n + 1; ";
    const std::string name = repeat("m", 1000);
    struct Case {
        const char* what;
        std::string script;
        uint64_t limit;
    } cases[] = {
        // clang-format off
        {"the text print writes of an array", "a[999] = 1; " + loop + "print(a); }", 20000},
        {"the text print writes of a string", "s = \"" + repeat("x", 10000) + "\"; " + loop + "print(s); }", 20000},
        {"a copy, by 16 elements", "a[9999] = 1; " + loop + "b = a; }", 50000},
        {"a comparison, by 16 elements", "a[9999] = 1; b = a; " + loop + "a == b; }", 50000},
        {"a list, by its length", loop + "x = " + repeat("(", 100) + "1" + repeat(")", 100) + "; }", 50000},
        {"a name looked up, by its length", loop + "a[0]" + name + " = 1; }", 5000},
        {"a block skipped, by its length", loop + "if (0) { " + repeat("x = 1; ", 500) + "} }", 10000},
        {"the argument parts of a call", "func f() { } " + loop + "f(" + repeat(",", 2000) + "); }", 10000},
        {"a message, by its length", loop + name + "(); }", 5000},
        {"the walk to a return", "func f() { " + repeat("x ", 1000) + "return 1; } " + loop + "f(); }", 5000},
        {"the walk of a nesting test", "a[9999] = 1; i = 0; while (i < 31) { b = 0; b[0] = a; a = b; i = i + 1; } " +
             loop + "c[0] = a; }", 50000},
        // clang-format on
    };
    for (const Case& c : cases) {
        std::string written = scripttest::RunScript(c.script + " print(\"done\");", c.limit);
        const std::string end = "step limit reached\n";
        EXPECT_EQ(written.find("done"), std::string::npos) << c.what;
        EXPECT_TRUE(written.size() >= end.size() && written.substr(written.size() - end.size()) == end) << c.what;
    }
}

// A line that the limit cuts short is not written at all.
TEST(ScriptInterpreter, PrintWithinTheLimitOrNotAtAll)
{
    std::string cut = scripttest::RunScript("print(1); a[99999] = 1; print(a);", 20000);
    EXPECT_EQ(cut.substr(0, 100), "1 \nstep limit reached\n");
    EXPECT_EQ(scripttest::RunScript("print(1); a[99999] = 1; print(a[99999]);", 20000), "1 \n1 \n");
}

// Growing an array costs steps by the memory it takes, as copying does.
TEST(ScriptInterpreter, ArrayGrowthCostsSteps)
{
    const char* script = "a[65535] = 1; print(1);";
    // The two limits bracket the price of the growth: more than 500 steps, while the whole script
    // with its print stays within 5000.
    EXPECT_EQ(scripttest::RunScript(script, 500), "step limit reached\n");
    EXPECT_EQ(scripttest::RunScript(script, 5000), "1 \n");
}

TEST(ScriptInterpreter, EachRunCountsStepsAfresh)
{
    using scripttest::ScriptFile;
    // The first file uses up its 1000 steps. If the count carried over, the second could not
    // print.
    std::string endless = "while (1) { x = 1; }";
    EXPECT_EQ(scripttest::RunScripts({{ScriptFile::Run, endless}, {ScriptFile::Run, "print(1);"}}, 1000),
              "step limit reached\n1 \n");
    // A loop that ends must not be cut off: 100 passes have to fit in 1000 steps, about 10 for
    // each.
    EXPECT_EQ(scripttest::RunScript("i = 0; while (i < 100) { i = i + 1; } print(i);", 1000), "100 \n");
}
