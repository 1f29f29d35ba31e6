// The interpreter as it was before its speed work, kept unchanged in its own
// namespace: the reference that ScriptDifferentialTest.cpp runs against.
// A user-defined function as the parser stores it.
#pragma once

#include "tests/script/reference/ScriptToken.h"

#include <vector>

namespace scriptreference {

class ScriptFunction {
public:
    // The header's parts: each parameter's tokens followed by a separator.
    std::vector<ScriptToken> params;
    // Every token read after the header, up to the statement end after the
    // "}" that closes the body; a second definition appends to it.
    std::vector<ScriptToken> body;
};

} // namespace scriptreference
