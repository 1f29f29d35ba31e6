// Parses and runs arbitrary bytes as script text. A zero byte splits the
// input into two texts run one after the other by the same interpreter, as
// two files would be.
//
// Each input gets an interpreter of its own and must leave nothing behind:
// what the values hold comes back to where it was, or the memory limit of
// the next input would be another. The step limit ends endless loops after
// a hundred or so passes (work that grows with a value or the text costs
// steps by its size, so no step takes long); what a loop reaches, it reaches in its first
// passes. The call depth, nesting and memory limits take more steps than
// that: the tests reach them.
#include "script/ScriptInterpreter.h"
#include "script/ScriptMemory.h"

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <streambuf>
#include <string>

namespace {

// The scripts' prints and diagnostics would flood the fuzzer's log.
class Discard : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char* /*text*/, std::streamsize n) override { return n; }
};

Discard discard;
std::ostream nowhere(&discard);

constexpr uint64_t stepLimit = 500;

void Run(ScriptInterpreter& interpreter, std::string text)
{
    std::vector<ScriptToken> tokens;
    interpreter.Parse(tokens, text);
    DumpTokens(nowhere, tokens);
    interpreter.Execute(std::move(tokens));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    std::cerr.rdbuf(&discard);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const size_t held = ScriptMemory::Held();
    {
        std::string input(reinterpret_cast<const char*>(data), size);
        size_t zero = input.find('\0');
        ScriptInterpreter interpreter;
        interpreter.SetStepLimit(stepLimit);
        Run(interpreter, input.substr(0, zero));
        if (zero != std::string::npos)
            Run(interpreter, input.substr(zero + 1));
    }
    if (ScriptMemory::Held() != held) {
        std::fprintf(stderr, "the values held %zu elements after the input, %zu before\n", ScriptMemory::Held(), held);
        __builtin_trap();
    }
    return 0;
}
