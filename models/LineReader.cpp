#include "models/LineReader.h"

#include <algorithm>
#include <cstring>

LineReader::LineReader(FILE* initialFile, size_t chunk) : file(initialFile)
{
    // The size from where the stream's end lies, which a model file's stream
    // (one without a descriptor of its own) tells as well as a plain one.
    long start = ftell(file);
    if (start >= 0 && fseek(file, 0, SEEK_END) == 0) {
        long end = ftell(file);
        if (end > start)
            size = static_cast<size_t>(end - start);
        fseek(file, start, SEEK_SET);
    }
    buffer.assign(std::max(chunk, pieceLimit + 1) + 1 + readAhead, 0); // a NUL after the chunk, readAhead more
    at = filled = buffer.data();
    Refill();
}

LineReader::LineReader(const char* initialData, size_t initialSize, size_t chunk)
    : data(initialData), dataLeft(initialSize), size(initialSize)
{
    buffer.assign(std::max(std::min(chunk, initialSize), pieceLimit + 1) + 1 + readAhead, 0);
    at = filled = buffer.data();
    Refill();
}

size_t LineReader::Left() const
{
    // Characters read but still in the buffer are not handed out yet: with 4096 read, 100 of them
    // unread and a size of 5000, 5000 - 3996 = 1004 are left.
    size_t handedOut = taken - static_cast<size_t>(filled - at);
    return size > handedOut ? size - handedOut : 0;
}

void LineReader::Refill()
{
    size_t kept = static_cast<size_t>(filled - at);
    std::memmove(buffer.data(), at, kept);
    at = buffer.data();
    filled = at + kept;
    char* end = buffer.data() + buffer.size() - 1 - readAhead;
    while (!atEnd && filled < end) {
        size_t want = static_cast<size_t>(end - filled), got;
        if (file) {
            got = fread(filled, 1, want, file);
        } else {
            got = std::min(want, dataLeft);
            std::memcpy(filled, data, got);
            data += got;
            dataLeft -= got;
        }
        filled += got;
        taken += got;
        atEnd = got == 0;
    }
    *filled = 0;
    nul = Find(at, 0);
    slash = Find(at, '/');
}

const char* LineReader::Find(const char* from, int c) const
{
    const void* found = std::memchr(from, c, static_cast<size_t>(filled - from));
    // Giving filled for "not found" lets callers compare positions without a null test.
    return found ? static_cast<const char*>(found) : filled;
}

const char* LineReader::PeekAgain()
{
    for (;;) {
        if (static_cast<size_t>(filled - at) <= pieceLimit && !atEnd)
            Refill();
        if (static_cast<size_t>(filled - at) <= pieceLimit)
            return nullptr; // the last lines: Next decides
        if (*at == '\n' || (at[0] == '\r' && at[1] == '\n')) {
            at += *at == '\n' ? 1 : 2; // an empty line
            continue;
        }
        // The line ends within pieceLimit characters, or Take refuses it.
        if (nul < at)
            nul = Find(at, 0);
        if (slash < at)
            slash = Find(at, '/');
        if (nul < at + pieceLimit || slash < at + pieceLimit)
            return nullptr;
        return at;
    }
}

const char* LineReader::Next(size_t* length)
{
    for (;;) {
        size_t available = static_cast<size_t>(filled - at);
        size_t limit = std::min(available, pieceLimit);
        char* newline = static_cast<char*>(std::memchr(at, '\n', limit));
        if (!newline && available < pieceLimit && !atEnd) {
            Refill();
            continue;
        }
        if (available == 0)
            return nullptr;
        char* line = at;
        at = newline ? newline + 1 : line + limit;
        if (line[0] == '\n' || (line[0] == '\r' && newline == line + 1))
            continue; // an empty line
        // The text ends at its first NUL, as a C string read by fgets does.
        if (nul < line)
            nul = Find(line, 0);
        const char* textEnd = std::min<const char*>(nul, at);
        if (slash < line)
            slash = Find(line, '/');
        while (slash + 1 < textEnd && slash[1] != '/')
            slash = Find(slash + 1, '/');
        if (slash + 1 < textEnd)
            continue; // a comment
        size_t textLength = static_cast<size_t>(textEnd - line);
        if (textLength > 0)
            line[--textLength] = 0; // only the last character goes, whatever it is
        if (length)
            *length = textLength;
        return line;
    }
}
