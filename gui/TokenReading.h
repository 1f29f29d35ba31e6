// Word-by-word reading shared by the toolkit's text files: white space and
// line ends are skipped before each value, and the rest of a line is
// discarded after each value group or record.
#pragma once

#include <istream>

// Reads one value into target. When the stream cannot give one, target
// keeps its value and the failed stream reads nothing more.
template <class T> bool ReadValue(std::istream& in, T& target)
{
    T value;
    if (!(in >> value))
        return false;
    target = value;
    return true;
}

// Discards up to and including the next line end, at most 10000 characters.
void SkipRestOfLine(std::istream& in);
