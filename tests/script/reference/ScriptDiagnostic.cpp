// The interpreter as it was before its speed work, kept unchanged in its own
// namespace: the reference that ScriptDifferentialTest.cpp runs against.
#include "tests/script/reference/ScriptDiagnostic.h"

#include <iostream>

namespace scriptreference {

void ScriptDiagnostic(std::string_view line)
{
    std::cerr << line << std::endl;
}

void ScriptDiagnostic(std::string_view first, std::string_view second)
{
    std::cerr << first << second << std::endl;
}

} // namespace scriptreference
