/*
 * Streams the parts in order, so a two-part line needs no joined string.
 */
#include "script/ScriptDiagnostic.h"

#include <iostream>

void ScriptDiagnostic(std::string_view line)
{
    std::cerr << line << std::endl;
}

void ScriptDiagnostic(std::string_view first, std::string_view second)
{
    std::cerr << first << second << std::endl;
}
