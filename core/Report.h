// The writer of diagnostic lines for core, the platform layer, the toolkit,
// the models and the application: failures and progress, one line each on
// the standard error stream. Two keep writers of their own: the signal
// handler, because inside a handler only write(2) is safe (no stream, no
// allocation), and the scripting language, which uses no other subsystem.
#pragma once

#include <iostream>

// Writes the parts one after the other (as a stream writes them), then a
// newline, and flushes; returns false, for failing operations to return.
template <typename... Parts> bool ReportLine(const Parts&... parts)
{
    (std::cerr << ... << parts) << std::endl;
    return false;
}
