// Writes the script fuzzer's seed corpus into the folder named on the
// command line.
#include "tests/fuzz/script/ScriptSeedTexts.h"
#include "tests/support/TestSupport.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 1;
    }
    int n = 0;
    for (const std::string& seed : scriptseeds::Texts())
        testsupport::WriteFile(std::string(argv[1]) + "/seed" + std::to_string(n++) + ".txt", seed);
    return 0;
}
