#include "script/ScriptDiagnostic.h"

#include <iostream>

void ScriptDiagnostic(const std::string& line)
{
    std::cerr << line << std::endl;
}
