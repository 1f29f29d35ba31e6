// Tests the interpreter of script/ as a whole against the reference in
// tests/script/reference/, the interpreter as it was before its speed work:
// tens of thousands of random programs, the fuzzer's seeds and its kept
// inputs, each run through both under several step limits and ways of
// keeping plans, must write the same text, take the same steps and leave the
// same variables, functions and token lists.
#include "script/ScriptInterpreter.h"
#include "tests/fuzz/script/ScriptSeedTexts.h"
#include "tests/script/ScriptMaker.h"
#include "tests/script/reference/ScriptInterpreter.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <functional>
#include <iostream>
#include <pthread.h>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct File {
    bool run; // or only loaded
    std::string text;
};

struct Setting {
    uint64_t limit;
    int64_t planning; // -1: the interpreter's own
};

struct Outcome {
    std::string written;
    uint64_t steps = 0;
    std::string state;
};

// Parses and runs (or only loads) each file in turn on one interpreter, as
// RunFile and LoadFile do with the text the file holds.
template <class Interpreter, class Token> Outcome Run(const std::vector<File>& files, const Setting& setting)
{
    Outcome outcome;
    std::ostringstream written, state;
    std::streambuf* saved = std::cerr.rdbuf(written.rdbuf());
    {
        Interpreter interpreter;
        interpreter.SetStepLimit(setting.limit);
        if (setting.planning >= 0)
            interpreter.SetPlanning(static_cast<uint32_t>(setting.planning));
        for (const File& file : files) {
            std::string text = file.text;
            std::vector<Token> tokens;
            interpreter.Parse(tokens, text);
            DumpTokens(state, tokens);
            if (file.run)
                interpreter.Execute(std::move(tokens));
        }
        outcome.steps = interpreter.StepsTaken();
        state << "depth " << interpreter.depth << "\n";
        for (const auto& entry : interpreter.variables)
            state << entry.first << "=" << entry.second.kind << ":" << entry.second << "\n";
        for (const auto& entry : interpreter.functions)
            state << "func " << entry.first << " " << entry.second.params.size() << " " << entry.second.body.size()
                  << "\n";
        for (const auto& entry : interpreter.builtins)
            state << "builtin " << entry.first << (entry.second ? " bound" : "") << "\n";
    }
    std::cerr.rdbuf(saved);
    outcome.written = written.str();
    outcome.state = state.str();
    return outcome;
}

std::string Cut(const std::string& s)
{
    return s.size() <= 400 ? s : s.substr(0, 400) + "... (" + std::to_string(s.size()) + " bytes)";
}

// Runs the program through both under the setting; false when they differ.
bool Compare(const std::vector<File>& files, const Setting& setting, const std::string& what, Outcome* reference)
{
    Outcome expected = Run<scriptreference::ScriptInterpreter, scriptreference::ScriptToken>(files, setting);
    Outcome got = Run<ScriptInterpreter, ScriptToken>(files, setting);
    if (reference)
        *reference = expected;
    if (got.written == expected.written && got.steps == expected.steps && got.state == expected.state)
        return true;
    std::string program;
    for (const File& file : files)
        program += std::string(file.run ? "run: " : "load: ") + file.text + "\n";
    ADD_FAILURE() << what << ", step limit " << setting.limit << ", planning " << setting.planning << "\n"
                  << Cut(program) << "written:\n"
                  << Cut(got.written) << "\nexpected:\n"
                  << Cut(expected.written) << "\nsteps " << got.steps << ", expected " << expected.steps << "\nstate:\n"
                  << Cut(got.state) << "\nexpected:\n"
                  << Cut(expected.state);
    return false;
}

// Under a generous limit, then with no limit where no file reached that
// one, then under a limit drawn at random with plans kept or not.
bool CompareUnderLimits(const std::vector<File>& files, std::mt19937& random, const std::string& what)
{
    const uint64_t generous = 200000;
    Outcome reference;
    if (!Compare(files, {generous, -1}, what, &reference))
        return false;
    bool reached = reference.written.find("step limit reached") != std::string::npos;
    if (!reached && !Compare(files, {0, -1}, what, nullptr))
        return false;
    uint64_t limit = 1 + random() % 3000;
    int64_t planning = static_cast<int64_t>(random() % 3) - 1;
    return Compare(files, {limit, planning}, what, nullptr);
}

// A text with a zero byte in it is two files, the first of which is only
// loaded now and then.
std::vector<File> Files(const std::string& text, bool loadFirst)
{
    size_t zero = text.find('\0');
    if (zero == std::string::npos)
        return {{true, text}};
    return {{!loadFirst, text.substr(0, zero)}, {true, text.substr(zero + 1)}};
}

// Deep recursion needs the stack a program's main thread usually has.
void OnLargeStack(const std::function<void()>& work)
{
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 16u << 20);
    pthread_t thread;
    auto run = [](void* arg) -> void* {
        (*static_cast<const std::function<void()>*>(arg))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, run, const_cast<std::function<void()>*>(&work)), 0);
    pthread_attr_destroy(&attr);
    pthread_join(thread, nullptr);
}

#ifdef ENGINE_SANITIZED
constexpr unsigned programsPerTest = 1000;
constexpr unsigned plainerPrograms = 300;
#else
constexpr unsigned programsPerTest = 6000;
constexpr unsigned plainerPrograms = 2000;
#endif

void CompareRandomPrograms(unsigned firstSeed)
{
    OnLargeStack([&]() {
        int failures = 0;
        for (unsigned seed = firstSeed; seed < firstSeed + programsPerTest && failures < 3; ++seed) {
            std::mt19937 random(seed);
            std::string text = scripttest::ScriptMaker(seed, true).Script();
            // Now and then the program is two files, cut at a statement end.
            if (random() % 4 == 0) {
                size_t cut = text.find(';', text.size() / 2);
                if (cut != std::string::npos)
                    text[cut] = '\0';
            }
            if (!CompareUnderLimits(Files(text, random() % 2 == 0), random, "seed " + std::to_string(seed)))
                ++failures;
        }
    });
}

} // namespace

TEST(ScriptDifferential, RandomPrograms1)
{
    CompareRandomPrograms(1);
}

TEST(ScriptDifferential, RandomPrograms2)
{
    CompareRandomPrograms(100001);
}

TEST(ScriptDifferential, RandomPrograms3)
{
    CompareRandomPrograms(200001);
}

TEST(ScriptDifferential, RandomPrograms4)
{
    CompareRandomPrograms(300001);
}

// The plainer scripts of the plan tests, the fuzzer's seeds and the inputs
// it found and kept.
TEST(ScriptDifferential, SeedsAndKeptInputs)
{
    std::vector<std::string> texts = scriptseeds::Texts();
    for (unsigned seed = 1; seed <= plainerPrograms; ++seed)
        texts.push_back(scripttest::ScriptMaker(seed).Script());
    const std::string kept = std::string(ENGINE_SOURCE_DIR) + "/tests/fuzz/regressions/script";
    if (DIR* dir = opendir(kept.c_str())) {
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.')
                continue;
            std::ifstream in(kept + "/" + entry->d_name, std::ios::binary);
            texts.push_back(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        }
        closedir(dir);
    }
    ASSERT_GT(texts.size(), plainerPrograms + scriptseeds::Texts().size());
    OnLargeStack([&]() {
        std::mt19937 random(7);
        for (const std::string& text : texts) {
            bool twoFiles = text.find('\0') != std::string::npos;
            for (bool loadFirst : {false, true}) {
                if (loadFirst && !twoFiles)
                    break;
                if (!Compare(Files(text, loadFirst), {500, -1}, "the text " + Cut(text), nullptr) ||
                    !CompareUnderLimits(Files(text, loadFirst), random, "the text " + Cut(text)))
                    return;
            }
        }
    });
}
