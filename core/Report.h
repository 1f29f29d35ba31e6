// The one writer of diagnostic lines: every subsystem reports failures and
// progress through it, one line each on the standard error stream.
#pragma once

#include <iostream>

// Writes the parts one after the other (as a stream writes them), then a
// newline, and flushes; returns false, for failing operations to return.
template <typename... Parts> bool ReportLine(const Parts&... parts)
{
    (std::cerr << ... << parts) << std::endl;
    return false;
}
