/*
 * Builds a script's text by weighted random choice, all of it drawn from the one generator, so the
 * seed and the rich flag fix the text. Script writes three functions and then two runs of
 * top-level statements. Statements and Statement call each other one level deeper for each block,
 * and Expression strings tokens together without regard to whether they parse. Since each draw
 * moves the shared generator on, adding, dropping or reordering one changes all that follows for
 * the same seed.
 */
#include "tests/script/ScriptMaker.h"

namespace scripttest {

std::string ScriptMaker::Script()
{
    std::string text;
    for (const char* name : {"f", "g", "h"}) {
        std::string params;
        for (int n = Pick(4); n > 0; --n)
            params += std::string(params.empty() ? "" : ", ") + Choose({"a", "b", "c", "1", "x"});
        std::string body = Statements(1);
        text += std::string("func ") + name + "(" + params + ") { " + body + " } ";
    }
    if (rich) {
        // Recursion that ends, recursion that does not, and a function whose
        // parameter is an array it grows.
        text += "func r(n, m) { if (n) { r(n + -1, m + n); } s = s + m; return 1; } ";
        text += "func z() { c = c + 1; z(); } ";
        text += "func w(v) { v[2] = v; print(v == a); } ";
    }
    std::string first = Statements(0);
    text += first + " " + Statements(0);
    if (rich && Chance(10)) {
        // Text cut off, and the limits that take more than a statement.
        std::string deep = "1";
        for (int i = 0; i < 201; ++i)
            deep = "print(" + deep + ")";
        text += Choose({" x = \"abc", " a[", " a[12", " while (1)", " if (0)", " return ", " f(1", " x = (1 + 2;",
                        " func q(a) { print(a);", " print(1)", " m[0][400000] = 1; m[1] = m[0]; m[2] = m; print(2);",
                        " g[1048575] = 1; print(3);",
                        " a[0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0]"
                        "[0][0][0] = 1;"});
        if (Chance(10))
            text += " " + deep + ";";
    }
    return text;
}

// A call saves the outer value of its parameter a under ::a and restores it from there, so the
// names with :: let a script read or overwrite a saved value.
std::string ScriptMaker::Name()
{
    if (rich)
        return Choose({"a",       "b",    "c",          "s",    "x",   "n",    "t",   "a[0]",  "a[1]",
                       "b[2][1]", "a[x]", "a[1]b",      "a[1)", "::a", "::n",  "x-",  "c[-1]", "d[70000]",
                       "a[2][0]", "e[3]", "a[0][0][0]", "true", "pi",  "a[-]", "a[.]"});
    return Choose({"a", "b", "c", "s", "x", "a[0]", "a[1]", "b[2][1]", "a[x]", "a[1]b", "a[1)", "::a", "x-", "c[-1]",
                   "d[70000]"});
}

std::string ScriptMaker::Literal()
{
    if (rich)
        return Choose({"0",        "1",    "2",         "-1",          "2.5",        "0.5",         "3",   "\"s\"",
                       "\"true\"", "\"\"", "-",         "99999999999", "2147483647", "-2147483648", "0.1", "16777217",
                       "1.5.2",    ".",    "\"x'\"y\"", "\"a, b\"",    "\"(\"",      "7",           "-0.5"});
    return Choose({"0", "1", "2", "-1", "2.5", "0.5", "3", "\"s\"", "\"true\"", "\"\"", "-"});
}

// Parentheses are drawn like any other operator, each 1 time in 20, so they balance only by
// chance.
std::string ScriptMaker::Operator()
{
    return Choose(
        {"(", ")", "++", "--", "^", "*", "/", "%", "+", "-", "!", "&&", "||", "<=", "<", ">=", ">", "==", "!=", "="});
}

std::string ScriptMaker::Expression(int depth)
{
    std::string text;
    for (int n = 1 + Pick(7); n > 0; --n) {
        int k = Pick(100);
        // Out of 100, names take 30, literals 20, operators 35 and calls 15. From depth 2 on the
        // share of calls goes to names, which ends the recursion: f(g(a)) is the deepest nesting
        // of calls.
        if (k < 30 || (k >= 85 && depth >= 2)) {
            text += Name();
        } else if (k < 50) {
            text += Literal();
        } else if (k < 85) {
            text += Operator();
        } else {
            std::string name = rich ? Choose({"f", "g", "h", "print", "k", "r", "r", "w", "z"})
                                    : Choose({"f", "g", "h", "print", "k"});
            std::string args;
            for (int a = Pick(4); a > 0; --a) {
                std::string arg = Expression(depth + 1);
                args += (args.empty() ? "" : ", ") + arg;
            }
            text += name + "(" + args + ")";
        }
        text += " ";
    }
    return text;
}

// Each random choice is made in a statement of its own, so that the scripts
// do not depend on the order in which a compiler evaluates operands.
std::string ScriptMaker::Statement(int depth)
{
    if (rich && Chance(20))
        return RicherStatement(depth);
    int k = Pick(100);
    // Past depth 2 only an expression is left, which bounds the blocks of a plain script.
    // RicherStatement has no such test, but its two block forms come up in 2 of 17 cases of a 20%
    // branch, so its nesting dies out.
    if (k < 55 || depth > 2)
        return Expression() + ";";
    // Drawn even for the shapes below that drop it; moving it into the branches would change the
    // script of every seed.
    std::string condition = Expression();
    if (k < 65) {
        std::string body = Statements(depth + 1);
        return "if (" + condition + ") { " + body + " }";
    }
    if (k < 72) {
        std::string then = Expression();
        return "if (" + condition + ") " + then + ";";
    }
    // Name gives neither i nor j, but a nested loop may share the counter. An inner loop on i with
    // one pass leaves i at 1, so an outer loop of three passes around it keeps going.
    if (k < 82) {
        std::string v = Choose({"i", "j"});
        std::string passes = std::to_string(1 + Pick(4));
        std::string body = Statements(depth + 1);
        return v + " = 0; while (" + v + " < " + passes + ") { " + v + " = " + v + " + 1; " + body + " }";
    }
    if (k < 88) {
        std::string passes = std::to_string(1 + Pick(3));
        std::string body = Statements(depth + 1);
        return "for (j = 0; j < " + passes + "; j = j + 1) { " + body + " }";
    }
    if (k < 92) {
        std::string body = Expression();
        return "while (" + condition + ") " + body + ";";
    }
    if (k < 96)
        return "return " + Literal() + ";";
    // With Name this can become s = s + s, where the value appended is the variable being changed.
    std::string added = Chance(50) ? Literal() : Name();
    return "s = s + " + added + ";";
}

// The statements a richer script adds: the shapes that scripts commonly
// take, and those that reach the limits.
std::string ScriptMaker::RicherStatement(int depth)
{
    // All three are drawn for every case, used or not, and in this order, since declarators are
    // evaluated from left to right.
    std::string v = Name(), w = Name(), lit = Literal();
    // Gives 0 to 16, with 16 left to default; a new case needs a larger number here.
    switch (Pick(17)) {
    case 0: return v + " = " + w + ";";
    case 1: return v + " = " + w + " + " + lit + ";";
    case 2: return v + " = " + v + " " + Operator() + " " + w + ";";
    case 3: return "print(" + v + ", " + w + ", " + lit + ");";
    case 4: return "if ((" + v + " < " + lit + ") && (" + w + " != " + lit + ")) { " + Statements(depth + 1) + " }";
    case 5: return "i = 0; while (i < 3) { i = i + 1; " + v + " = " + v + " + i; }";
    case 6: return "for (i = 0; i < 2; i = i + 1) " + v + ";";
    case 7: return "for (i = 0, i < 2, i = i + 1) { print(i); }";
    case 8: return "r(" + std::to_string(Pick(6)) + ", " + lit + ");";
    case 9: return "a[" + std::to_string(Pick(4)) + "] = " + v + "; b = a; print(a == b);";
    case 10: return "s = s + s; " + v + " = s;";
    // Index 9999 makes an inner array of 10000 elements, and the assignment to e copies it with
    // all else d holds.
    case 11: return "d[" + std::to_string(Pick(3)) + "][9999] = 1; e = d;";
    case 12: return "{ " + Statements(depth + 1) + " }";
    case 13: return "func q(x) { return x; } " + v + " = q(" + w + ");";
    case 14: return "x = (" + v + " = " + w + ") + (" + lit + ");";
    // With -1 as the literal, the quotient 2147483648 does not fit in 32 bits; the second
    // remainder divides by zero.
    case 15: return "x = -2147483648 % " + lit + "; y = 7 % 0;";
    default: return v + "++; ++" + w + "; " + v + " = " + w + "--;";
    }
}

std::string ScriptMaker::Statements(int depth)
{
    std::string text;
    for (int n = 1 + Pick(4); n > 0; --n)
        text += Statement(depth) + " ";
    return text;
}

} // namespace scripttest
