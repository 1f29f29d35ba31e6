#include "core/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The first buffer of a file whose size says nothing (0, as /proc's do).
const size_t firstBlock = 65536;
const size_t streamBuffer = 65536;

// A descriptor for reading, or -1 when path names no regular file of at
// most limit bytes; size receives the size the file reports.
int OpenChecked(const std::string& path, size_t limit, size_t& size)
{
    // Something else is not opened at all: opening a device can have
    // effects of its own.
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    // A FIFO put in the file's place meanwhile opens at once rather than
    // waiting for a writer, and the checks are made again on what was
    // opened. A terminal does not become the process's own.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const int flags = fcntl(fd, F_GETFL);
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<uintmax_t>(info.st_size) > limit || flags < 0 ||
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return -1;
    }
    size = static_cast<size_t>(info.st_size);
    return fd;
}

ssize_t ReadSome(int fd, void* to, size_t n)
{
    ssize_t got;
    do
        got = read(fd, to, n);
    while (got < 0 && errno == EINTR);
    return got;
}

template <class Bytes> bool ReadAll(const std::string& path, size_t limit, Bytes& bytes)
{
    bytes = Bytes();
    size_t size = 0;
    const int fd = OpenChecked(path, limit, size);
    if (fd < 0)
        return false;
    // Room for one byte more than the file reports, so that its end is seen
    // without growing, and at most one more than the limit, which tells a
    // file that holds more than it says.
    const size_t most = limit < SIZE_MAX ? limit + 1 : limit;
    bytes.resize(std::min(most, std::max(size + 1, firstBlock)));
    size_t got = 0;
    bool ok = true;
    for (;;) {
        if (got == bytes.size())
            bytes.resize(std::min(most, 2 * got));
        const ssize_t n = ReadSome(fd, &bytes[got], bytes.size() - got);
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        got += static_cast<size_t>(n);
        if (got > limit) {
            ok = false;
            break;
        }
    }
    close(fd);
    if (ok)
        bytes.resize(got);
    else
        bytes = Bytes();
    return ok;
}

// A stream over a file's first limit bytes: its descriptor, the place in
// the file, and whether the file held more there.
struct LimitedFile {
    int fd;
    size_t limit;
    off_t position;
    bool over;
    // Such a stream reads only through its buffer, and glibc gives it 8 KB
    // unless it is handed one: this one takes large reads at a time, as a
    // plain stream does.
    char buffer[streamBuffer];
};

ssize_t ReadLimited(void* cookie, char* to, size_t n)
{
    LimitedFile* file = static_cast<LimitedFile*>(cookie);
    const size_t at = static_cast<size_t>(file->position);
    const size_t left = at < file->limit ? file->limit - at : 0;
    // One byte more than is left tells the end from a file that grew: the
    // bytes within the limit are given, and the next read fails.
    const ssize_t got = file->over ? 0 : ReadSome(file->fd, to, left < n ? left + 1 : n);
    if (got < 0)
        return -1;
    size_t given = static_cast<size_t>(got);
    if (given > left) {
        file->over = true;
        given = left;
    }
    if (file->over && given == 0) {
        errno = EFBIG;
        return -1;
    }
    file->position += static_cast<off_t>(given);
    return static_cast<ssize_t>(given);
}

// The end lies at the limit for a file that holds more.
int SeekLimited(void* cookie, off64_t* offset, int whence)
{
    LimitedFile* file = static_cast<LimitedFile*>(cookie);
    off_t base = file->position;
    struct stat info;
    if (whence == SEEK_SET)
        base = 0;
    else if (whence == SEEK_END && fstat(file->fd, &info) == 0)
        base = std::min(info.st_size, static_cast<off_t>(file->limit));
    else if (whence != SEEK_CUR)
        return -1;
    const off_t to = base + *offset;
    if (to < 0 || lseek(file->fd, to, SEEK_SET) < 0) {
        errno = EINVAL;
        return -1;
    }
    file->position = to;
    file->over = false;
    *offset = to;
    return 0;
}

int CloseLimited(void* cookie)
{
    LimitedFile* file = static_cast<LimitedFile*>(cookie);
    const int result = close(file->fd);
    delete file;
    return result;
}

} // namespace

bool ReadRegularFile(const std::string& path, size_t limit, std::string& bytes)
{
    return ReadAll(path, limit, bytes);
}

bool ReadRegularFile(const std::string& path, size_t limit, std::vector<unsigned char>& bytes)
{
    return ReadAll(path, limit, bytes);
}

FILE* OpenRegularFile(const std::string& path, size_t limit)
{
    size_t size = 0;
    const int fd = OpenChecked(path, limit, size);
    if (fd < 0)
        return nullptr;
    LimitedFile* file = new LimitedFile{fd, limit, 0, false, {}};
    FILE* stream = fopencookie(file, "r", cookie_io_functions_t{ReadLimited, nullptr, SeekLimited, CloseLimited});
    if (!stream) {
        CloseLimited(file);
        return nullptr;
    }
    setvbuf(stream, file->buffer, _IOFBF, sizeof file->buffer);
    return stream;
}
