// The script fuzzer's seeds: small scripts that reach every part of the
// language. Also run by the script tests.
#pragma once

#include <string>
#include <vector>

namespace scriptseeds {

// Builds the vector on the first call and returns that same one from then on, so references to it
// and to its strings stay valid while the program runs normally. ScriptSeeds.cpp numbers its files
// by position in this list: a text inserted in the middle renames the seeds after it.
inline const std::vector<std::string>& Texts()
{
    using namespace std::string_literals;
    // The two texts with a zero byte need the s suffix. A plain literal becomes a string through a
    // character pointer and would end at that byte; the suffix takes the length from the literal.
    // The character after \0 must not be an octal digit, which would be read as part of the
    // escape. Here it is a brace and an f.
    static const std::vector<std::string> texts = {
        "x = 1 + 2 * 3; print(x, 12 / 2 * 3, (12 / 2) * 3, 2 ^ 3 ^ 2);",
        "print(7 / 2, 7 % 2, -7 % 2, 7 % 2.9, 2 ^ -1, 2 ^ 0.5, 0.1 + 0.2, 99999999999);",
        "x = 2147483520 + 127; print(x + 1, 65536 * 65536);",
        "print(\"a\" + 1, 1.5 + \"a\", y + \"a\", \"a\" + z, 1 + 2 + \"a\");",
        "print(1 < 2, 2 <= 1, 5 >= 7, 1 == 1, !0, 1 && 0, 1 || 0, 1 < \"a\");",
        "print(\"a'\"b\", \"it''s\", \"a, b\", \")\");",
        "if (x) { a = 1; } else b = 2; if (0) f(); if (1) { print(1); }",
        "i = 0; while (i < 3) { i = i + 1; print(i); } while (i) x;",
        "for (i = 0; i < 3; i = i + 1) { print(i); } for (i = 0, i < 3, i = i + 1) { }",
        "func f(a, b) { return 5; } func g(a, b) { a + b; } print(f(1, 2), g(f(1, 2), 3));",
        "func r(n) { if (n) { r(n + -1); } print(n, ::n); } r(3);",
        "func f() { f(); } f();",
        "func f(1) { print(9); } f(5); g(); func print(x) { }",
        "a[2] = 5; b = a; b[1][0] = 7; print(a, b, a == b, a[x], a[1]b);",
        "a[0] = 3; a[5] = a[0]; a = a[0]; x[0] = x; a[-1] = 1; a[-] = 2; a[1048576] = 3;",
        "x = 1; x++; ++x; y = (++x); s = \"ab\"; s++; n++; print(5++);",
        "s = \"\"; i = 0; while (i < 100) { s = s + \"x\"; i = i + 1; } print(s);",
        "format(1); iffy(2); whiles(3); return 4;",
        "a != b; y = ++x; x = !y; x1 = 5; x = 1); x = (1 + 2;",
        "x = \"abc",
        "print(1); a[12",
        "if (0) { print(1);",
        "while (1)",
        "x = -; y = .; z = --; print(3 - 1, 5-3);",
        "print(7 % 0, -2147483648 % -1, 2 ^ 31);",
        "x = 1;\r\nprint(x);\r\n",
        "func f(x) { print(x);\0} f(3);"s,
        "func f() { print(1); } x = 5;\0f(); print(x);"s,
        "x = ((((1)))); print(f(g(h(1))));",
        "a[0] = 1; a[1] ++ a; b[1] ++ b; c = b; d = (c = b); print(b == c, d[0]);",
        "func f(v) { f(v, v); } a[700] = 1; f(a);",
        "i = 0; while (i < 3) { i = i + 1; s = s + i; a[i] = s; t = a; 0 t = t; } print(t, ::v);",
    };
    return texts;
}

} // namespace scriptseeds
