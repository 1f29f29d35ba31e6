// A user-defined function as the parser stores it.
#pragma once

#include "script/ScriptToken.h"

#include <vector>

class ScriptFunction {
public:
    // The header's parts: each parameter's tokens followed by a separator.
    std::vector<ScriptToken> params;
    // Every token read after the header, up to the statement end after the
    // "}" that closes the body; a second definition appends to it.
    std::vector<ScriptToken> body;
};
