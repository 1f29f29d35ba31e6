// For fuzz targets whose code reports every bad input on stderr and that
// need no start-up of their own.
#include "tests/support/fuzz/QuietStderrFlag.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    testsupport::AddQuietStderrFlag(argc, argv);
    return 0;
}
