// Hands out the lines of a file or of a block of memory by the rules of
// Model::ReadLine: pieces of at most 255 characters as fgets reads them into
// a buffer of 256, comment lines (holding "//") and empty lines (a newline
// alone, or a carriage return and a newline) skipped, the text cut at its
// first NUL and its last character dropped. The input is read in chunks
// and the lines are cut in place, or read where they lie, uncut, when that
// comes to the same (Peek and Take).
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

class LineReader {
public:
    static const size_t defaultChunk = 1 << 16;
    // Bytes that may be read past the end of the text Peek gives: the
    // chunk's NUL is followed by as many more.
    static const size_t readAhead = 7;

    // From initialFile's current position to its end; the caller closes it.
    explicit LineReader(FILE* initialFile, size_t chunk = defaultChunk);
    // From the initialSize bytes at initialData, which must outlive the reader.
    LineReader(const char* initialData, size_t initialSize, size_t chunk = defaultChunk);
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // The next line, NUL-terminated and valid until the next call, or null
    // at the end of the input. length (when given) receives its length.
    const char* Next(size_t* length = nullptr);

    // The next line in place, not cut and not taken, when it can be read
    // there: none of its first 255 characters is a NUL or a '/', and the
    // first is no newline or carriage return (empty lines before it are
    // passed). Its text runs on to a newline or to the end of the chunk,
    // where a NUL follows. Null when Next must decide.
    const char* Peek()
    {
        // Most often a whole line is there and the NUL and '/' last looked
        // for lie beyond it.
        if (static_cast<size_t>(filled - at) > pieceLimit && *at != '\n' && *at != '\r' && nul >= at + pieceLimit &&
            slash >= at + pieceLimit)
            return at;
        return PeekAgain();
    }
    // Takes the line Peek gave as ending at end: true when Next would have
    // handed out the text before end (end holds the newline, at most 254
    // characters in). Otherwise nothing is taken.
    bool Take(const char* end)
    {
        if (end < at || end - at >= static_cast<ptrdiff_t>(pieceLimit) || *end != '\n')
            return false;
        at += end - at + 1;
        return true;
    }

    // The same for a line Peek gave whose reading stopped at stop, at its
    // newline or short of it (what follows is not wanted): the newline is
    // looked for from stop on.
    bool TakeThrough(const char* stop)
    {
        if (*stop != '\n') {
            if (stop[0] == '\r' && stop[1] == '\n') { // CRLF, most often
                ++stop;
            } else if (stop >= at && stop < at + pieceLimit) {
                const void* newline = std::memchr(stop, '\n', static_cast<size_t>(at + pieceLimit - stop));
                if (newline)
                    stop = static_cast<const char*>(newline);
            }
        }
        return Take(stop);
    }

    // How many bytes of the input are not handed out yet; 0 when a file's
    // size is unknown.
    size_t Left() const;

private:
    // fgets into a buffer of 256 characters stops after 255.
    static constexpr size_t pieceLimit = 255;

    // Peek when the line is not plainly there.
    const char* PeekAgain();
    // Moves the unread bytes to the front and reads more after them.
    void Refill();
    // The first c at or after from in the chunk, or filled.
    const char* Find(const char* from, int c) const;

    FILE* file = nullptr;
    const char* data = nullptr;
    size_t dataLeft = 0;

    // Total input size and bytes taken from the input so far.
    size_t size = 0;
    size_t taken = 0;
    bool atEnd = false;

    // The current chunk: unread bytes in [at, filled), and a NUL at filled.
    std::vector<char> buffer;
    char* at;
    char* filled;
    // The first '/' and the first NUL from where they were last looked for
    // (filled for none), looked for again only once the lines have passed
    // them, and from the start after a refill.
    const char* slash;
    const char* nul;
};
