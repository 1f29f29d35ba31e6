// Runs script files on a fresh interpreter and returns what they wrote to
// the standard error stream. The run happens on a thread of its own with a
// deadline: a script that does not end fails the test instead of stalling it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scripttest {

struct ScriptFile {
    enum Mode { Run, Load, Missing };
    Mode mode;
    std::string text;
};

struct RunOptions {
    uint64_t stepLimit = 0;
    // ScriptInterpreter::SetPlanning; -1 leaves the interpreter's own.
    int64_t planning = -1;
    // The stack of the thread that runs the scripts: by default the 8 MB a
    // program's main thread usually has.
    size_t stackBytes = 8u << 20;
};

// What a run left: the text written to the standard error stream, the steps
// of the last file, and every variable with the text form of its value.
struct RunResult {
    std::string written;
    uint64_t steps = 0;
    std::string variables;
};

// Each file is written to a temporary folder and given to RunFile or
// LoadFile in order (Missing: RunFile of a path that does not exist).
RunResult RunScriptsWith(const std::vector<ScriptFile>& files, const RunOptions& options);

inline std::string RunScripts(const std::vector<ScriptFile>& files, uint64_t stepLimit = 0)
{
    RunOptions options;
    options.stepLimit = stepLimit;
    return RunScriptsWith(files, options).written;
}

inline std::string RunScript(const std::string& text, uint64_t stepLimit = 0)
{
    return RunScripts({{ScriptFile::Run, text}}, stepLimit);
}

} // namespace scripttest
