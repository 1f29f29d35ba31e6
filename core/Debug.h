// Debugging aids: the fatal-signal handler, the call trace and Assert.
#pragma once

#include <list>
#include <string>

struct SignalInfo {
    int number;
    char name[10];
    char description[64];
};

struct CallTraceEntry {
    std::string text;
};

extern std::list<CallTraceEntry> callTrace;
extern bool callTraceEnabled;

void EnableCallTrace();
void CallTracePush(const std::string text);
void CallTracePop();
// Writes the trace newest first, numbered from the entry count down to 1.
bool PrintCallTrace();

// Names the signal on the standard error stream and ends the process with status 1.
[[noreturn]] void SignalHandler(int signo);
bool InstallSignalHandlers();

// A false condition writes "Assert failed: " and the message, and ends the process with status 1.
bool Assert(const std::string message, bool condition);
