/*
 * Redirects standard error to a temporary file and reads it back, makes temporary folders, and
 * reads and writes whole files as bytes. In StderrCapture, savedFd holds the real stream between
 * Start and Stop, and -1 means that no capture is running. Temporary paths lie under TMPDIR, or
 * under /tmp when that is unset or empty.
 */
#include "tests/support/TestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace testsupport {

static std::string TempRoot()
{
    const char* dir = std::getenv("TMPDIR");
    return (dir && *dir) ? dir : "/tmp";
}

StderrCapture::StderrCapture() : savedFd(-1) {}

StderrCapture::~StderrCapture()
{
    if (savedFd >= 0)
        Stop();
}

void StderrCapture::Start()
{
    // Text still buffered belongs before the capture; without the flush it would land in the file.
    std::cerr.flush();
    std::fflush(stderr);
    std::string pattern = TempRoot() + "/stderr-XXXXXX";
    int fd = mkstemp(pattern.data());
    if (fd < 0)
        throw std::runtime_error("mkstemp failed");
    // mkstemp has replaced the X letters in place, so the real name is known only now.
    path = pattern;
    savedFd = dup(2);
    dup2(fd, 2);
    close(fd);
}

std::string StderrCapture::Stop()
{
    if (savedFd < 0)
        return "";
    std::cerr.flush();
    std::fflush(stderr);
    dup2(savedFd, 2);
    close(savedFd);
    savedFd = -1;
    std::string text = ReadFile(path);
    std::remove(path.c_str());
    return text;
}

TempDir::TempDir()
{
    std::string pattern = TempRoot() + "/enginetest-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path = pattern;
}

TempDir::~TempDir()
{
    // With an error code, remove_all reports a failed removal without throwing from the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

std::string TempDir::Write(const std::string& name, const std::string& bytes) const
{
    std::string full = File(name);
    WriteFile(full, bytes);
    return full;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace testsupport
