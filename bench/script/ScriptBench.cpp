// The script interpreter's side of bench/script/run.sh.
// Usage: script_bench run <file>      runs the file once
//        script_bench parse <file>    reads and parses it; prints the seconds
//        script_bench memory <file>   runs it; prints the peak resident KB
#include "script/ScriptInterpreter.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <sys/resource.h>

namespace {

// The scripts' own prints are not part of what is measured.
class Discard : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char* /*text*/, std::streamsize n) override { return n; }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "run") != 0 && std::strcmp(argv[1], "parse") != 0 &&
                      std::strcmp(argv[1], "memory") != 0)) {
        std::fprintf(stderr, "usage: %s run|parse|memory <file>\n", argv[0]);
        return 1;
    }
    Discard discard;
    std::streambuf* saved = std::cerr.rdbuf(&discard);
    const std::string mode = argv[1];
    double seconds = 0;
    {
        ScriptInterpreter interpreter;
        auto start = std::chrono::steady_clock::now();
        if (mode == "parse")
            interpreter.LoadFile(argv[2]);
        else
            interpreter.RunFile(argv[2]);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    std::cerr.rdbuf(saved);
    if (mode == "parse") {
        std::printf("%.6f\n", seconds);
    } else if (mode == "memory") {
        struct rusage usage;
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%ld\n", usage.ru_maxrss);
    }
    return 0;
}
