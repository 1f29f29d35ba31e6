#include "tests/fuzz/layout/ToolkitFuzz.h"

#include "gui/Button.h"
#include "gui/Checkbox.h"
#include "gui/Combobox.h"
#include "gui/Frame.h"
#include "gui/GLWidget.h"
#include "gui/GLWindow.h"
#include "gui/GUI.h"
#include "gui/Label.h"
#include "gui/MessageBox.h"
#include "gui/Optionbox.h"
#include "gui/Slider.h"
#include "gui/TabWindow.h"
#include "gui/Theme.h"
#include "gui/Textbox.h"
#include "platform/OpenGL.h"
#include "platform/Texture.h"
#include "tests/support/TestWindow.h"
#include "tests/support/fuzz/QuietStderrFlag.h"
#include "tests/support/fuzz/TextView.h"

#include <SDL/SDL.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string_view>

namespace toolkitfuzz {

namespace {

const int windowSize = 64;
// One input in drawEvery is drawn, one in boxEvery opens a message box
// (Exercise).
const size_t drawEvery = 256;
const size_t boxEvery = 8;
const char* const fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The font every input starts with, loaded once.
Font startFont;
// The textures every input starts with: the built-in look's image, which
// every theme loads first. Loading and uploading it again for each input
// would cost a good part of a small input.
size_t startTextures = 0;

std::unique_ptr<std::istream> OpenFromMemory(const std::string& name)
{
    auto file = Files().find(name);
    auto stream = std::make_unique<testsupport::TextView>(file != Files().end() ? file->second : std::string_view());
    if (file == Files().end())
        stream->setstate(std::ios::failbit);
    return stream;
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
    // The driver frees a frame's memory when it starts the next one, and a
    // frame takes as much as it draws: a cleared frame after the drawing
    // frees it within this input, which keeps the input's allocations
    // balanced, so libFuzzer need not run it again to look for leaks.
    glFinish();
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
}

void Reset()
{
    ResetGUI();
    guiFont = startFont;
    for (size_t i = startTextures; i < textureRegistry.size(); ++i)
        glDeleteTextures(1, &textureRegistry[i].id);
    textureRegistry.resize(startTextures);
    Files().clear();
}

void Start(int* argc, char*** argv)
{
    // A window this small is one tile: the renderer's threads would only
    // wait on each other.
    setenv("LP_NUM_THREADS", "0", 0);
    if (!testsupport::OpenGLWindow(windowSize, windowSize)) {
        std::fprintf(stderr, "toolkit fuzzer: no OpenGL window\n");
        std::exit(1);
    }
    if (!startFont.Load(fontFile))
        startFont.SetAllAdvances(0.5f);
    guiOpenFile = OpenFromMemory;
    // Formatting the readers' progress lines would cost more than the
    // reading: without a buffer the stream writes nothing.
    std::cerr.rdbuf(nullptr);
    testsupport::AddQuietStderrFlag(argc, argv);
    Theme().SetDefaults();
    startTextures = textureRegistry.size();
    Reset();
}

bool NamesSystemFiles(std::string_view input)
{
    for (const char* tree : {"/dev/", "/proc/", "/sys/"})
        if (input.find(tree) != std::string_view::npos)
            return true;
    return false;
}

void Exercise(std::string_view input)
{
    // A drawing costs many times what the rest does, and a message box a
    // good part of it: each is done for a share of the inputs only, picked
    // by their bytes, so that the same input always does the same.
    const size_t pick = std::hash<std::string_view>()(input);
    const bool drawn = pick % drawEvery == 0;
    const bool withBox = pick / drawEvery % boxEvery == 0;
    unsigned char keys[512] = {};
    for (int code : {SDLK_BACKSPACE, SDLK_RETURN, SDLK_DELETE, SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_HOME, SDLK_SPACE,
                     SDLK_a, static_cast<SDLKey>('W')})
        keys[code] = 1;
    if (withBox)
        MessageBox("fuzz", MessageBoxYesNoCancel);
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
    if (withBox) {
        // The box closes at the next update, wherever the pointer went.
        if (GLWidget* no = GetWidget("__msgbox_no"))
            no->clicked = true;
        GUIUpdate(16);
        TakeMessageBoxResult();
    }
    if (drawn)
        Draw();
}

} // namespace

std::map<std::string_view, std::string_view, std::less<>>& Files()
{
    static std::map<std::string_view, std::string_view, std::less<>> files;
    return files;
}

void BuildEveryKind(Theme* theme)
{
    // Built as a layout file would build it, without the reading: the
    // window, the combo box and the image button lie under the points
    // where Exercise presses.
    const auto root = [](GLWidget* widget) {
        guiRootWindows.push_back(widget);
        return widget;
    };
    GLWidget* window = root(new GLWindow("w", nullptr, Vector4(-0.6f, -0.6f, 0, 1), theme, "Window", true));
    window->AddChild(new Checkbox("c", window, Vector4(0, 0, 0, 1), theme, "Check"));
    window->AddChild(new Optionbox("o", window, Vector4(0, 0.1f, 0, 1), theme, "One"));
    window->AddChild(new Slider("s", window, Vector4(0.3f, 0, 0, 1), theme, Vector4(0.3f, 0, 0, 1)));
    window->AddChild(new Label("l", window, Vector4(0.3f, 0.1f, 0, 1), theme, "Two\nlines"));
    GLWidget* frame = new Frame("f", window, Vector4(0, 0.3f, 0, 1), theme, true);
    frame->AddChild(new Textbox("t", frame, Vector4(0, 0, 0, 1), theme, 6, 2));
    GLWidget* combo = root(new Combobox("cb", nullptr, Vector4(-0.1f, -0.05f, 0, 1), theme));
    combo->AddItem("Item");
    GLWidget* tabs = root(new TabWindow("tw", nullptr, Vector4(0.2f, -0.9f, 0, 1), theme));
    tabs->AddTab(0, "Page");
    tabs->AddTabChild(0, new Button("b", tabs, Vector4(0, 0, 0, 1), theme, "Button"));
    root(new Button("i", nullptr, Vector4(0.45f, 0.45f, 0, 1), theme, Vector4(0.2f, 0.1f, 0, 1)));
    // A container joins its parent after the widgets put into it, and the
    // roots fit their children last, as at the end of a layout file.
    window->AddChild(frame);
    for (GLWidget* widget : guiRootWindows)
        widget->FitToChildren();
}

int Run(const uint8_t* data, size_t size, void (*build)(std::string_view input))
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (NamesSystemFiles(input))
        return 0;
    build(input);
    Exercise(input);
    // Everything the input made is freed before it ends, so that its
    // allocations balance and libFuzzer need not look for leaks, and the
    // next input starts from the state the first one found.
    Reset();
    return 0;
}

} // namespace toolkitfuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    toolkitfuzz::Start(argc, argv);
    return 0;
}
