// Tests ScriptInterpreterParse.cpp, with DumpTokens of ScriptToken.cpp that
// shows its token lists: the lists, the literals and the function table.
#include "script/ScriptInterpreter.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

namespace {

// Gives the token list as one string, so that a single comparison covers order, kinds and spacing.
// In it a variable stands as >x<, a call as f( and a literal as its bare value.
std::string Dump(const std::vector<ScriptToken>& tokens)
{
    std::ostringstream out;
    DumpTokens(out, tokens);
    return out.str();
}

// Takes the text by value because the interpreter's Parse empties the string it is given; the copy
// lets callers pass literals. Cut-off or malformed text must still return 1 and be used up to its
// end.
std::vector<ScriptToken> Parse(ScriptInterpreter& interpreter, std::string text)
{
    std::vector<ScriptToken> tokens;
    EXPECT_EQ(interpreter.Parse(tokens, text), 1);
    EXPECT_TRUE(text.empty());
    return tokens;
}

} // namespace

TEST(ScriptParser, TokenLists)
{
    // Spacing decides some splits. In "x-1 x - 1" the first minus joins the name, giving >x-< and
    // 1, while the one standing alone is a number without digits and gives NULL. Likewise a[3][4]
    // is one name, but a[ 3] breaks at the space.
    struct Case {
        const char* text;
        // Compared to the letter, with the two spaces before a comma and the line break after a
        // statement end. The end that follows the condition of if, while or for is in the list
        // even where the text has no semicolon.
        const char* dump;
    } cases[] = {
        {"x = 3;", ">x< = 3 ;\n"},
        {"f(1,2);", "f( 1  , 2 ) ;\n"},
        {"a!=b", ">a< ! = >b< "},
        {"a<=b>=c<d>e==f", ">a< <= >b< >= >c< < >d< > >e< == >f< "},
        {"x-1 x - 1", ">x-< 1 >x< NULL 1 "},
        {"format(1) iffy(1) whiles(2)", "mat( 1 ) fy( 1 ) s( 2 ) "},
        {"f()", "f( ) "},
        {"f( \t)", "f( ) "},
        {"if()", "if( ) ;\n"},
        {"f(1,,2)", "f( 1  ,  , 2 ) "},
        {"print(\"a'\"b\")", "print( a\"b ) "},
        {"a [1] [ ] & | ,", ">a< 1 "},
        {"a[3][4] a[ 3]", ">a[3][4]< >a[ < 3 "},
        {"while(x){y;}", "while( >x< ) ;\n{;\n>y< ;\n};\n"},
        {"for(i=0; i<10; i=i+1)", "for( >i< = 0 ;\n>i< < 10 ;\n>i< = >i< + 1 ) ;\n"},
        {"for (a, b)", "for( >a<  ; >b< ) ;\n"},
        {"return 5; return5 returnx", "5 ;\n>return< 5 >returnx< "},
        {"while x;", ">x< ;\n"},
        {"f(\"a, b\", g(1, 2), \")\")", "f( a, b  , g( 1  , 2 )  , ) ) "},
        {"f(1, (2, 3))", "f( 1  , ( 2 3 ) ) "},
        {"f(1", "f( ) "},
        {"f(12", "f( 1 ) "},
        {"x\r=\r1;", ">x< = 1 ;\n"},
    };
    for (const Case& c : cases) {
        // A new interpreter for each case, so that no function or open definition carries over.
        ScriptInterpreter interpreter;
        EXPECT_EQ(Dump(Parse(interpreter, c.text)), c.dump) << "text: " << c.text;
    }
}

// A literal is read as a float and becomes an Integer when it is whole and fits 32 bits. So 2.0 is
// an Integer, while 2147483647 rounds up to 2147483648, no longer fits and stays a Float. In
// 1-2.3.4 the whole run is one token, of which only the leading 1 counts.
TEST(ScriptParser, NumberLiterals)
{
    struct Case {
        const char* text;
        int32_t kind;
        double value;
    } cases[] = {
        // clang-format off
        {"2.0", ScriptValue::Integer, 2},        {"2.5", ScriptValue::Float, 2.5},   {".5", ScriptValue::Float, 0.5},
        {"-4", ScriptValue::Integer, -4},        {"1-2.3.4", ScriptValue::Integer, 1}, {"1.5.2", ScriptValue::Float, 1.5},
        {"16777217", ScriptValue::Integer, 16777216}, {"-2147483648", ScriptValue::Integer, -2147483648.0},
        {"2147483647", ScriptValue::Float, 2147483648.0}, {"-0", ScriptValue::Integer, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        ScriptInterpreter interpreter;
        std::vector<ScriptToken> tokens = Parse(interpreter, c.text);
        ASSERT_EQ(tokens.size(), 1u) << c.text;
        EXPECT_EQ(tokens[0].kind, ScriptToken::ValueLiteral) << c.text;
        const ScriptValue& v = tokens[0].value;
        ASSERT_EQ(v.kind, c.kind) << c.text;
        EXPECT_EQ(v.kind == ScriptValue::Integer ? v.number.i : v.number.f, c.value) << c.text;
    }
}

// Number characters read as the standard stream extraction of a float
// reads them; every text of up to five of them, and some long ones.
TEST(ScriptParser, NumberLiteralsReadAsTheStreamReads)
{
    // The ends of the float range: 41 nines and -1e45 overflow, 1e-51 underflows and 7e-41 is
    // subnormal. 1e30 is whole but too large for an Integer, and -2147483649 rounds to
    // -2147483648, which just fits.
    std::vector<std::string> texts = {"99999999999999999999999999999999999999999",
                                      "-1" + std::string(45, '0'),
                                      "0." + std::string(50, '0') + "1",
                                      "0." + std::string(40, '0') + "7",
                                      "1" + std::string(30, '0') + ".5",
                                      "16777217",
                                      "-2147483649"};
    const char alphabet[] = "019.-";
    for (size_t length = 1; length <= 5; ++length) {
        size_t count = 1;
        for (size_t i = 0; i < length; ++i)
            count *= 5;
        // Counts through the texts of one length by reading n in base 5, lowest digit first: for
        // length 2, n = 7 gives digits 2 and 1, the text "91".
        for (size_t n = 0; n < count; ++n) {
            std::string text;
            for (size_t i = 0, m = n; i < length; ++i, m /= 5)
                text += alphabet[m % 5];
            texts.push_back(text);
        }
    }
    for (const std::string& text : texts) {
        std::istringstream in(text);
        float expected = 0.0f;
        in >> expected;
        // Failure alone does not mean that digits were missing: overflow fails too, but stores the
        // largest finite float, whereas a text like "-." leaves 0.
        bool digits = !(in.fail() && expected == 0.0f);
        ScriptInterpreter interpreter;
        testsupport::StderrCapture capture;
        capture.Start();
        std::vector<ScriptToken> tokens = Parse(interpreter, text);
        std::string message = capture.Stop();
        ASSERT_EQ(tokens.size(), 1u) << text;
        const ScriptValue& v = tokens[0].value;
        if (!digits) {
            EXPECT_EQ(message, "number without digits: " + text + "\n");
            EXPECT_EQ(v.kind, ScriptValue::Null) << text;
            continue;
        }
        // The upper bound is exclusive because 2147483648 is one past the largest int32_t; the
        // cast below is only defined within these bounds.
        bool whole = expected == std::trunc(expected) && expected >= -2147483648.0f && expected < 2147483648.0f;
        ASSERT_EQ(v.kind, whole ? ScriptValue::Integer : ScriptValue::Float) << text;
        if (whole)
            EXPECT_EQ(v.number.i, static_cast<int32_t>(expected)) << text;
        else
            EXPECT_EQ(std::memcmp(&v.number.f, &expected, sizeof expected), 0) << text << " " << v.number.f;
    }
}

// A definition goes to the function table and only the text after it reaches the list. Each
// parameter is followed by a # in the dump, and the body keeps its outer braces.
TEST(ScriptParser, FunctionDefinitionsLeaveTheList)
{
    ScriptInterpreter interpreter;
    EXPECT_EQ(Dump(Parse(interpreter, "func add(a, b) { return a; } x;")), ">x< ;\n");
    const ScriptFunction& add = interpreter.functions["add"];
    EXPECT_EQ(Dump(add.params), ">a< #>b< #");
    EXPECT_EQ(Dump(add.body), "{;\n>a< ;\n};\n");
    EXPECT_EQ(interpreter.currentFunction, nullptr);
}

// An open body outlives a Parse call: currentFunction stays set, so the next text goes on filling
// f until its closing brace. Defining f again replaces the parameters but appends the new block to
// the old body.
TEST(ScriptParser, DefinitionsContinueAndAppend)
{
    ScriptInterpreter interpreter;
    EXPECT_TRUE(Parse(interpreter, "func f(x) { y;").empty());
    EXPECT_EQ(interpreter.currentFunction, &interpreter.functions["f"]);
    EXPECT_EQ(Dump(Parse(interpreter, "} z;")), ">z< ;\n");
    EXPECT_EQ(interpreter.currentFunction, nullptr);
    Parse(interpreter, "func f(p, q) { w; }");
    const ScriptFunction& f = interpreter.functions["f"];
    EXPECT_EQ(Dump(f.params), ">p< #>q< #");
    EXPECT_EQ(Dump(f.body), "{;\n>y< ;\n};\n{;\n>w< ;\n};\n");
}

// The message quotes a broken subscript or number as far as it was read. In "ab' the quote mark '
// takes the next character literally, and here none follows.
TEST(ScriptParser, CutOffTextGivesNullLiteralsAndAMessage)
{
    struct Case {
        const char* text;
        const char* dump;
        const char* message;
    } cases[] = {
        {"x = \"abc", ">x< = NULL ", "unterminated string\n"},
        {"x = \"ab'", ">x< = NULL ", "unterminated string\n"},
        {"x = a[", ">x< = NULL ", "unterminated subscript in a[\n"},
        {"x = a[12", ">x< = NULL ", "unterminated subscript in a[12\n"},
        {"x = -", ">x< = NULL ", "number without digits: -\n"},
        {"func f[", "", "unterminated subscript in f[\n"},
    };
    for (const Case& c : cases) {
        ScriptInterpreter interpreter;
        testsupport::StderrCapture capture;
        capture.Start();
        std::string dump = Dump(Parse(interpreter, c.text));
        EXPECT_EQ(capture.Stop(), c.message) << c.text;
        EXPECT_EQ(dump, c.dump) << c.text;
    }
}
