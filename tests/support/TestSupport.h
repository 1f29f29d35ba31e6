// Small helpers shared by the test suites.
#pragma once

#include <string>

namespace testsupport {

// Collects everything written to the standard error stream (both the C
// stream and std::cerr, which share file descriptor 2) between Start and Stop.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    void Start();
    std::string Stop();

private:
    int savedFd;
    std::string path;
};

// A fresh, empty directory under the temporary folder, removed with its
// contents when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path; }
    // Full path of a file in the folder.
    std::string File(const std::string& name) const { return path + "/" + name; }
    // Writes bytes to a file in the folder and returns its full path.
    std::string Write(const std::string& name, const std::string& bytes) const;

private:
    std::string path;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

} // namespace testsupport
