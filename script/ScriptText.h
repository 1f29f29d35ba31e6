// The text of a script value, held out of line so that a value without text
// stays small; what it holds is counted in ScriptMemory.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

class ScriptText {
public:
    ScriptText() = default;
    explicit ScriptText(std::string_view value);
    ScriptText(const ScriptText& other)
    {
        if (other.text)
            *this = other.view();
    }
    ScriptText(ScriptText&& other) noexcept : text(other.text) { other.text = nullptr; }
    ScriptText& operator=(const ScriptText& other)
    {
        if ((text || other.text) && this != &other)
            *this = other.view();
        return *this;
    }
    ScriptText& operator=(ScriptText&& other) noexcept
    {
        if (this != &other) {
            if (text)
                clear();
            text = other.text;
            other.text = nullptr;
        }
        return *this;
    }
    ScriptText& operator=(std::string_view value);
    ~ScriptText()
    {
        if (text)
            clear();
    }

    size_t size() const { return text ? text->size() : 0; }
    bool empty() const { return !text; }
    std::string_view view() const { return text ? std::string_view(*text) : std::string_view(); }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }

    void clear();
    ScriptText& operator+=(std::string_view more);

    bool operator==(const ScriptText& other) const { return view() == other.view(); }
    bool operator==(std::string_view other) const { return view() == other; }
    bool operator!=(std::string_view other) const { return view() != other; }

private:
    // Replaces the text from position at on by with (which may view this
    // text).
    void Splice(size_t at, std::string_view with);

    // Null while empty.
    std::string* text = nullptr;
};

std::ostream& operator<<(std::ostream& os, const ScriptText& text);
