/*
 * Keeps a stack of text entries that callers push and pop once tracing is on, and turns fatal
 * conditions into a message and exit status 1. The trace functions share one global list and one
 * switch, with no lock around either. A caught signal is handled without touching that list: its
 * message is built in a stack buffer and written straight to descriptor 2. InstallSignalHandlers
 * has to run before signals are reported this way, while Assert works without it.
 */
#include "core/Debug.h"

#include "core/Report.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <unistd.h>

std::list<CallTraceEntry> callTrace;
bool callTraceEnabled = false;

void EnableCallTrace()
{
    callTraceEnabled = true;
}

void CallTracePush(const std::string text)
{
    if (callTraceEnabled)
        callTrace.push_back(CallTraceEntry{text});
}

void CallTracePop()
{
    // The empty test matters when tracing is enabled between a push and its pop: the push was
    // skipped, so the pop can meet an empty list, where pop_back is undefined.
    if (callTraceEnabled && !callTrace.empty())
        callTrace.pop_back();
}

bool PrintCallTrace()
{
    // With a, b and c pushed in that order the lines are "3 -> c", "2 -> b", "1 -> a". The switch
    // is not consulted, and the list is left as it was.
    size_t n = callTrace.size();
    for (auto it = callTrace.rbegin(); it != callTrace.rend(); ++it, --n)
        ReportLine(n, " -> ", it->text);
    return true;
}

// Fills a table row as the handler does: zero-filled, at most 9 and 63 characters.
static void SetRow(SignalInfo& row, int number, const char* name, const char* description)
{
    row.number = number;
    std::memset(row.name, 0, sizeof row.name);
    std::memset(row.description, 0, sizeof row.description);
    // Copying one byte less than the array keeps the last zero from memset as the terminator;
    // SIGSTKFLT, nine letters long, just fits.
    std::strncpy(row.name, name, sizeof row.name - 1);
    std::strncpy(row.description, description, sizeof row.description - 1);
}

// Appends text at out, never past end; returns the new position.
static char* Append(char* out, char* end, const char* text)
{
    while (*text && out < end)
        *out++ = *text++;
    return out;
}

// Runs inside a signal handler: only async-signal-safe calls (no stdio, no
// allocation), so a fault inside malloc cannot deadlock the report.
void SignalHandler(int signo)
{
    // Built on the stack at each signal, so no earlier set-up is needed. The numbers are those of
    // Linux on x86; other platforms number some signals differently.
    SignalInfo table[30];
    SetRow(table[0], 1, "SIGHUP", "Hangup (POSIX)");
    SetRow(table[1], 2, "SIGINT", "Terminal interrupt (ANSI)");
    SetRow(table[2], 3, "SIGQUIT", "Terminal quit (POSIX)");
    SetRow(table[3], 4, "SIGILL", "Illegal instruction (ANSI)");
    SetRow(table[4], 5, "SIGTRAP", "Trace trap (POSIX)");
    // SIGABRT is also 6 on Linux, so a call to abort() is reported under this name.
    SetRow(table[5], 6, "SIGIOT", "IOT Trap (4.2 BSD)");
    SetRow(table[6], 7, "SIGBUS", "BUS error (4.2 BSD)");
    SetRow(table[7], 8, "SIGFPE", "Floating point exception (ANSI)");
    SetRow(table[8], 9, "SIGKILL", "Kill(can't be caught or ignored) (POSIX)");
    SetRow(table[9], 10, "SIGUSR1", "User defined signal 1 (POSIX)");
    SetRow(table[10], 11, "SIGSEGV", "Invalid memory segment access (ANSI)");
    SetRow(table[11], 12, "SIGUSR2", "User defined signal 2 (POSIX)");
    SetRow(table[12], 13, "SIGPIPE", "Write on a pipe with no reader, Broken pipe (POSIX)");
    SetRow(table[13], 14, "SIGALRM", "Alarm clock (POSIX)");
    SetRow(table[14], 15, "SIGTERM", "Termination (ANSI)");
    SetRow(table[15], 16, "SIGSTKFLT", "Stack fault");
    SetRow(table[16], 17, "SIGCHLD", "Child process has stopped or exited, changed (POSIX)");
    SetRow(table[17], 18, "SIGCONT", "Continue executing, if stopped (POSIX)");
    SetRow(table[18], 19, "SIGSTOP", "Stop executing(can't be caught or ignored) (POSIX)");
    SetRow(table[19], 20, "SIGTSTP", "Terminal stop signal (POSIX)");
    SetRow(table[20], 21, "SIGTTIN", "Background process trying to read, from TTY (POSIX)");
    SetRow(table[21], 22, "SIGTTOU", "Background process trying to write, to TTY (POSIX)");
    SetRow(table[22], 23, "SIGURG", "Urgent condition on socket (4.2 BSD)");
    SetRow(table[23], 24, "SIGXCPU", "CPU limit exceeded (4.2 BSD)");
    SetRow(table[24], 25, "SIGXFSZ", "File size limit exceeded (4.2 BSD)");
    SetRow(table[25], 26, "SIGVTALRM", "Virtual alarm clock (4.2 BSD)");
    SetRow(table[26], 27, "SIGPROF", "Profiling alarm clock (4.2 BSD)");
    SetRow(table[27], 28, "SIGWINCH", "Window size change (4.3 BSD, Sun)");
    SetRow(table[28], 29, "SIGIO", "I/O now possible (4.2 BSD)");
    SetRow(table[29], 30, "SIGPWR", "Power failure restart (System V)");

    // The longest message is 14 + 9 + 3 + 63 + 1 characters plus 13 for the heading, 103 in all.
    // No terminating zero is stored; out alone marks the end.
    char text[256];
    char* end = text + sizeof text;
    char* out = text;
    for (const SignalInfo& row : table) {
        if (row.number == signo) {
            out = Append(out, end, "Caught signal ");
            out = Append(out, end, row.name);
            out = Append(out, end, " - ");
            out = Append(out, end, row.description);
            out = Append(out, end, "\n");
        }
    }
    out = Append(out, end, "Stack Trace:\n");
    // The one writer of its own: inside a signal handler only write(2) is safe.
    const char* p = text;
    // write may take only part of the text: if 40 of 103 bytes go out, the next call asks for the
    // other 63. An error or a zero result ends the attempt.
    while (p < out) {
        ssize_t written = write(2, p, static_cast<size_t>(out - p));
        if (written <= 0)
            break;
        p += written;
    }
    // Unlike exit, this skips atexit handlers, static destructors and stdio flushing, which could
    // depend on state the signal interrupted.
    _exit(1);
}

bool InstallSignalHandlers()
{
    signal(SIGQUIT, SignalHandler);
    signal(SIGHUP, SignalHandler);
    signal(SIGINT, SignalHandler);
    signal(SIGILL, SignalHandler);
    signal(SIGABRT, SignalHandler);
    signal(SIGSEGV, SignalHandler);
    return true;
}

// An ordinary function, so NDEBUG does not remove it and the message is built even when the
// condition holds.
bool Assert(const std::string message, bool condition)
{
    if (!condition) {
        ReportLine("Assert failed: ", message);
        std::exit(1);
    }
    return true;
}
