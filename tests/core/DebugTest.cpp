/*
 * Checks the fatal signal handlers, Assert and the call trace by the exact text they write to
 * stderr. A caught signal or a failed assert ends the process with code 1, so those cases run in a
 * child process through EXPECT_EXIT, while the passing assert and the trace run in the test's own
 * process.
 */
#include "core/Debug.h"
#include "tests/support/TestSupport.h"

#include <csignal>
#include <gtest/gtest.h>

namespace {

class DebugDeath : public ::testing::Test {
protected:
    // The threadsafe style runs the test program afresh for the child instead of continuing from a
    // bare fork, so threads of the parent cannot upset it.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(DebugDeath, FatalSignalsPrintTheirTwoLinesAndExitWithOne)
{
    // On Linux SIGABRT and SIGIOT are the same number, hence the SIGIOT text for SIGABRT. The
    // patterns are anchored at both ends, so extra output fails a case too.
    struct Case {
        int signo;
        const char* lines;
    } cases[] = {
        {SIGINT, "^Caught signal SIGINT - Terminal interrupt \\(ANSI\\)\nStack Trace:\n$"},
        {SIGSEGV, "^Caught signal SIGSEGV - Invalid memory segment access \\(ANSI\\)\nStack Trace:\n$"},
        {SIGABRT, "^Caught signal SIGIOT - IOT Trap \\(4.2 BSD\\)\nStack Trace:\n$"},
        {SIGQUIT, "^Caught signal SIGQUIT - Terminal quit \\(POSIX\\)\nStack Trace:\n$"},
        {SIGHUP, "^Caught signal SIGHUP - Hangup \\(POSIX\\)\nStack Trace:\n$"},
        {SIGILL, "^Caught signal SIGILL - Illegal instruction \\(ANSI\\)\nStack Trace:\n$"},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                InstallSignalHandlers();
                raise(c.signo);
            },
            ::testing::ExitedWithCode(1), c.lines)
            << "signal " << c.signo;
    }
}

TEST_F(DebugDeath, RealSegmentationFaultIsReported)
{
    // The volatile pointer keeps the compiler from dropping the store, so the signal comes from a
    // real memory access and not from raise.
    EXPECT_EXIT(
        {
            InstallSignalHandlers();
            volatile int* nowhere = nullptr;
            *nowhere = 1;
        },
        ::testing::ExitedWithCode(1),
        "^Caught signal SIGSEGV - Invalid memory segment access \\(ANSI\\)\nStack Trace:\n$");
}

TEST_F(DebugDeath, FailedAssertExitsWithOne)
{
    EXPECT_EXIT(Assert("the sky is up", false), ::testing::ExitedWithCode(1), "^Assert failed: the sky is up\n$");
}

TEST(Assert, TrueConditionWritesNothing)
{
    testsupport::StderrCapture capture;
    capture.Start();
    EXPECT_TRUE(Assert("fine", true));
    EXPECT_EQ(capture.Stop(), "");
}

TEST(CallTrace, PrintsNewestFirstNumberedDown)
{
    // The trace is off until EnableCallTrace, so this check holds only while nothing in the same
    // process has enabled it before.
    CallTracePush("ignored before enabling");
    EXPECT_TRUE(callTrace.empty());
    EnableCallTrace();
    CallTracePush("a");
    CallTracePush("b");
    CallTracePush("c");
    testsupport::StderrCapture capture;
    capture.Start();
    EXPECT_TRUE(PrintCallTrace());
    EXPECT_EQ(capture.Stop(), "3 -> c\n2 -> b\n1 -> a\n");
    CallTracePop();
    CallTracePop();
    CallTracePop();
    CallTracePop(); // one more than pushed: nothing to take
    capture.Start();
    PrintCallTrace();
    EXPECT_EQ(capture.Stop(), "");
}

} // namespace
