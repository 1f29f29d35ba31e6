// Asks libFuzzer, through the flags it reads after LLVMFuzzerInitialize,
// to discard the target's stderr while keeping its own and the
// sanitizers' reports. For targets whose code reports every bad input.
#pragma once

#include <vector>

namespace testsupport {

inline void AddQuietStderrFlag(int* argc, char*** argv)
{
    static char quiet[] = "-close_fd_mask=2";
    static std::vector<char*> args;
    args.assign(*argv, *argv + *argc);
    args.insert(args.begin() + (args.empty() ? 0 : 1), quiet);
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size()) - 1;
    *argv = args.data();
}

} // namespace testsupport
