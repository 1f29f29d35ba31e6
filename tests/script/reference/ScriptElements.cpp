// The interpreter as it was before its speed work, kept unchanged in its own
// namespace: the reference that ScriptDifferentialTest.cpp runs against.
#include "tests/script/reference/ScriptElements.h"

#include "tests/script/reference/ScriptMemory.h"
#include "tests/script/reference/ScriptValue.h"

namespace scriptreference {

void ScriptElements::CopyFrom(const ScriptElements& other)
{
    // Copying an array to itself would give the same elements, at the cost of a full copy.
    if (this == &other)
        return;
    if (other.empty()) {
        clear();
        return;
    }
    // Copied before anything is released: other may live inside this array.
    auto* copy = new std::vector<ScriptValue>(*other.items);
    ScriptMemory::Change(0, copy->size());
    clear();
    items = copy;
}

ScriptElements& ScriptElements::operator=(std::initializer_list<ScriptValue> values)
{
    // The list holds copies of its own, so clearing first cannot destroy a value taken from this
    // array.
    clear();
    if (values.size() != 0) {
        items = new std::vector<ScriptValue>(values);
        ScriptMemory::Change(0, items->size());
    }
    return *this;
}

// Requires items to be set; size() tests that before it calls here.
size_t ScriptElements::Count() const
{
    return items->size();
}

// i must be below size(): an empty array has no vector to index.
ScriptValue& ScriptElements::operator[](size_t i)
{
    return (*items)[i];
}

const ScriptValue& ScriptElements::operator[](size_t i) const
{
    return (*items)[i];
}

ScriptValue* ScriptElements::begin()
{
    // An empty array gives null for both ends, so a loop over it makes no pass.
    return items ? items->data() : nullptr;
}

ScriptValue* ScriptElements::end()
{
    return items ? items->data() + items->size() : nullptr;
}

const ScriptValue* ScriptElements::begin() const
{
    return items ? items->data() : nullptr;
}

const ScriptValue* ScriptElements::end() const
{
    return items ? items->data() + items->size() : nullptr;
}

void ScriptElements::resize(size_t n)
{
    if (n == 0) {
        clear();
        return;
    }
    if (!items)
        items = new std::vector<ScriptValue>();
    size_t before = items->size();
    // Growing may move the elements, which ends the validity of references and pointers taken
    // before.
    items->resize(n);
    ScriptMemory::Change(before, n);
}

void ScriptElements::clear()
{
    if (!items)
        return;
    std::vector<ScriptValue>* gone = items;
    // Detached before the delete, so the array already reads as empty while its elements are
    // destroyed and nested arrays give back their own counts.
    items = nullptr;
    ScriptMemory::Change(gone->size(), 0);
    delete gone;
}

} // namespace scriptreference
