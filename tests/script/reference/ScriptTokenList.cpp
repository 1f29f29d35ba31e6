// The interpreter as it was before its speed work, kept unchanged in its own
// namespace: the reference that ScriptDifferentialTest.cpp runs against.
#include "tests/script/reference/ScriptTokenList.h"

#include "tests/script/reference/ScriptToken.h"

namespace scriptreference {

ScriptTokenList::ScriptTokenList(std::vector<ScriptToken>&& tokens)
    : items(tokens.empty() ? nullptr : new std::vector<ScriptToken>(std::move(tokens)))
{
}

ScriptTokenList& ScriptTokenList::operator=(const ScriptTokenList& other)
{
    if (this != &other) {
        std::vector<ScriptToken>* copy = other.empty() ? nullptr : new std::vector<ScriptToken>(*other.items);
        delete items;
        items = copy;
    }
    return *this;
}

ScriptTokenList& ScriptTokenList::operator=(ScriptTokenList&& other) noexcept
{
    if (this != &other) {
        delete items;
        items = other.items;
        other.items = nullptr;
    }
    return *this;
}

void ScriptTokenList::Release()
{
    delete items;
    items = nullptr;
}

std::vector<ScriptToken> ScriptTokenList::Take()
{
    std::vector<ScriptToken> taken;
    if (items) {
        taken = std::move(*items);
        delete items;
        items = nullptr;
    }
    return taken;
}

} // namespace scriptreference
