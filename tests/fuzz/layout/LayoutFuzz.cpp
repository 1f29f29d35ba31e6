// Loads the fuzz input as a layout file, with the theme and configuration
// files it carries, in a folder of its own; then moves the pointer over
// the GUI, presses, types, updates it and draws it once.
#include "gui/GUI.h"
#include "gui/LayoutFile.h"
#include "gui/MessageBox.h"
#include "platform/OpenGL.h"
#include "tests/fuzz/layout/LayoutFuzzFiles.h"
#include "tests/gui/ToolkitReset.h"
#include "tests/support/fuzz/QuietStderrFlag.h"

#include <SDL/SDL.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const int windowSize = 64;
std::string folder;

void RemoveFolder()
{
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

bool OpenWindow()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) < 0)
        return false;
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (!SDL_SetVideoMode(windowSize, windowSize, 24, SDL_OPENGL) || glewInit() != GLEW_OK)
        return false;
    glViewport(0, 0, windowSize, windowSize);
    return true;
}

// The target works in a folder of its own, so libFuzzer's paths (corpus
// folders, the artifact prefix) must not depend on the working folder.
void MakePathsAbsolute(int* argc, char*** argv)
{
    static std::vector<std::string> texts;
    static std::vector<char*> args;
    const std::string cwd = std::filesystem::current_path().string() + "/";
    auto absolute = [&](const std::string& path) { return path.empty() || path[0] == '/' ? path : cwd + path; };
    const char* const pathFlags[] = {"-artifact_prefix=", "-exact_artifact_path=", "-dict=", "-seed_inputs="};
    bool prefixGiven = false;
    texts.clear();
    for (int i = 0; i < *argc; ++i) {
        std::string arg = (*argv)[i];
        if (i > 0 && !arg.empty() && arg[0] != '-')
            arg = absolute(arg);
        for (const char* flag : pathFlags) {
            const std::string f = flag;
            if (arg.compare(0, f.size(), f) == 0) {
                arg = f + absolute(arg.substr(f.size()));
                prefixGiven = prefixGiven || f == "-artifact_prefix=";
            }
        }
        texts.push_back(arg);
    }
    if (!prefixGiven)
        texts.push_back("-artifact_prefix=" + cwd);
    args.clear();
    for (std::string& t : texts)
        args.push_back(&t[0]);
    args.push_back(nullptr);
    *argc = static_cast<int>(texts.size());
    *argv = args.data();
}

void WriteParts(const std::string& input)
{
    const std::string separator = layoutfuzz::separator;
    size_t start = 0;
    for (const char* name : layoutfuzz::files) {
        if (start == std::string::npos) {
            std::remove(name);
            continue;
        }
        size_t end = input.find(separator, start);
        std::ofstream(name, std::ios::binary) << input.substr(start, end == std::string::npos ? end : end - start);
        start = end == std::string::npos ? end : end + separator.size();
    }
}

void Exercise()
{
    unsigned char keys[512] = {};
    for (int code : {8, 13, 127, 273, 274, 276, 278, int(' '), int('a'), int('W')})
        keys[code] = 1;
    MessageBox("fuzz", 14);
    const float step = windowSize / 3.0f;
    for (int i = 0; i < 16; ++i) {
        float x = float(i % 4) * step, y = float(i / 4) * step;
        GUIMouseMove(Vector4(x, y, 0, 1));
        GUIMouseButtons(true, false, false);
        GUIMouseMove(Vector4(x + step / 2, y - step / 2, 0, 1));
        GUIMouseButtons(i % 3 != 0, false, false);
        GUIKeyInput(keys);
        GUIUpdate(16);
    }
    TakeMessageBoxResult();
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    GUIDraw();
    // The driver frees a frame's memory once it is drawn: waiting here keeps
    // each input's allocations balanced, so libFuzzer need not look for leaks.
    glFinish();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    if (!OpenWindow()) {
        std::fprintf(stderr, "layout fuzzer: no OpenGL window: %s\n", SDL_GetError());
        std::exit(1);
    }
    if (!guiFont.Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
        guiFont.SetAllAdvances(0.5f);
    char pattern[] = "/tmp/layout-fuzz-XXXXXX";
    MakePathsAbsolute(argc, argv);
    if (!mkdtemp(pattern) || chdir(pattern) != 0) {
        std::fprintf(stderr, "layout fuzzer: no working folder\n");
        std::exit(1);
    }
    folder = pattern;
    std::atexit(RemoveFolder);
    testsupport::AddQuietStderrFlag(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string input(reinterpret_cast<const char*>(data), size);
    // Device and system files may block or never end.
    for (const char* tree : {"/dev/", "/proc/", "/sys/"})
        if (input.find(tree) != std::string::npos)
            return 0;
    toolkittest::ResetToolkit();
    WriteParts(input);
    LoadGUI(layoutfuzz::files[0]);
    Exercise();
    return 0;
}
