// Tests the interpreter of script/ as a whole against the results of the
// interpreter as it was before its speed work, kept in
// tests/script/ScriptDifferentialResults/: tens of thousands of random
// programs, the fuzzer's seeds and its kept inputs, each run under several
// step limits and ways of keeping plans, must write the same text, take the
// same steps and leave the same variables, functions and token lists. The
// results are kept as one digest a program; a program that differs is
// shown with what it does now.
//
// A change that means to change what scripts do records the results anew:
//   SCRIPT_RESULTS_RECORD=1 build/tests/script/script_tests --gtest_filter='ScriptDifferential.*'
// in the plain build (the sanitized one runs only part of the programs).
#include "script/ScriptInterpreter.h"
#include "tests/fuzz/script/ScriptSeedTexts.h"
#include "tests/script/ScriptMaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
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
Outcome Run(const std::vector<File>& files, const Setting& setting)
{
    Outcome outcome;
    std::ostringstream written, state;
    std::streambuf* saved = std::cerr.rdbuf(written.rdbuf());
    {
        ScriptInterpreter interpreter;
        interpreter.SetStepLimit(setting.limit);
        if (setting.planning >= 0)
            interpreter.SetPlanning(static_cast<uint32_t>(setting.planning));
        for (const File& file : files) {
            std::string text = file.text;
            std::vector<ScriptToken> tokens;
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

// FNV-1a over parts that end apart, folded to 32 bits.
class Digest {
public:
    void Mix(const std::string& part)
    {
        for (unsigned char c : part)
            hash = (hash ^ c) * 1099511628211ull;
        hash = (hash ^ 0xff) * 1099511628211ull;
    }
    uint32_t Value() const { return static_cast<uint32_t>(hash ^ (hash >> 32)); }

private:
    uint64_t hash = 1469598103934665603ull;
};

std::string Hex(uint32_t value)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08" PRIx32, value);
    return text;
}

// What a program did under each of its settings, in order, as one digest,
// and as text to show when it differs.
class Record {
public:
    void Add(const Setting& setting, const Outcome& outcome)
    {
        const std::string how = "step limit " + std::to_string(setting.limit) + ", planning " +
                                std::to_string(setting.planning) + ": steps " + std::to_string(outcome.steps);
        digest.Mix(how);
        digest.Mix(outcome.written);
        digest.Mix(outcome.state);
        shown += how + "\nwritten:\n" + Cut(outcome.written) + "\nstate:\n" + Cut(outcome.state) + "\n";
    }
    uint32_t Value() const { return digest.Value(); }
    const std::string& Shown() const { return shown; }

private:
    Digest digest;
    std::string shown;
};

Outcome RunInto(Record& record, const std::vector<File>& files, const Setting& setting)
{
    Outcome outcome = Run(files, setting);
    record.Add(setting, outcome);
    return outcome;
}

// Under a generous limit, then with no limit where no file reached that
// one, then under a limit drawn at random with plans kept or not.
void RunUnderLimits(Record& record, const std::vector<File>& files, std::mt19937& random)
{
    const uint64_t generous = 200000;
    Outcome first = RunInto(record, files, {generous, -1});
    if (first.written.find("step limit reached") == std::string::npos)
        RunInto(record, files, {0, -1});
    uint64_t limit = 1 + random() % 3000;
    int64_t planning = static_cast<int64_t>(random() % 3) - 1;
    RunInto(record, files, {limit, planning});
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

// The kept results of one group of programs: a line a program, its name
// and its digest in hexadecimal. Recording writes the file anew instead.
class Results {
public:
    explicit Results(const std::string& group)
        : path(std::string(ENGINE_SOURCE_DIR) + "/tests/script/ScriptDifferentialResults/" + group + ".txt"),
          recording(std::getenv("SCRIPT_RESULTS_RECORD") != nullptr)
    {
        if (recording)
            return;
        std::ifstream in(path);
        std::string name, digest;
        while (in >> name >> digest)
            kept.emplace_back(name, static_cast<uint32_t>(std::stoul(digest, nullptr, 16)));
        std::sort(kept.begin(), kept.end());
    }
    Results(const Results&) = delete;
    Results& operator=(const Results&) = delete;
    ~Results()
    {
        if (!recording)
            return;
        std::ofstream out(path);
        for (const auto& entry : made)
            out << entry.first << " " << Hex(entry.second) << "\n";
    }

    size_t Count() const { return kept.size(); }

    // False, with a failure that shows the program and what it does now,
    // when the program's record is not the kept one.
    bool Check(const std::string& name, const std::string& program, const Record& record)
    {
        if (recording) {
            made.emplace_back(name, record.Value());
            return true;
        }
        auto found = std::lower_bound(kept.begin(), kept.end(), std::make_pair(name, uint32_t{0}));
        if (found == kept.end() || found->first != name) {
            // A fuzz seed or kept input newer than the results has nothing
            // to be compared with.
            if (name.rfind("fuzz:", 0) == 0 || name.rfind("kept:", 0) == 0)
                return true;
            ADD_FAILURE() << path << " keeps no result for " << name;
            return false;
        }
        if (found->second == record.Value())
            return true;
        ADD_FAILURE() << name << " no longer does what it did:\n"
                      << Cut(program) << "\nwhat it does now:\n"
                      << record.Shown();
        return false;
    }

private:
    const std::string path;
    const bool recording;
    std::vector<std::pair<std::string, uint32_t>> kept;
    std::vector<std::pair<std::string, uint32_t>> made;
};

#ifdef ENGINE_SANITIZED
constexpr unsigned programsPerTest = 1000;
constexpr unsigned plainerPrograms = 300;
#else
constexpr unsigned programsPerTest = 6000;
constexpr unsigned plainerPrograms = 2000;
#endif

void CompareRandomPrograms(const std::string& group, unsigned firstSeed)
{
    Results results(group);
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
            Record record;
            RunUnderLimits(record, Files(text, random() % 2 == 0), random);
            if (!results.Check("seed" + std::to_string(seed), text, record))
                ++failures;
        }
    });
}

// The fuzzer's kept inputs by file name, in name order.
std::vector<std::pair<std::string, std::string>> KeptInputs()
{
    std::vector<std::pair<std::string, std::string>> inputs;
    const std::string kept = std::string(ENGINE_SOURCE_DIR) + "/tests/fuzz/regressions/script";
    if (DIR* dir = opendir(kept.c_str())) {
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.')
                continue;
            std::ifstream in(kept + "/" + entry->d_name, std::ios::binary);
            inputs.emplace_back(entry->d_name,
                                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        }
        closedir(dir);
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

} // namespace

TEST(ScriptDifferential, RandomPrograms1)
{
    CompareRandomPrograms("random1", 1);
}

TEST(ScriptDifferential, RandomPrograms2)
{
    CompareRandomPrograms("random2", 100001);
}

TEST(ScriptDifferential, RandomPrograms3)
{
    CompareRandomPrograms("random3", 200001);
}

TEST(ScriptDifferential, RandomPrograms4)
{
    CompareRandomPrograms("random4", 300001);
}

// The plainer scripts of the plan tests, the fuzzer's seeds and the inputs
// it found and kept.
TEST(ScriptDifferential, SeedsAndKeptInputs)
{
    std::vector<std::pair<std::string, std::string>> texts;
    // The fuzz seeds by their text, which names them however the list changes.
    for (const std::string& seed : scriptseeds::Texts()) {
        Digest name;
        name.Mix(seed);
        texts.emplace_back("fuzz:" + Hex(name.Value()), seed);
    }
    for (unsigned seed = 1; seed <= plainerPrograms; ++seed)
        texts.emplace_back("plain" + std::to_string(seed), scripttest::ScriptMaker(seed).Script());
    std::vector<std::pair<std::string, std::string>> kept = KeptInputs();
    ASSERT_FALSE(kept.empty());
    for (const auto& input : kept)
        texts.emplace_back("kept:" + input.first, input.second);
    Results results("seeds");
    OnLargeStack([&]() {
        for (size_t i = 0; i < texts.size(); ++i) {
            const std::string& text = texts[i].second;
            // Seeded by the name, which is the same in either build.
            Digest name;
            name.Mix(texts[i].first);
            std::mt19937 random(name.Value());
            Record record;
            bool twoFiles = text.find('\0') != std::string::npos;
            for (bool loadFirst : {false, true}) {
                if (loadFirst && !twoFiles)
                    break;
                RunInto(record, Files(text, loadFirst), {500, -1});
                RunUnderLimits(record, Files(text, loadFirst), random);
            }
            if (!results.Check(texts[i].first, text, record))
                return;
        }
    });
}
