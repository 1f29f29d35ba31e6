// Every reader that takes a path reads only a regular file of at most its
// limit. A FIFO that nobody writes, a link to a device, a folder or a file
// over the limit reads at once as a file that cannot be opened: the
// reader's own message and fallback, as for a path that does not exist.
#include "core/TextUtils.h"
#include "gui/GUI.h"
#include "gui/GUIConfig.h"
#include "gui/LayoutFile.h"
#include "gui/Theme.h"
#include "models/MS3DModel.h"
#include "models/Terrain.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/Texture.h"
#include "script/ScriptInterpreter.h"
#include "tests/support/TestSupport.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testsupport::StderrCapture;
using testsupport::TempDir;

// Long enough for a loaded machine; a reader that blocks or reads on is
// stopped by then.
const unsigned guardSeconds = 5;

// Runs run in a child process and returns what it gave, followed by what it
// wrote to stderr and whether it took much memory; a child that does not end
// within the guard or that dies is named instead, so that the table goes on.
std::string Guarded(const std::function<std::string()>& run)
{
    int out[2];
    if (pipe(out) != 0)
        return "no pipe";
    // What waits in the buffers would be written twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        alarm(guardSeconds);
#ifndef ENGINE_SANITIZED
        // A reader that reads a device on ends soon, not with the machine's memory.
        const rlimit memory = {2ul << 30, 2ul << 30};
        setrlimit(RLIMIT_AS, &memory);
#endif
        rusage before, after;
        getrusage(RUSAGE_SELF, &before);
        StderrCapture capture;
        std::string text;
        // Nothing may return from here into the test.
        try {
            capture.Start();
            text = run();
        } catch (const std::exception& error) {
            text = std::string("threw ") + error.what();
        } catch (...) {
            text = "threw";
        }
        text += "\nstderr:\n" + capture.Stop();
        // Reading on until memory runs out shows, also when it ends in time.
        getrusage(RUSAGE_SELF, &after);
        if (after.ru_maxrss - before.ru_maxrss > 64 * 1024)
            text += "and it took more than 64 MB\n";
        for (size_t at = 0; at < text.size();) {
            const ssize_t n = write(out[1], text.data() + at, text.size() - at);
            if (n <= 0)
                break;
            at += static_cast<size_t>(n);
        }
        _exit(0);
    }
    close(out[1]);
    std::string text;
    char block[4096];
    ssize_t n;
    while ((n = read(out[0], block, sizeof block)) > 0)
        text.append(block, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A reader that read on may have written much: enough to see how it went.
    const size_t shown = 2000;
    if (text.size() > shown)
        text = text.substr(0, shown) + "... (" + std::to_string(text.size()) + " bytes)";
    if (WIFSIGNALED(status))
        return WTERMSIG(status) == SIGALRM ? "still reading after the guard's time"
                                           : "killed by signal " + std::to_string(WTERMSIG(status));
    return text;
}

std::string Replaced(std::string text, const std::string& path)
{
    for (size_t at = text.find(path); at != std::string::npos; at = text.find(path, at))
        text.replace(at, path.size(), "<path>");
    return text;
}

// A reader and what it leaves for a path, told as text.
struct Reader {
    const char* what;
    // The image readers are chosen by the name.
    const char* fileName;
    size_t limit;
    std::string (*read)(const std::string& path);
};

std::string ImageRead(const std::string& path)
{
    Image image;
    const bool read = LoadImageFile(image, TextureRequest(path, 0));
    return std::to_string(read) + " " + std::to_string(image.GetWidth()) + "x" + std::to_string(image.GetHeight());
}

const size_t MB = 1u << 20;

const Reader readers[] = {
    {"TGA image", "image.tga", 512 * MB, ImageRead},
    {"PNG image", "image.png", 512 * MB, ImageRead},
    {"height map", "height.png", 512 * MB,
     [](const std::string& path) {
         Model target;
         return std::to_string(Terrain::FromHeightmap(&target, path, 1, 1, 1));
     }},
    {"font", "font.ttf", 256 * MB,
     [](const std::string& path) {
         Font font;
         return std::to_string(font.Load(path));
     }},
    {"theme", "panel.theme", 16 * MB,
     [](const std::string& path) {
         Theme theme;
         ReadTheme(&theme, path);
         return std::string(theme.textureName);
     }},
    {"configuration", "gui.cfg", 16 * MB,
     [](const std::string& path) {
         const int result = LoadGUIConfig(path);
         std::ostringstream out;
         out << result << " " << guiFadeRate << " " << guiMarkCoords[0];
         return out.str();
     }},
    {"layout", "my.gui", 16 * MB,
     [](const std::string& path) {
         const int result = LoadGUI(path);
         return std::to_string(result) + " " + std::to_string(guiRootWindows.size()) + " roots";
     }},
    {"script", "run.script", 64 * MB,
     [](const std::string& path) {
         ScriptInterpreter interpreter;
         return std::to_string(interpreter.RunFile(path)) + " " + std::to_string(interpreter.LoadFile(path));
     }},
    {"MilkShape model", "model.ms3d", 256 * MB,
     [](const std::string& path) {
         MS3DModel model;
         const int result = model.Load(path);
         return std::to_string(result) + " " + std::to_string(model.vertices.size()) + " vertices";
     }},
    {"shader source", "shader.vert", 16 * MB, [](const std::string& path) { return "\"" + ReadTextFile(path) + "\""; }},
};

// A path in a folder of its own, made to stand for a file of the given name.
struct Kind {
    const char* what;
    const char* folder;
    bool (*make)(const std::string& path, size_t limit);
};

const Kind kinds[] = {
    {"FIFO that nobody writes", "fifo",
     [](const std::string& path, size_t) { return mkfifo(path.c_str(), 0600) == 0; }},
    {"link to /dev/zero", "zero",
     [](const std::string& path, size_t) { return symlink("/dev/zero", path.c_str()) == 0; }},
    {"folder", "folder", [](const std::string& path, size_t) { return mkdir(path.c_str(), 0700) == 0; }},
    // Sparse: it takes no room on the disk.
    {"file one byte over the limit", "over",
     [](const std::string& path, size_t limit) {
         const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
         const bool made = fd >= 0 && ftruncate(fd, static_cast<off_t>(limit + 1)) == 0;
         if (fd >= 0)
             close(fd);
         return made;
     }},
};

TEST(ReaderPaths, WhatIsNoRegularFileWithinTheLimitReadsAsAMissingFile)
{
    TempDir dir;
    // The layout reader's default theme, without an image: nothing needs GL.
    dir.Write("default.theme", "1 1 1\n1 0.71 0.16\n0.8 0.8 0.8\n0.3 0.3 0.3\n1\n0.8\n2\n0.005\n0.1\n0.003\n"
                               "0.04 0.05\n0.7 1\n0.005 -0.005 0\n0.1\nNULL\n1\n");
    char saved[4096];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    ASSERT_EQ(mkdir(dir.File("missing").c_str(), 0700), 0);
    for (const Kind& kind : kinds)
        ASSERT_EQ(mkdir(dir.File(kind.folder).c_str(), 0700), 0);
    for (const Reader& reader : readers) {
        const std::string missing = dir.File("missing/") + reader.fileName;
        const std::string expected = Replaced(Guarded([&] { return reader.read(missing); }), missing);
        for (const Kind& kind : kinds) {
            const std::string path = dir.File(kind.folder) + "/" + reader.fileName;
            ASSERT_TRUE(kind.make(path, reader.limit)) << kind.what;
            EXPECT_EQ(Replaced(Guarded([&] { return reader.read(path); }), path), expected)
                << reader.what << ", " << kind.what;
        }
    }
    ASSERT_EQ(chdir(saved), 0);
}

} // namespace
