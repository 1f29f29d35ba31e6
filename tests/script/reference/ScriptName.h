// The interpreter as it was before its speed work, kept unchanged in its own
// namespace: the reference that ScriptDifferentialTest.cpp runs against.
// The reference text of a token, held once and shared by every token that
// carries the same text, so that a token spends a pointer on it.
#pragma once

#include <atomic>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace scriptreference {

class ScriptName {
public:
    ScriptName() = default;
    explicit ScriptName(std::string_view text);
    ScriptName(const ScriptName& other) noexcept : record(other.record) { Retain(); }
    ScriptName(ScriptName&& other) noexcept : record(other.record) { other.record = nullptr; }
    ScriptName& operator=(const ScriptName& other) noexcept;
    ScriptName& operator=(ScriptName&& other) noexcept;
    ~ScriptName() { Release(); }

    std::string_view view() const
    {
        return record ? std::string_view(record->Text(), record->size) : std::string_view();
    }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }
    size_t size() const { return record ? record->size : 0; }
    bool empty() const { return size() == 0; }

    bool operator==(std::string_view other) const { return view() == other; }
    bool operator!=(std::string_view other) const { return view() != other; }

private:
    struct Record {
        std::atomic<uint32_t> refs;
        size_t size;
        char* Text() { return reinterpret_cast<char*>(this + 1); }
    };
    void Retain() const
    {
        if (record)
            record->refs.fetch_add(1, std::memory_order_relaxed);
    }
    void Release();

    // Null for the empty text.
    Record* record = nullptr;
};

std::string operator+(const std::string& a, const ScriptName& b);
std::ostream& operator<<(std::ostream& os, const ScriptName& name);

} // namespace scriptreference
