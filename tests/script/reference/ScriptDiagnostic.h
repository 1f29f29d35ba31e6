// The interpreter as it was before its speed work, kept unchanged in its own
// namespace: the reference that ScriptDifferentialTest.cpp runs against.
// One-line diagnostics of the scripting language on the standard error stream.
//
// The language's own writer, kept apart from core's ReportLine because the
// script subsystem uses no other subsystem. It is also the seam the tests
// use: every line goes through std::cerr, which the tests capture and the
// fuzz target silences.
#pragma once

#include <string_view>

namespace scriptreference {

// Writes the line and a flushed line end to std::cerr (a host that wants the
// script's diagnostics elsewhere can redirect that stream).
void ScriptDiagnostic(std::string_view line);
// The same for a line made of two parts.
void ScriptDiagnostic(std::string_view first, std::string_view second);

} // namespace scriptreference
