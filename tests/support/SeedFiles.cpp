/*
 * Writes each given byte string to a numbered file in a folder that must already exist, or prints
 * the usage and returns 1 when the argument count is wrong.
 */
#include "tests/support/SeedFiles.h"

#include "tests/support/TestSupport.h"

#include <cstdio>

namespace testsupport {

int WriteSeedFiles(int argc, char** argv, const std::string& extension, const std::vector<std::string>& files)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argc > 0 ? argv[0] : "seeds");
        return 1;
    }
    for (size_t i = 0; i < files.size(); ++i)
        WriteFile(std::string(argv[1]) + "/seed" + std::to_string(i) + extension, files[i]);
    return 0;
}

} // namespace testsupport
