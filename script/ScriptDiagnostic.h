// One-line diagnostics of the scripting language on the standard error stream.
#pragma once

#include <string_view>

// Writes the line and a flushed line end to std::cerr (a host that wants the
// script's diagnostics elsewhere can redirect that stream).
void ScriptDiagnostic(std::string_view line);
// The same for a line made of two parts.
void ScriptDiagnostic(std::string_view first, std::string_view second);
