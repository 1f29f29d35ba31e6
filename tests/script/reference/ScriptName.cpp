// The interpreter as it was before its speed work, kept unchanged in its own
// namespace: the reference that ScriptDifferentialTest.cpp runs against.
#include "tests/script/reference/ScriptName.h"

#include <cstring>
#include <new>

namespace scriptreference {

// Keeps a count and its characters in one heap block that copies share; the last handle to let go
// frees it.
ScriptName::ScriptName(std::string_view text)
{
    if (text.empty())
        return;
    // No terminating null is stored, so readers must go by size.
    void* memory = ::operator new(sizeof(Record) + text.size());
    record = new (memory) Record{{1}, text.size()};
    std::memcpy(record->Text(), text.data(), text.size());
}

ScriptName& ScriptName::operator=(const ScriptName& other) noexcept
{
    // Retaining first keeps a block with a count of 1 alive through self-assignment.
    other.Retain();
    Release();
    record = other.record;
    return *this;
}

ScriptName& ScriptName::operator=(ScriptName&& other) noexcept
{
    // Without this test, a self-move would release the text and leave the name empty.
    if (this != &other) {
        Release();
        record = other.record;
        other.record = nullptr;
    }
    return *this;
}

void ScriptName::Release()
{
    // fetch_sub returns the count before the drop, so 1 means no other handle remains.
    if (record && record->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        record->~Record();
        ::operator delete(record);
    }
    record = nullptr;
}

std::string operator+(const std::string& a, const ScriptName& b)
{
    std::string joined = a;
    joined += b.view();
    return joined;
}

std::ostream& operator<<(std::ostream& os, const ScriptName& name)
{
    return os << name.view();
}

} // namespace scriptreference
