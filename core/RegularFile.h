// Opening the files that the readers take by path. Only a regular file (a
// link to one included) is read; anything else (a FIFO, a device, a folder,
// a socket) is refused like a file that cannot be opened, and so is a file
// of more than the reader's limit of bytes. Nothing here blocks on the open
// (a FIFO without a writer would wait for one) or reads past the limit.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// The whole file into bytes; false, with bytes empty, when it cannot be
// opened, is not a regular file, holds more than limit bytes (also one that
// grows past them while it is read, or reports a size of 0 and gives more)
// or a read fails.
bool ReadRegularFile(const std::string& path, size_t limit, std::string& bytes);
bool ReadRegularFile(const std::string& path, size_t limit, std::vector<unsigned char>& bytes);

// The file as a stream for reading, closed with fclose; null when it cannot
// be opened, is not a regular file or holds more than limit bytes. Once
// more than limit bytes have come (a file that grows), reading fails.
FILE* OpenRegularFile(const std::string& path, size_t limit);
