// Parses and runs arbitrary bytes as script text. A zero byte splits the
// input into two texts run one after the other by the same interpreter, as
// two files would be. The step limit ends endless loops and recursion.
#include "script/ScriptInterpreter.h"

#include <cstdint>
#include <iostream>
#include <streambuf>
#include <string>

namespace {

// The scripts' prints and diagnostics would flood the fuzzer's log.
class Discard : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

Discard discard;
std::ostream nowhere(&discard);

void Run(ScriptInterpreter& interpreter, std::string text)
{
    std::vector<ScriptToken> tokens;
    interpreter.Parse(tokens, text);
    DumpTokens(nowhere, tokens);
    interpreter.Execute(std::move(tokens));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::cerr.rdbuf(&discard);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t zero = input.find('\0');
    ScriptInterpreter interpreter;
    interpreter.SetStepLimit(20000);
    Run(interpreter, input.substr(0, zero));
    if (zero != std::string::npos)
        Run(interpreter, input.substr(zero + 1));
    return 0;
}
