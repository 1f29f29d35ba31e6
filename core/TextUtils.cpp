#include "core/TextUtils.h"

#include "core/RegularFile.h"

#include <cmath>

namespace {

// Well above any real shader source.
const size_t maxTextFileBytes = 16u << 20;

} // namespace

std::string ReadTextFile(std::string path)
{
    std::string text;
    if (!ReadRegularFile(path, maxTextFileBytes, text))
        return "";
    // Each line followed by "\n", with the end of the file tested before each
    // line is read: the file's text and one "\n" more ("\n" for an empty one).
    text += "\n";
    return text;
}

int CountOccurrences(const std::string& text, const std::string& what)
{
    if (what.empty())
        return 0;
    int count = 0;
    std::string::size_type position = 0;
    while ((position = text.find(what, position)) != std::string::npos) {
        ++count;
        // Skipping the whole match prevents overlaps: "aa" occurs once in "aaa".
        position += what.length();
    }
    return count;
}

std::string ReplaceAll(const std::string& what, const std::string& with, std::string text)
{
    if (what.empty())
        return text;
    std::string result;
    for (;;) {
        std::string::size_type found = text.find(what);
        if (found == std::string::npos) {
            result += text;
            return result;
        }
        result += text.substr(0, found);
        result += with;
        // Only the unread rest is searched again, so a replacement containing the searched text
        // cannot loop forever.
        text.erase(0, found + what.length());
    }
}

bool FloatEquals(float a, float b)
{
    // Not transitive: 0 matches 0.005 and 0.005 matches 0.010, but 0 does not match 0.010.
    return std::fabs(a - b) < 0.008f;
}

bool StringHelper(const char* buffer, unsigned n, std::string s)
{
    if (s.empty() || n == 0 || !buffer)
        return false;
    unsigned last = static_cast<unsigned>(s.length()) - 1;
    // m is at most last, so j cannot pass below 0.
    unsigned m = last < n - 1 ? last : n - 1;
    bool ok = true;
    unsigned j = last;
    for (unsigned i = 0; i < m && ok; ++i) {
        ok = (s[j] == buffer[i]);
        --j;
    }
    // When buffer is shorter than s, its last character must match each remaining one down to
    // s[1].
    while (j != 0 && ok) {
        ok = (s[j] == buffer[m]);
        --j;
    }
    // s[0] need only not exceed buffer[m]: for "cba" and n = 3, "abc" and "abd" pass, "abb" fails.
    if (static_cast<signed char>(s[0]) > static_cast<signed char>(buffer[m]))
        return false;
    return ok;
}
