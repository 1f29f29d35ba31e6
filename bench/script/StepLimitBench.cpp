// How well a step limit bounds the time a run takes: each script below is
// the worst of its kind that a script writer could think of (large values
// printed, copied, passed, compared or nested; long texts planned, skipped
// or named), run under a step limit until the limit ends it, against a plain
// counting loop run under the same limit. Prints the median over the rounds
// of each ratio of their times; the scripts alternate with the loop, round by
// round, in this one process. The times are of the runs alone: the texts are
// parsed before the clock starts, and the scripts' output goes to /dev/null
// through the standard error stream as it would to a file.
//
//   script_step_bench [rounds] [limit...]     (default: 5 rounds; 1e4 1e5 1e6)
#include "script/ScriptInterpreter.h"
#include "script/ScriptToken.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string Repeat(const std::string& s, int n)
{
    std::string out;
    out.reserve(s.size() * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

struct Case {
    const char* what;
    std::string text;
};

std::vector<Case> Cases()
{
    const std::string longName = Repeat("n", 100000);
    const std::string string4MB = "s = \"x\"; i = 0; while (i < 22) { s = s + s; i = i + 1; } ";
    const std::string nested = "a[100000] = 1; i = 0; while (i < 31) { b = 0; b[0] = a; a = b; i = i + 1; } ";
    return {
        {"print an array of 200,000 elements", "a[200000] = 1; while (1) { print(a); }"},
        {"print an array of 20,000 floats",
         "i = 0; while (i < 20000) { a[i] = i / 7; i = i + 1; } while (1) { print(a); }"},
        {"print a 4 MB string", string4MB + "while (1) { print(s); }"},
        {"print a number", "while (1) { print(1); }"},
        {"copy an array of 500,000 elements", "a[500000] = 1; while (1) { b = a; }"},
        {"copy an array of 200,000 arrays",
         "i = 0; while (i < 200000) { a[i][0] = i; i = i + 1; } while (1) { b = a; }"},
        {"copy an array of 200,000 short strings",
         "i = 0; while (i < 200000) { a[i] = \"s\" + i; i = i + 1; } while (1) { b = a; }"},
        {"copy a 4 MB string", string4MB + "while (1) { t = s + \"x\"; }"},
        {"pass an array of 500,000 elements", "a[500000] = 1; func f(v) { } while (1) { f(a); }"},
        {"compare arrays of 500,000 elements", "a[500000] = 1; b = a; while (1) { a == b; }"},
        {"compare a small array with one of 500,000", "a[0] = 1; b[500000] = 1; while (1) { a == b; }"},
        {"compare 4 MB strings", string4MB + "t = s; while (1) { s == t; }"},
        {"nest an array of 100,000 too deeply", nested + "while (1) { c[0] = a; }"},
        {"a sum of 100,000 terms in 2,000 parentheses",
         "while (1) { x = " + Repeat("(", 2000) + "1" + Repeat(" + 1", 99999) + Repeat(")", 2000) + "; }"},
        {"a list of 100,000 names that does not reduce", "while (1) { " + Repeat("x ", 100000) + "; }"},
        {"the same, planned afresh every time", "while (1) { ) + " + Repeat("x ", 100000) + "; }"},
        {"skip a block of 100,000 tokens", "while (1) { if (0) { " + Repeat("x = 1; ", 25000) + "} }"},
        {"a call with 100,000 empty arguments", "func f() { } while (1) { f(" + Repeat(",", 100000) + "); }"},
        {"call an unknown function of a long name", "while (1) { " + longName + "(); }"},
        {"an element named by a long name", "while (1) { a[0]" + longName + " = 1; }"},
    };
}

const char* const countingLoop = "i = 0; while (1) { i = i + 1; }";

// Seconds that running the text under the limit takes, the interpreter's end
// included.
double TimeRun(const std::string& text, uint64_t limit)
{
    auto* interpreter = new ScriptInterpreter();
    interpreter->SetStepLimit(limit);
    std::vector<ScriptToken> tokens;
    std::string copy = text;
    interpreter->Parse(tokens, copy);
    auto start = std::chrono::steady_clock::now();
    interpreter->Execute(std::move(tokens));
    delete interpreter;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    std::vector<uint64_t> limits;
    for (int i = 2; i < argc; ++i)
        limits.push_back(static_cast<uint64_t>(std::strtod(argv[i], nullptr)));
    if (limits.empty())
        limits = {10000, 100000, 1000000};
    if (rounds < 1) {
        std::fprintf(stderr, "usage: %s [rounds] [limit...]\n", argv[0]);
        return 1;
    }
    // The scripts' output is written as to a file, with a system call for
    // each write of the standard error stream.
    int saved = dup(2);
    int null = open("/dev/null", O_WRONLY);
    if (saved < 0 || null < 0) {
        std::perror("script_step_bench");
        return 1;
    }

    std::printf("%-46s", "time against a counting loop, step limit:");
    for (uint64_t limit : limits)
        std::printf(" %9.0e", static_cast<double>(limit));
    std::printf("\n");
    double worst = 0;
    std::string worstCase;
    for (const Case& c : Cases()) {
        std::printf("%-46s", c.what);
        std::fflush(stdout);
        for (uint64_t limit : limits) {
            std::vector<double> ratios;
            for (int r = 0; r < rounds; ++r) {
                dup2(null, 2);
                double loop = TimeRun(countingLoop, limit);
                double run = TimeRun(c.text, limit);
                dup2(saved, 2);
                ratios.push_back(run / loop);
            }
            double ratio = Median(ratios);
            if (ratio > worst) {
                worst = ratio;
                worstCase = c.what;
            }
            std::printf(" %9.1f", ratio);
            std::fflush(stdout);
        }
        std::printf("\n");
    }
    std::printf("worst: %.1f times the counting loop's time (%s); goal: at most 100\n", worst, worstCase.c_str());
    return 0;
}
