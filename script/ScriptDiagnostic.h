// One-line diagnostics of the scripting language on the standard error stream.
#pragma once

#include <string>

// Writes the line and a flushed line end to std::cerr (a host that wants the
// script's diagnostics elsewhere can redirect that stream).
void ScriptDiagnostic(const std::string& line);
