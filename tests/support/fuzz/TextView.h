// An input stream that reads a text in place: the fuzz targets hand parts
// of their input to the readers without copying them.
#pragma once

#include <istream>
#include <streambuf>
#include <string_view>

namespace testsupport {

class TextViewBuffer : public std::streambuf {
public:
    explicit TextViewBuffer(std::string_view text)
    {
        // Only read: nothing is ever put back or written.
        char* start = const_cast<char*>(text.data());
        setg(start, start, start + text.size());
    }
};

// The text must outlive the stream.
class TextView : private TextViewBuffer, public std::istream {
public:
    explicit TextView(std::string_view text) : TextViewBuffer(text), std::istream(static_cast<TextViewBuffer*>(this)) {}
};

} // namespace testsupport
