// The sanitizer build's leak check: quiet about what the system libraries
// keep after a window has opened and closed, and still reporting a block
// that engine code allocated and nobody freed.
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <gtest/gtest.h>

namespace {

// Exit status of one probe run, or -1 if the command did not exit normally, with everything it
// wrote to stderr.
struct ProbeRun {
    int status;
    std::string errors;
};

ProbeRun RunProbe(const std::string& argument)
{
    testsupport::TempDir dir;
    const std::string errors = dir.File("stderr.txt");
    // The assignment in front of the command sets LSAN_OPTIONS for the probe alone, not for this
    // test process. The macros are string literals joined at compile time, and the redirection
    // sends the report to a file that is read back below.
    const std::string command = "LSAN_OPTIONS=suppressions=" ENGINE_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0 "
                                "'" LEAK_PROBE "' " +
                                argument + " 2>'" + errors + "'";
    int raw = std::system(command.c_str());
    // WEXITSTATUS has meaning only when WIFEXITED holds. The file is read into a string before dir
    // goes out of scope.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, testsupport::ReadFile(errors)};
}

TEST(LeakCheck, SystemLibrariesAreSuppressedAndEngineLeaksReported)
{
#ifndef ENGINE_SANITIZED
    // Skipping returns from the test, so no probe is started in other builds.
    GTEST_SKIP() << "only the sanitizer build checks for leaks";
#endif
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the probe opens a window";

    ProbeRun clean = RunProbe("");
    EXPECT_EQ(clean.status, 0) << clean.errors;
    EXPECT_EQ(clean.errors.find("LeakSanitizer"), std::string::npos) << clean.errors;

    // The argument makes the probe leak on purpose. This shows that the suppressions which keep
    // the first run quiet do not also hide a block allocated by the engine.
    ProbeRun leaking = RunProbe("leak");
    EXPECT_NE(leaking.status, 0);
    EXPECT_NE(leaking.errors.find("ERROR: LeakSanitizer: detected memory leaks"), std::string::npos) << leaking.errors;
    EXPECT_NE(leaking.errors.find("in Image::Create"), std::string::npos)
        << "the report names the engine function that allocated the block:\n"
        << leaking.errors;
    EXPECT_EQ(leaking.errors.find("<unknown module>"), std::string::npos)
        << "every frame of the report has a library name:\n"
        << leaking.errors;
}

} // namespace
