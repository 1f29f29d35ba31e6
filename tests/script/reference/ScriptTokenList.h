// The interpreter as it was before its speed work, kept unchanged in its own
// namespace: the reference that ScriptDifferentialTest.cpp runs against.
// The children of a call or control header, held out of line so that the
// many tokens without children spend a pointer on them.
#pragma once

#include <cstddef>
#include <vector>

namespace scriptreference {

class ScriptToken;

class ScriptTokenList {
public:
    ScriptTokenList() = default;
    explicit ScriptTokenList(std::vector<ScriptToken>&& tokens);
    ScriptTokenList(const ScriptTokenList& other)
    {
        if (other.items)
            *this = other;
    }
    ScriptTokenList(ScriptTokenList&& other) noexcept : items(other.items) { other.items = nullptr; }
    ScriptTokenList& operator=(const ScriptTokenList& other);
    ScriptTokenList& operator=(ScriptTokenList&& other) noexcept;
    ~ScriptTokenList()
    {
        if (items)
            Release();
    }

    // Defined in ScriptToken.h, where the token is complete.
    inline size_t size() const;
    bool empty() const { return !items; }
    inline const ScriptToken* data() const;
    const ScriptToken* begin() const { return data(); }
    inline const ScriptToken* end() const;
    inline const ScriptToken& operator[](size_t i) const;

    // Gives the tokens up to a list of the ordinary kind.
    std::vector<ScriptToken> Take();

private:
    void Release();

    // Null while empty.
    std::vector<ScriptToken>* items = nullptr;
};

} // namespace scriptreference
