// The interpreter as it was before its speed work, kept unchanged in its own
// namespace: the reference that ScriptDifferentialTest.cpp runs against.
#include "tests/script/reference/ScriptText.h"

#include "tests/script/reference/ScriptMemory.h"

namespace scriptreference {

namespace {

size_t Elements(const std::string* text)
{
    return text ? ScriptMemory::TextElements(text->size()) : 0;
}

} // namespace

ScriptText::ScriptText(std::string_view value)
{
    *this = value;
}

ScriptText& ScriptText::operator=(std::string_view value)
{
    Splice(0, value);
    return *this;
}

void ScriptText::clear()
{
    if (!text)
        return;
    ScriptMemory::Change(Elements(text), 0);
    delete text;
    text = nullptr;
}

ScriptText& ScriptText::operator+=(std::string_view more)
{
    Splice(size(), more);
    return *this;
}

void ScriptText::Splice(size_t at, std::string_view with)
{
    if (at == 0 && with.empty()) {
        clear();
        return;
    }
    size_t before = Elements(text);
    if (text)
        text->replace(at, std::string::npos, with.data(), with.size());
    else
        text = new std::string(with);
    ScriptMemory::Change(before, Elements(text));
}

std::ostream& operator<<(std::ostream& os, const ScriptText& text)
{
    return os << text.view();
}

} // namespace scriptreference
