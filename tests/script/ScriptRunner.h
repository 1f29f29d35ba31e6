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

// Each file is written to a temporary folder and given to RunFile or
// LoadFile in order (Missing: RunFile of a path that does not exist).
std::string RunScripts(const std::vector<ScriptFile>& files, uint64_t stepLimit = 0);

inline std::string RunScript(const std::string& text, uint64_t stepLimit = 0)
{
    return RunScripts({{ScriptFile::Run, text}}, stepLimit);
}

} // namespace scripttest
