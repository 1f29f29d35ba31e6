// Hands out the lines of a file or of a block of memory by the rules of
// Model::ReadLine: pieces of at most 255 characters as fgets reads them into
// a buffer of 256, comment lines (holding "//") and lines starting with a
// newline skipped, the text cut at its first NUL and its last character
// dropped. The input is read in chunks and the lines are cut in place.
#pragma once

#include <cstddef>
#include <cstdio>
#include <vector>

class LineReader {
public:
    static const size_t defaultChunk = 1 << 16;

    // From file's current position to its end; the caller closes it.
    explicit LineReader(FILE* file, size_t chunk = defaultChunk);
    // From the size bytes at data, which must outlive the reader.
    LineReader(const char* data, size_t size, size_t chunk = defaultChunk);
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // The next line, NUL-terminated and valid until the next call, or null
    // at the end of the input. length (when given) receives its length.
    const char* Next(size_t* length = nullptr);

    // How many bytes of the input are not handed out yet; 0 when a file's
    // size is unknown.
    size_t Left() const;

private:
    // Moves the unread bytes to the front and reads more after them.
    void Refill();

    FILE* file = nullptr;
    const char* data = nullptr;
    size_t dataLeft = 0;

    // Total input size and bytes taken from the input so far.
    size_t size = 0;
    size_t taken = 0;
    bool atEnd = false;

    // The current chunk: unread bytes in [at, filled).
    std::vector<char> buffer;
    char* at;
    char* filled;
    // The first '/' and the first NUL from where they were last looked for
    // (filled for none; null after a refill), looked for again only once
    // the lines have passed them.
    const char* slash;
    const char* nul;
};
