// The interpreter as it was before its speed work, kept unchanged in its own
// namespace: the reference that ScriptDifferentialTest.cpp runs against.
// The elements of a script array, held out of line so that a value that is
// not an array stays small; how many there are is counted in ScriptMemory.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace scriptreference {

class ScriptValue;

class ScriptElements {
public:
    ScriptElements() = default;
    ScriptElements(const ScriptElements& other)
    {
        if (other.items)
            CopyFrom(other);
    }
    ScriptElements(ScriptElements&& other) noexcept : items(other.items) { other.items = nullptr; }
    ScriptElements& operator=(const ScriptElements& other)
    {
        if (items || other.items)
            CopyFrom(other);
        return *this;
    }
    ScriptElements& operator=(ScriptElements&& other) noexcept
    {
        if (this != &other) {
            std::vector<ScriptValue>* taken = other.items;
            other.items = nullptr;
            if (items)
                clear();
            items = taken;
        }
        return *this;
    }
    ScriptElements& operator=(std::initializer_list<ScriptValue> values);
    ~ScriptElements()
    {
        if (items)
            clear();
    }

    size_t size() const { return items ? Count() : 0; }
    bool empty() const { return size() == 0; }
    ScriptValue& operator[](size_t i);
    const ScriptValue& operator[](size_t i) const;
    ScriptValue* begin();
    ScriptValue* end();
    const ScriptValue* begin() const;
    const ScriptValue* end() const;

    // Grows with null values or shrinks to n elements.
    void resize(size_t n);
    void clear();

private:
    size_t Count() const;
    void CopyFrom(const ScriptElements& other);

    // Null while empty.
    std::vector<ScriptValue>* items = nullptr;
};

} // namespace scriptreference
