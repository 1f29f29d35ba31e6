// Runs a script file on a fresh interpreter the given number of times and
// prints the shortest run in seconds (reading, parsing and running).
// Usage: script_bench <file> [repeats]
#include "script/ScriptInterpreter.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <streambuf>

namespace {

// The scripts' own prints are not part of what is timed.
class Discard : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <file> [repeats]\n", argv[0]);
        return 1;
    }
    int repeats = argc > 2 ? std::atoi(argv[2]) : 3;
    Discard discard;
    std::streambuf* saved = std::cerr.rdbuf(&discard);
    double best = 0;
    for (int i = 0; i < repeats; ++i) {
        auto start = std::chrono::steady_clock::now();
        {
            ScriptInterpreter interpreter;
            interpreter.RunFile(argv[1]);
        }
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (i == 0 || seconds < best)
            best = seconds;
    }
    std::cerr.rdbuf(saved);
    std::printf("%.6f\n", best);
    return 0;
}
