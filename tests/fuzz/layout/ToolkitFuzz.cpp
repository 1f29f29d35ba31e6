#include "tests/fuzz/layout/ToolkitFuzz.h"

#include "gui/GLWidget.h"
#include "gui/GUI.h"
#include "gui/LayoutFile.h"
#include "gui/MessageBox.h"
#include "gui/ToolkitFile.h"
#include "platform/OpenGL.h"
#include "platform/Texture.h"
#include "tests/support/fuzz/QuietStderrFlag.h"

#include <SDL/SDL.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>

namespace toolkitfuzz {

namespace {

const int windowSize = 64;
// One input in this many is drawn (Exercise).
const size_t drawEvery = 64;
const char* const fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The font every input starts with, loaded once.
Font startFont;

std::unique_ptr<std::istream> OpenFromMemory(const std::string& name)
{
    auto stream = std::make_unique<std::istringstream>();
    auto file = Files().find(name);
    if (file != Files().end())
        stream->str(file->second);
    else
        stream->setstate(std::ios::failbit);
    return stream;
}

bool OpenWindow()
{
    // A window this small is one tile: the renderer's threads would only
    // wait on each other.
    setenv("LP_NUM_THREADS", "0", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) < 0)
        return false;
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (!SDL_SetVideoMode(windowSize, windowSize, 24, SDL_OPENGL) || glewInit() != GLEW_OK)
        return false;
    glViewport(0, 0, windowSize, windowSize);
    return true;
}

void Draw()
{
    // Widgets leave colours, line width, blending and the bound texture set.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    GUIDraw();
    glPopAttrib();
    // The driver frees a frame's memory once it is drawn: waiting here keeps
    // each input's allocations balanced, so libFuzzer need not look for leaks.
    glFinish();
}

void Start(int* argc, char*** argv)
{
    if (!OpenWindow()) {
        std::fprintf(stderr, "toolkit fuzzer: no OpenGL window: %s\n", SDL_GetError());
        std::exit(1);
    }
    if (!startFont.Load(fontFile))
        startFont.SetAllAdvances(0.5f);
    guiOpenFile = OpenFromMemory;
    // Formatting the readers' progress lines would cost more than the
    // reading: without a buffer the stream writes nothing.
    std::cerr.rdbuf(nullptr);
    testsupport::AddQuietStderrFlag(argc, argv);
}

bool NamesSystemFiles(const std::string& input)
{
    for (const char* tree : {"/dev/", "/proc/", "/sys/"})
        if (input.find(tree) != std::string::npos)
            return true;
    return false;
}

void Reset()
{
    ResetGUI();
    guiFont = startFont;
    for (const TextureEntry& entry : textureRegistry)
        glDeleteTextures(1, &entry.id);
    textureRegistry.clear();
    Files().clear();
}

void Exercise(const std::string& input)
{
    unsigned char keys[512] = {};
    for (int code : {8, 13, 127, 273, 274, 276, 278, int(' '), int('a'), int('W')})
        keys[code] = 1;
    MessageBox("fuzz", 14);
    // The centre and the middles of two quarters, in pixels; at each
    // the button goes down, the pointer drags a little, and every other
    // time the button stays down on the way to the next point.
    const float points[][2] = {{32, 32}, {16, 48}, {48, 16}};
    const float drag = windowSize / 8.0f;
    for (int i = 0; i < 3; ++i) {
        const float x = points[i][0], y = points[i][1];
        GUIMouseMove(Vector4(x, y, 0, 1));
        GUIMouseButtons(true, false, false);
        GUIMouseMove(Vector4(x + drag, y - drag, 0, 1));
        GUIMouseButtons(i % 2 != 0, false, false);
        GUIKeyInput(keys);
        GUIUpdate(16);
    }
    // The box closes at the next update, wherever the pointer went.
    if (GLWidget* no = GetWidget("__msgbox_no"))
        no->clicked = true;
    GUIUpdate(16);
    TakeMessageBoxResult();
    // A drawing costs many times what the rest does: one input in
    // drawEvery is drawn, picked by its bytes, so that the same input is
    // always drawn or never.
    if (std::hash<std::string>()(input) % drawEvery == 0)
        Draw();
}

} // namespace

std::map<std::string, std::string>& Files()
{
    static std::map<std::string, std::string> files;
    return files;
}

void LoadEveryKind()
{
    // The window, the combo box and the image button lie under the points
    // where Exercise presses.
    std::istringstream layout("THEM t.theme x\n"
                              "CADD Win w NULL -0.6 -0.6 1 Window\n"
                              "CADD Check c w 0 0 Check\n"
                              "CADD Opt o w 0 0.1 One\n"
                              "CADD Slide s w 0.3 0 0.3 0\n"
                              "CADD Label l w 0.3 0.1 Two\\nlines\n"
                              "CADD Frame f w 0 0.3 1\n"
                              "CADD Text t f 0 0 6 2\n"
                              "CADD Combo cb NULL -0.1 -0.05\n"
                              "TEXT cb Item\n"
                              "CADD TWin tw NULL 0.2 -0.9\n"
                              "NTAB tw 0 Page\n"
                              "TADD 0 tw Butt b 0 0 Button\n"
                              "CADD Butt i NULL 0.45 0.45 TEX 0.2 0.1\n");
    LoadGUI(layout, "every-kind.gui");
}

int Run(const uint8_t* data, size_t size, void (*build)(const std::string& input))
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (NamesSystemFiles(input))
        return 0;
    Reset();
    build(input);
    Exercise(input);
    // Everything the input made is freed before it ends, so that its
    // allocations balance and libFuzzer need not look for leaks.
    Reset();
    return 0;
}

} // namespace toolkitfuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    toolkitfuzz::Start(argc, argv);
    return 0;
}
