// The children of a call or control header, held out of line so that the
// many tokens without children spend a pointer on them.
#pragma once

#include <cstddef>
#include <vector>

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

    size_t size() const { return items ? Count() : 0; }
    bool empty() const { return size() == 0; }
    const ScriptToken* data() const;
    const ScriptToken* begin() const { return data(); }
    const ScriptToken* end() const;
    const ScriptToken& operator[](size_t i) const;

    // Gives the tokens up to a list of the ordinary kind.
    std::vector<ScriptToken> Take();

private:
    size_t Count() const;
    void Release();

    // Null while empty.
    std::vector<ScriptToken>* items = nullptr;
};
