// For fuzz targets whose code reports every bad input on stderr: asks
// libFuzzer (through the flags it reads after this hook) to discard the
// target's stderr, keeping its own and the sanitizers' reports.
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static char quiet[] = "-close_fd_mask=2";
    static std::vector<char*> args;
    args.assign(*argv, *argv + *argc);
    args.insert(args.begin() + (args.empty() ? 0 : 1), quiet);
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size()) - 1;
    *argv = args.data();
    return 0;
}
