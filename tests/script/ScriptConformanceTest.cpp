// Tests the language as a whole, every source of script/ together: scripts
// run from files on a fresh interpreter, compared by the exact text they write
// to the standard error stream.
#include "script/ScriptInterpreter.h"
#include "tests/script/ScriptRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;
using scripttest::RunScript;
using scripttest::RunScripts;
using scripttest::ScriptFile;

namespace {

// expected is the complete text of standard error, with messages and printed output in the order
// they were written. print puts a blank after each value and then ends the line, so a printed line
// normally has a blank before its line end.
struct Case {
    const char* what;
    std::string script;
    std::string expected;
};

// Rows do not share state, since each script gets a fresh interpreter; a name that is neither
// assigned nor predefined, as pi is, reads as NULL. A failing row does not stop the ones after it.
void RunCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(RunScript(c.script), c.expected) << c.what << "\nscript: " << c.script;
}

} // namespace

// Operators bind differently from C and group from the right within a level: 12 / 2 * 3 is 12 / (2
// * 3) = 2, and 8 / 4 / 2 is 8 / (4 / 2) = 4. Logical operators bind tighter than comparisons, so
// 1 < 2 && 0 < 3 becomes 1 < ((2 && 0) < 3), then 1 < 1, and gives 0. There is no binary minus:
// 5-3 reads as 5, which is why scripts here add a negative number instead.
TEST(ScriptConformance, PrecedenceAndGrouping)
{
    RunCases({
        {"multiplication before addition", "print(1 + 2 * 3, 2 * 3 + 1);", "7 7 \n"},
        {"multiplication before division", "print(12 / 2 * 3, (12 / 2) * 3);", "2 18 \n"},
        {"right grouping within a level", "print(8 / 4 / 2, 2 ^ 3 ^ 2);", "4 512 \n"},
        {"power before multiplication", "print(2 * 3 ^ 2);", "18 \n"},
        {"remainder before addition", "print(7 + 5 % 3);", "9 \n"},
        {"and before less-than", "print(1 < 2 && 0 < 3, (1 < 2) && (0 < 3));", "0 1 \n"},
        {"or before equality", "print(0 == 0 || 1, (0 == 0) || 1);", "0 1 \n"},
        {"assignment chains from the right", "a = b = 5; print(a, b);", "5 5 \n"},
        {"nested groups", "print(((1 + 2) * (3 + 4)), 2 * (3 + (4 * 5)));", "21 46 \n"},
        {"prefix operators at the start of a group", "x = 0; y = (!x); print(y, !x);", "1 1 \n"},
        {"a minus sign belongs to the number", "print(5-3, 5 + -3);", "5 2 \n"},
        {"a name may end in a minus sign", "x = 4; x- = 2; print(x-);", "2 \n"},
        {"a name and a number side by side", "x = 4; print(x-1);", "expression does not reduce to a value\nNULL \n"},
    });
}

// Number literals keep float precision, so 16777217 reads as 16777216. The largest integer cannot
// be written down directly, and the wrap-around row builds it as 2147483520 + 127, the first being
// the largest float below 2^31. Integer sums wrap modulo 2^32: -2147483520 + -200 is -2147483720,
// and adding 4294967296 gives 2147483576.
TEST(ScriptConformance, Arithmetic)
{
    // Operands of % are cut to integers first, so 7 % 2.9 is 7 % 2 = 1. An integer power is cut
    // after it is computed: 2 ^ -1 is 0.5 and gives 0. Division gives a float even when it comes
    // out whole, so other rows write x / 1 to get a float.
    RunCases({
        {"division always gives a float", "print(7 / 2, 6 / 3, -7 / 2);", "3.5 2 -3.5 \n"},
        {"remainder takes the dividend's sign and truncates floats", "print(7 % 2, -7 % 2, 7 % -2, 7 % 2.9, 7.9 % 2);",
         "1 -1 1 1 1 \n"},
        {"integer power truncates", "print(2 ^ 10, 2 ^ -1, 3 ^ 2);", "1024 0 9 \n"},
        {"float power", "print(2 ^ 0.5, 4 ^ 0.5);", "1.41421 2 \n"},
        {"integers wrap around", "x = 2147483520 + 127; print(x, x + 1, 65536 * 65536, -2147483520 + -200);",
         "2147483647 -2147483648 0 2147483576 \n"},
        {"mixed operands give floats", "print(1 + 0.5, 2 * 1.5, 0.1 + 0.2);", "1.5 3 0.3 \n"},
        {"number literals", "print(2.0, 2.5, .5, -4, 1.5.2, 16777217, 99999999999, 3000000000);",
         "2 2.5 0.5 -4 1.5 16777216 1e+11 3e+09 \n"},
        {"division by zero follows IEEE arithmetic",
         "x = 1 / 0; print(x, -1 / 0); y = 0 / 0; if (y) print(\"nan is true\");", "inf -inf \nnan is true \n"},
        {"arrays and null do not compute", "a[0] = 1; print(a + 1, a * 2, n + 1, n / 2);", "NULL NULL NULL NULL \n"},
    });
}

// Right grouping decides where addition turns into concatenation. 1 + 2 + "a" first makes "2a" and
// then "12a", while "a" + 1 + 2 first adds 1 + 2 and makes "a3". A null beside a string takes part
// as the text NULL, but beside a number it makes the result null.
TEST(ScriptConformance, ConversionsAndConcatenation)
{
    RunCases({
        {"strings with numbers", "print(\"a\" + 1, 1.5 + \"a\", \"n=\" + 2.5, \"\" + 1 / 3);",
         "a1 1.5a n=2.5 0.333333 \n"},
        {"strings with null", "print(x + \"a\", \"a\" + y, x + 1);", "NULLa aNULL NULL \n"},
        {"a string with an array is empty", "a[0] = 1; print(\"s\" + a, a + \"s\");", "  \n"},
        {"concatenation groups from the right", "print(1 + 2 + \"a\", \"a\" + 1 + 2);", "12a a3 \n"},
        {"the text of a whole float", "print(\"\" + 10 / 2, \"\" + 1000000 / 1);", "5 1e+06 \n"},
    });
}

// <= and >= reduce both operands to truth values before comparing, unlike < and >. So 2 <= 1
// compares 1 with 1 and gives 1, and 0 >= 3 compares 0 with 1 and gives 0. == also compares the
// kind: the integer 1 differs from the float 0.5 + 0.5, while two nulls are equal.
TEST(ScriptConformance, ComparisonsAndTruth)
{
    // && and || do not short-circuit, so a call on the right runs with its side effects even when
    // the left operand settles the result. The string "true" counts as true, but "TRUE", "yes" and
    // the empty string count as false, as do null, arrays and minus zero.
    RunCases({
        {"less and greater compare values", "print(1 < 2, 2 < 1, 2 > 1, 1 > 2, 1 < 1.5, 2.5 > 2);", "1 0 1 0 1 1 \n"},
        {"or-equal and not-equal compare truth values", "print(2 <= 1, 5 >= 7, 0 <= 3, 3 >= 0, 0 >= 3, 3 <= 0);",
         "1 1 1 1 0 0 \n"},
        {"comparisons with non-numbers", "print(1 < \"a\", 1 > \"a\", \"a\" < \"b\");", "NULL 0 NULL \n"},
        {"equality of kind and content", "print(1 == 1, 1 == 0.5 + 0.5, \"a\" == \"a\", \"a\" == \"A\", x == y);",
         "1 0 1 0 1 \n"},
        {"not", "print(!0, !1, !\"true\", !\"yes\");", "1 0 0 1 \n"},
        {"and and or evaluate both sides", "func f() { print(\"called\"); return 1; } print(0 && f(), 1 || f());",
         "called \ncalled \n0 1 \n"},
        {"truth of each kind",
         "if (\"true\") print(\"t\"); if (\"TRUE\") print(\"T\"); if (\"\") print(\"e\"); if (0.5) print(\"half\");"
         " if (x) print(\"null\"); a[0] = 1; if (a) print(\"array\"); z = -0.5 * 0; if (z) print(\"minus zero\");",
         "t \nhalf \n"},
        {"true and false are variables", "true = 0; if (true) print(1); print(false, pi);", "0 3.14159 \n"},
    });
}

// The apostrophe is the escape character inside strings, and the backslash is plain text that
// prints unchanged together with the letter after it. Escaping an ordinary letter just drops the
// apostrophe: x'y gives xy.
TEST(ScriptConformance, StringsAndEscapes)
{
    RunCases({
        {"an apostrophe escapes the next character", "print(\"a'\"b\", \"it''s\", \"x'y\");", "a\"b it's xy \n"},
        {"backslashes and line ends are ordinary", "print(\"a\\nb\", \"c\nd\");", "a\\nb c\nd \n"},
        {"commas and parentheses inside strings", "print(\"a, b\", \")\", \"(\", \"f(1, 2)\");", "a, b ) ( f(1, 2) \n"},
        {"a semicolon inside a string", "s = \"a;b\"; print(s);", "a;b \n"},
        {"the empty string", "print(\"\", 1);", " 1 \n"},
    });
}

// An if accepts any true value, but a loop goes on only while its condition is the integer 1: 2,
// "true" and the float 1 all end it at once. Keywords match the start of a name, so iffy(2) is
// read as an if followed by fy(2).
TEST(ScriptConformance, ControlStatements)
{
    // A false if without braces skips a single token. A call counts as one, so if (0) f(); skips
    // all of it, whereas if (0) a = 1; drops only the a, and nothing is assigned. A return inside
    // an if block also stops the statements after the block, but in a loop it ends just that pass.
    RunCases({
        {"a false if skips its block", "x = 0; if (x) { a = 1; } b = 2; print(a, b);", "NULL 2 \n"},
        {"a true if runs its block", "if (1) { a = 1; } print(a);", "1 \n"},
        {"a false if skips one call", "if (0) f(); print(2);", "2 \n"},
        {"a false if skips only the first token", "if (0) a = 1; print(a);", "NULL \n"},
        {"skipping counts nested blocks", "if (0) { if (1) { print(1); } print(2); } print(3);", "3 \n"},
        {"while", "i = 0; while (i < 3) { i = i + 1; } print(i);", "3 \n"},
        {"while continues only on the integer 1",
         "x = 2; while (x) { print(\"two\"); x = 0; } y = \"true\"; while (y) { print(\"string\"); y = 0; }"
         " z = 1 * 1.5 / 1.5; while (z) { print(\"float\"); z = 0; } print(\"done\");",
         "done \n"},
        {"a loop body of one token", "func f() { n = n + 1; print(n); } n = 0; while (n < 3) f(); print(\"end\");",
         "1 \n2 \n3 \nend \n"},
        {"for", "for (i = 0; i < 3; i = i + 1) { print(i); }", "0 \n1 \n2 \n"},
        {"for written with commas never runs", "for (i = 0, i < 3, i = i + 1) { print(i); } print(i);",
         "expression does not reduce to a value\n0 \n"},
        {"nested loops", "i = 0; while (i < 2) { j = 0; while (j < 2) { print(i, j); j = j + 1; } i = i + 1; }",
         "0 0 \n0 1 \n1 0 \n1 1 \n"},
        {"a return in an if block ends the list", "if (1) { print(1); return 0; print(2); } print(3);", "1 \n"},
        {"a return ends only its loop pass", "i = 0; while (i < 3) { i = i + 1; return 7; } print(i);", "3 \n"},
        {"return takes only a literal",
         "x = 3; func f() { return x; } func g() { return \"s\"; } func h() { return 2.5; } print(f(), g(), h());",
         "NULL s 2.5 \n"},
        {"return does not call", "func k() { print(\"k\"); return 1; } func f() { return k(); } print(f());",
         "NULL \n"},
        {"a list's value is its last true statement", "func f() { 5; 0; } func g() { 0; } print(f(), g());",
         "5 NULL \n"},
        {"a final statement without a statement end does nothing", "print(1); print(2)", "1 \n"},
        {"carriage returns are skipped", "x = 1;\r\nif (x)\r\n{\r\n  print(x, \"a\rb\");\r\n}\r\n", "1 a\rb \n"},
        {"keywords are prefixes", "format(1); iffy(2); func fy(v) { print(v); } func mat(v) { print(v + 1); }",
         "2 \n2 \n"},
    });
}

// Parameters are global variables that a call overwrites and puts back; other names assigned in a
// body stay set afterwards. Binding goes by the values that arrive: f(1,,2) gives b the 2, since
// an empty part yields nothing. The recursion row pins down a less obvious result: r(2) and the
// print after it write 0, 1, 1, 1, so the outermost call does not see its own 2 again.
TEST(ScriptConformance, Functions)
{
    // A parameter that is not a variable is reported both before and after the body runs, which is
    // why the message stands on both sides of the output. Token numbers count commas: in f(a, 2)
    // the 2 is token 2. first gives NULL because return accepts only a literal, while sum gets its
    // result from its last true statement.
    RunCases({
        {"parameters are saved and restored",
         "a = 10; b = 20; func f(a, b) { print(a, b); } f(1, 2); print(a, b, ::a, ::b);", "1 2 \n10 20 10 20 \n"},
        {"missing arguments leave parameters alone", "b = 7; func f(a, b) { print(a, b); } f(1); print(b);",
         "1 7 \n7 \n"},
        {"extra arguments are ignored", "func f(a) { print(a); } f(1, 2, 3);", "1 \n"},
        {"empty argument parts give no value", "func f(a, b) { print(a, b); } f(1,,2);", "1 2 \n"},
        {"results", "func first(a, b) { return a; } func sum(a, b) { a + b; } print(first(1, 2), sum(3, 4));",
         "NULL 7 \n"},
        {"calls nested in arguments", "func f(a, b) { a + b; } print(f(1, 2), f(f(1, 2), f(3, 4)));", "3 10 \n"},
        {"variables are global", "func f() { g = 5; } f(); print(g);", "5 \n"},
        {"recursion restores the outer call's arguments",
         "func r(n) { if (n) { r(n + -1); } print(n); } r(2); print(n);", "0 \n1 \n1 \n1 \n"},
        {"deep recursion within the limit", "c = 0; func d() { c = c + 1; if (c < 1000) { d(); } } d(); print(c);",
         "1000 \n"},
        {"a user print is never called", "func print(x) { y = 1; } print(5); print(y);", "5 \nNULL \n"},
        {"unknown function", "g(); x = g(1); print(x);",
         "cannot find reference to g\ncannot find reference to g\nNULL \n"},
        {"arguments are evaluated before the look-up", "g(print(1));", "1 \ncannot find reference to g\n"},
        {"a parameter that is not a variable", "func f(1) { print(9); } f(5);",
         "token 0 is not a variable name\n9 \ntoken 0 is not a variable name\n"},
        {"binding stops at a parameter that is not a variable", "func f(a, 2) { print(a); } f(1, 2); print(a);",
         "token 2 is not a variable name\n1 \ntoken 2 is not a variable name\nNULL \n"},
        {"print yields its count", "x = print(1, \"a\", 2.5); print(x); print();", "1 a 2.5 \n3 \n\n"},
        {"a function defined further down", "f(); func f() { print(1); }", "1 \n"},
        {"a second definition appends its body", "func f() { print(1); } func f() { print(2); } f();", "1 \n2 \n"},
        {"arrays are passed as copies", "func f(v) { v[0] = 9; print(v); } a[0] = 1; f(a); print(a);",
         "Array { [0]=9 } \nArray { [0]=1 } \n"},
    });
}

// Reading an element grows the array just as writing does, so print(b[3]) leaves four NULL
// elements. Several rows assign between an array and its own parts; there the value has to be
// taken before the target grows or is replaced, as a = a[0] would otherwise lose its source.
TEST(ScriptConformance, Arrays)
{
    // Element counts add up over all variables: a[600000] holds 600001 elements, and b[500000]
    // would add 500001 for 1100002 in all, more than the 1048576 that the largest single array
    // takes.
    RunCases({
        {"assigning an element grows the array", "a[2] = 5; print(a);", "Array { [0]=NULL [1]=NULL [2]=5 } \n"},
        {"reading an element grows the array", "print(b[3]); print(b);",
         "NULL \nArray { [0]=NULL [1]=NULL [2]=NULL [3]=NULL } \n"},
        {"nested arrays", "a[1][0] = 7; a[0] = \"x\"; print(a, a[1][0]);", "Array { [0]=x [1]=Array { [0]=7 } } 7 \n"},
        {"copies are deep", "a[0][0] = 1; b = a; b[0][0] = 2; print(a, b);",
         "Array { [0]=Array { [0]=1 } } Array { [0]=Array { [0]=2 } } \n"},
        {"equality", "a[0] = 1; b[0] = 1; print(a == b); b[1] = 2; print(a == b, a == 1);", "1 \n0 0 \n"},
        {"a subscript that is not a number means the array itself", "a = 5; print(a[x]);", "5 \n"},
        {"an element of a number", "a = 5; a[1] = 2; print(a);", "Array { [0]=NULL [1]=2 } \n"},
        {"a name after a subscript starts afresh", "b = 3; print(a[1]b); print(a);",
         "3 \nArray { [0]=NULL [1]=NULL } \n"},
        {"an element gets an element of the same array as it grows", "a[0] = 3; a[5] = a[0]; print(a);",
         "Array { [0]=3 [1]=NULL [2]=NULL [3]=NULL [4]=NULL [5]=3 } \n"},
        {"an array gets one of its own elements", "a[0][0] = 4; a = a[0]; print(a);", "Array { [0]=4 } \n"},
        {"an element gets its whole array", "x[0] = 1; x[0] = x; print(x);", "Array { [0]=Array { [0]=1 } } \n"},
        {"the largest array", "a[1048575] = 2; print(a[1048575], a[0]);", "2 NULL \n"},
        {"subscripts reach as far as the memory limit", "a[600000] = 1; print(a[600000]); b[500000] = 2;",
         "1 \ntoo many array elements in b[500000]\n"},
    });
}

// Postfix ++ yields the value after the increment: with x at 2, y = x++ leaves both at 3. The
// prefix form works at the start of a list or group, hence the parentheses in y = (++x).
// Incrementing behaves like + 1, so "ab" becomes "ab1" and null stays null.
TEST(ScriptConformance, Increments)
{
    RunCases({
        {"postfix", "x = 1; x++; print(x); y = x++; print(x, y);", "2 \n3 3 \n"},
        {"prefix at the start of a list or group", "x = 1; ++x; print(x); y = (++x); print(x, y);", "2 \n3 3 \n"},
        {"a string gets a 1 appended", "s = \"ab\"; s++; print(s);", "ab1 \n"},
        {"a float", "x = 1.5; x++; print(x);", "2.5 \n"},
        {"null stays null", "n++; print(n);", "NULL \n"},
        {"a literal", "print(5++);", "6 \n"},
        {"an element of the array incremented with it", "a[0] = 1; a[1] ++ a; print(a); b[1] ++ b; print(b);",
         "NULL \nNULL \n"},
    });
}

TEST(ScriptConformance, PrintFormatting)
{
    RunCases({
        {"each value and a blank", "print(1, \"a\", 2.5);", "1 a 2.5 \n"},
        {"floats in six significant digits", "print(pi, 10 / 2, 1000000 / 1, 1 / 3, 123456789 / 1, 0.0001 / 1);",
         "3.14159 5 1e+06 0.333333 1.23457e+08 0.0001 \n"},
        {"negative numbers", "print(-4, -2.5);", "-4 -2.5 \n"},
        {"no arguments", "print();", "\n"},
        {"null", "print(x);", "NULL \n"},
    });
}

// The files of a row run in order on one interpreter, so variables, definitions and even an
// unclosed function body pass from one to the next.
TEST(ScriptConformance, Files)
{
    // The zero-byte row needs the s suffix. Without it the text would be converted from a C
    // string, which ends at the zero byte, and the script would never contain print(2).
    struct FileCase {
        const char* what;
        std::vector<ScriptFile> files;
        std::string expected;
    } cases[] = {
        {"loading keeps only the definitions",
         {{ScriptFile::Load, "func f() { print(1); } print(2);"}, {ScriptFile::Run, "f();"}},
         "1 \n"},
        {"variables carry over", {{ScriptFile::Run, "x = 5;"}, {ScriptFile::Run, "print(x);"}}, "5 \n"},
        {"an open definition continues in the next file",
         {{ScriptFile::Load, "func f(x) { print(x);"}, {ScriptFile::Run, "} f(3);"}},
         "3 \n"},
        {"a missing file changes nothing",
         {{ScriptFile::Run, "x = 1;"}, {ScriptFile::Missing, ""}, {ScriptFile::Run, "print(x);"}},
         "1 \n"},
        {"text after a zero byte is ignored", {{ScriptFile::Run, "print(1);\0print(2);"s}}, "1 \n"},
    };
    for (const FileCase& c : cases)
        EXPECT_EQ(RunScripts(c.files), c.expected) << c.what;
}

// Each of these once crashed, hung or read memory it did not own; each must
// end with its message, and the script goes on where it can.
TEST(ScriptConformance, FaultsEndWithAMessage)
{
    // Where a message stands relative to printed output shows when the fault is found. An
    // unterminated string is reported before print(1) runs, but a return with nothing after it
    // only once it is reached, after the 1. Thirty-three passes of x[0] = x give two messages, so
    // 31 succeed and nesting stops at 32 levels. The overlong string gives one message because s
    // turns to NULL, and NULL + NULL stays NULL without complaint.
    RunCases({
        {"two operands side by side", "a != b; print(9);", "expression does not reduce to a value\n9 \n"},
        {"a prefix increment after an operator", "x = 1; y = ++x; print(x, y);",
         "expression does not reduce to a value\n2 NULL \n"},
        {"not after an operator", "x = !y; print(x);", "expression does not reduce to a value\nNULL \n"},
        {"a name followed by digits", "x1 = 5; print(x);", "expression does not reduce to a value\nNULL \n"},
        {"a stray closing parenthesis", "x = 1); print(x);", "expression does not reduce to a value\n1 \n"},
        {"a lone closing parenthesis", ");", "expression does not reduce to a value\n"},
        {"a header with two parts", "if (1, 2) print(1); print(2);", "expression does not reduce to a value\n2 \n"},
        {"an unclosed parenthesis", "x = (1 + 2; print(x);", "missing ) in expression\nNULL \n"},
        {"an unterminated string", "print(1); x = \"abc", "unterminated string\n1 \n"},
        {"a string ending in an apostrophe", "print(1); x = \"ab'", "unterminated string\n1 \n"},
        {"an unterminated string inside a call", "print(2); print(\"ab", "unterminated string\n2 \n"},
        {"a subscript cut off after its bracket", "print(1); a[", "unterminated subscript in a[\n1 \n"},
        {"a subscript cut off after its digits", "print(1); a[12", "unterminated subscript in a[12\n1 \n"},
        {"return as the last token", "print(1); return ", "1 \nnothing follows return\n"},
        {"a function body ending in return", "f(); print(2); func f() { return ", "nothing follows return\n2 \n"},
        {"a skipped block never closed", "if (0) { print(1);", "missing } after if\n"},
        {"a loop block never closed", "i = 0; while (i < 2) { i = i + 1; print(i);", "missing } after loop\n1 \n2 \n"},
        {"a loop header at the end", "print(1); while (1)", "1 \nmissing loop body\n"},
        {"a for header at the end", "for (i = 0; i < 1; i = i + 1)", "missing loop body\n"},
        {"a false if at the end", "if (0)", "missing statement after if\n"},
        {"a minus sign alone", "x = -; print(x);", "number without digits: -\nNULL \n"},
        {"a point alone", "x = .; print(x);", "number without digits: .\nNULL \n"},
        {"two minus signs", "x = --; print(x);", "number without digits: --\nNULL \n"},
        {"subtraction written with blanks", "print(3 - 1);",
         "number without digits: -\nexpression does not reduce to a value\nNULL \n"},
        {"remainder by zero", "print(7 % 0, 7 % 0.5);", "remainder by zero\nremainder by zero\nNULL NULL \n"},
        {"remainder of the smallest integer by -1", "print(-2147483648 % -1);",
         "remainder of -2147483648 by -1 overflows\nNULL \n"},
        {"floats beyond the integer range saturate",
         "print(2 ^ 31, 2 ^ 40, -2 ^ 33, 7 % 99999999999, 99999999999 % 10);",
         "2147483647 2147483647 -2147483648 7 7 \n"},
        {"a NaN converts to 0", "x = 0 / 0; print(x % 3);", "0 \n"},
        {"a reference that designates nothing", "x = a[1); print(x);", "cannot resolve reference a[1)\nNULL \n"},
        {"an element whose array a call grows", "func f() { a[100] = 1; return 5; } a[0] = 1; a[0] = f(); print(a[0]);",
         "5 \n"},
        {"a negative subscript", "a[-1] = 5; print(a);", "subscript -1 is out of range\nNULL \n"},
        {"subscripts without digits", "a[-] = 1; b = a[.]; print(a, b);",
         "subscript - is not an integer\nsubscript . is not an integer\nNULL NULL \n"},
        {"subscripts beyond the largest array", "a[1048576] = 1; a[99999999999] = 1; print(a);",
         "subscript 1048576 is out of range\nsubscript 99999999999 is out of range\nNULL \n"},
        {"arrays nested too deeply", "x[0] = 1; i = 0; while (i < 33) { x[0] = x; i = i + 1; } print(i);",
         "arrays nested too deeply\narrays nested too deeply\n33 \n"},
        {"a copy past the memory limit",
         "a[65535] = 0; b[0] = a; b[1] = a; c[0] = b; c[1] = b; d[0] = c; d[1] = c; e[0] = d; e[1] = d; f = e; "
         "print(f);",
         "memory limit reached\n"},
        {"a string too long", "s = \"x\"; i = 0; while (i < 30) { s = s + s; i = i + 1; } print(i, s);",
         "string too long\n30 NULL \n"},
        {"endless recursion", "func f() { f(); } f(); print(1);", "call depth limit reached in f\n"},
    });
}

namespace {

std::string Repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// Distinct variable names made of letters only: va, vb, ..., vaa, ...
std::string Name(int i)
{
    // The v keeps a name from starting with a keyword, since keywords match as prefixes. Digits
    // are avoided because a name followed by digits, such as x1, does not read as one name.
    std::string name = "v";
    // The body runs at least once so that 0 gives va. Letters come lowest place first: 26 adds a
    // and then b, giving vab.
    do {
        name += static_cast<char>('a' + i % 26);
        i /= 26;
    } while (i > 0);
    return name;
}

} // namespace

// Nesting that the text can make as deep as it likes must stop before the
// C++ stack runs out.
TEST(ScriptConformance, DeepNestingStops)
{
    const int deep = ScriptInterpreter::maxRunNesting + 100;
    std::string loops;
    // Each loop needs a name of its own. It starts as null, so the negation gives the integer 1
    // and the loop is entered; with one shared name the outer loop's assignment would keep the
    // inner loops from starting.
    for (int i = 0; i < deep; ++i)
        loops += "while (!" + Name(i) + ") { " + Name(i) + " = 1; ";
    loops += Repeat("} ", deep) + "print(1);";
    std::string subscripts = "a" + Repeat("[0]", 33) + " = 1; print(a);";
    auto parentheses = [](int n) { return "x = " + Repeat("(", n) + "1" + Repeat(")", n) + "; print(x);"; };

    // Calls nested past 200 in the text lose what lies deeper. The innermost remaining print has
    // no arguments and writes an empty line, its count 0 is printed by the next, and the other 198
    // print 1, which makes 200 lines.
    RunCases({
        {"parentheses in an expression", parentheses(deep), "nested too deeply to run\n"},
        {"parentheses within the limit", parentheses(ScriptInterpreter::maxRunNesting - 10), "1 \n"},
        {"parentheses of calls in the text", Repeat("print(", 250) + Repeat(")", 250) + ";",
         "parentheses nested too deeply\n\n0 \n" + Repeat("1 \n", 198)},
        {"loops inside loops", loops, "nested too deeply to run\n"},
        {"subscripts", subscripts, "too many subscripts in a" + Repeat("[0]", 33) + "\nNULL \n"},
    });
}

// Recursion of every shape ends with a message before the stack runs out,
// even with half the 8 MB stack a program's main thread has; the second
// file shows how deep it went.
TEST(ScriptConformance, DeepRecursionEndsWithAMessage)
{
    const int deep = ScriptInterpreter::maxRunNesting + 100;
    // Recursion is stopped by whichever limit is met first: 1000 calls, or the nesting limit when
    // a call adds further levels through arguments, blocks or parentheses.
    const std::string depth = "call depth limit reached in f\n";
    const std::string nesting = "nested too deeply to run\n";
    struct FileCase {
        const char* what;
        // The counts 733 and 550 follow from how much nesting one recursion adds, so a change to
        // how nesting is counted shifts them.
        std::string script, expected;
    } cases[] = {
        {"a call as a statement", "func f() { c = c + 1; f(); } f();", depth + "1000 \n"},
        {"a call as an operand", "func f() { c = c + 1; x = f(); } f();", depth + "1000 \n"},
        {"a call with parameters", "func f(a, b) { c = c + 1; f(a, b); } f(1, 2);", depth + "1000 \n"},
        {"a call as an argument", "func f() { c = c + 1; print(f()); } f();", nesting + "733 \n"},
        {"a call as an argument of an operand", "func g(v) { v; } func f() { c = c + 1; x = g(f()); } f();",
         nesting + "733 \n"},
        {"a call in a loop", "func f() { c = c + 1; while (1) { f(); } } f();", nesting + "733 \n"},
        {"a call in a loop of one statement", "func f() { c = c + 1; while (1) f(); } f();", depth + "1000 \n"},
        {"a call in parentheses", "func f() { c = c + 1; x = (1 + (f())); } f();", nesting + "550 \n"},
        {"parentheses", "x = " + Repeat("(", deep) + "1" + Repeat(")", deep) + "; c = 1;", nesting + "0 \n"},
    };
    for (const FileCase& c : cases) {
        // The same text is expected on both stacks, so the limits must trip before 4 MiB is used
        // up and may not depend on the stack's size.
        for (size_t stack : {8u << 20, 4u << 20}) {
            scripttest::RunOptions options;
            options.stackBytes = stack;
            // The first file sets c before recursing and the second prints it after that run has
            // ended, which works because variables survive an aborted run. In the row of bare
            // parentheses c = 1 is never reached, so c is still 0.
            EXPECT_EQ(scripttest::RunScriptsWith(
                          {{ScriptFile::Run, "c = 0; " + c.script}, {ScriptFile::Run, "print(c);"}}, options)
                          .written,
                      c.expected)
                << c.what << ", stack of " << stack << " bytes";
        }
    }
}

// The limits as the README states them, at their edges.
TEST(ScriptConformance, StatedLimitsHold)
{
    const std::string longest(ScriptValue::maxStringBytes, 'x');
    auto calls = [](int n) { return Repeat("print(", n) + "1" + Repeat(")", n) + ";"; };
    struct LimitCase {
        const char* what;
        // The parenthesis of an if header takes one of the 200 levels, leaving 199 for calls. With
        // 200 calls inside the header the deepest is dropped: an empty line, a 0 and 197 lines of
        // 1 make 199 lines before the 2.
        std::string script, expected;
    } cases[] = {
        {"a string literal of the longest length",
         "s = \"" + longest + "\"; t = s + \"\"; u = s + 1; print(t == s, u);", "string too long\n1 NULL \n"},
        {"a string literal longer than that", "s = \"" + longest + "x\"; print(s);", "string too long\nNULL \n"},
        {"the largest subscript while nothing else is held", "a[1048575] = 2; print(a[1048575]);", "2 \n"},
        {"the largest subscript beside a string literal", "a[1048575] = 1; print(\"a ok\");",
         "too many array elements in a[1048575]\n"},
        {"calls nested as deep as the text may", calls(200), Repeat("1 \n", 200)},
        {"calls nested deeper", calls(201), "parentheses nested too deeply\n\n0 \n" + Repeat("1 \n", 198)},
        {"a header and calls nested as deep as the text may",
         "if (" + Repeat("print(", 199) + "1" + Repeat(")", 199) + ") print(2);", Repeat("1 \n", 199) + "2 \n"},
        {"a header and calls nested deeper", "if (" + Repeat("print(", 200) + "1" + Repeat(")", 200) + ") print(2);",
         "parentheses nested too deeply\n\n0 \n" + Repeat("1 \n", 197) + "2 \n"},
        {"grouping parentheses deeper than calls may nest",
         "x = " + Repeat("(", 1000) + "1" + Repeat(")", 1000) + "; print(x);", "1 \n"},
    };
    for (const LimitCase& c : cases) {
        std::string written = RunScript(c.script);
        // A row that fails may have written a string of the longest length, so the message is cut
        // to 300 characters and the script is left out.
        EXPECT_TRUE(written == c.expected) << c.what << "\nwrote: " << written.substr(0, 300);
    }
}

// Growing arrays through subscripts ends the run once the values would hold
// more elements than the limit; arrays given up no longer count.
TEST(ScriptConformance, ArrayGrowthIsBounded)
{
    // Each row takes 65537 elements, so the last row passes the bound.
    const size_t rows = ScriptInterpreter::maxHeldElements / 65536;
    // fill(2) gives a[0][65535] = 0; a[1][65535] = 1; so the last element of a row holds the row's
    // own index, and the second file can tell by that value which row was the last to fit.
    auto fill = [](size_t n) {
        std::string text;
        for (size_t i = 0; i < n; ++i)
            text += "a[" + std::to_string(i) + "][65535] = " + std::to_string(i) + "; ";
        return text;
    };
    const std::string last = std::to_string(rows - 1), before = std::to_string(rows - 2);
    const std::string refused = "too many array elements in a[" + last + "][65535]\n";
    // After one row fewer, f gives up c and takes all the room but one
    // element, so c[5] cannot grow again once f has returned.
    const std::string room = std::to_string(65535 - rows);

    // The second file shows what the ended run left.
    struct FileCase {
        const char* what;
        // In the row where a call gives up c, take the limit as rows * 65536 elements. The rows -
        // 1 filled rows hold (rows - 1) * 65537 and leave 65537 - rows. d[room] takes room + 1 =
        // 65536 - rows of them, which leaves one, too few for the six elements of c[5].
        std::string script, after, expected;
    } cases[] = {
        // clang-format off
        {"growth past the bound", fill(rows) + "print(1);", "print(a[" + before + "][65535], a[" + last + "]);",
         refused + before + " NULL \n"},
        {"arrays given up no longer count", fill(rows), "a = 0; b[65535] = 2; print(b[65535]);", refused + "2 \n"},
        {"an element whose array a call gives up",
         fill(rows - 1) + "func f() { c = 0; d[" + room + "] = 1; return 7; } c[5] = f(); print(1);",
         "print(c, d[0]);", "too many array elements in c[5]\n0 NULL \n"},
    };
    // clang-format on
    for (const FileCase& c : cases)
        EXPECT_EQ(RunScripts({{ScriptFile::Run, c.script}, {ScriptFile::Run, c.after}}), c.expected) << c.what;
}

// Every way of copying a value counts against the same limit as growth:
// each of these would take gigabytes.
TEST(ScriptConformance, CopiesCountAgainstTheMemoryLimit)
{
    // Near a fifth of the limit each.
    const std::string d = "d[0][65535] = 0; d[1][65535] = 0; d[2][65535] = 0; ";
    const std::string s = "s = \"x\"; i = 0; while (i < 20) { s = s + s; i = i + 1; } ";
    std::string toNames, concatenated;
    for (int i = 0; i < 100; ++i) {
        // Half of the hundred names get a copy of d and half a copy of s, so arrays and strings
        // have to count towards one total.
        toNames += Name(i) + " = " + (i < 50 ? "d" : "s") + "; ";
        concatenated += Name(i) + " = s + " + std::to_string(i) + "; ";
    }
    // In the row about arguments, f has one parameter but is passed three values. The surplus ones
    // are bound to nothing, yet they are evaluated and count while the call lasts, so the memory
    // limit is met before the call depth limit.
    RunCases({
        {"whole arrays and strings assigned to names", d + s + toNames, "memory limit reached\n"},
        {"an array copied into its own elements", "x[0] = 1; while (1) { x[1] = x; x[2] = x; }",
         "memory limit reached\n"},
        {"arguments held by calls", d + "func f(v) { f(v, d, d); } f(1);", "memory limit reached\n"},
        {"values of parenthesised groups", d + "x = ((d) + (d) + (d) + (d) + (d) + (d) + (d) + (d));",
         "memory limit reached\n"},
        {"strings made by concatenation", s + concatenated, "memory limit reached\n"},
        {"a string literal copied", "func f(v) { f(v, \"" + std::string(1 << 20, 'x') + "\"); } f(1);",
         "memory limit reached\n"},
    });
}
