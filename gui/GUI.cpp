#include "gui/GUI.h"

#include "gui/GLWidget.h"
#include "gui/MessageBox.h"
#include "gui/Theme.h"
#include "gui/ToolkitFile.h"
#include "platform/OpenGL.h"

#include <algorithm>
#include <cstddef>

// Everything the toolkit owns. Each starts as its type's own value (empty,
// zero, Vector4's (0, 0, 0, 1)), which ResetGUI gives it again.
std::map<std::string, GLWidget*> guiWidgets{};
std::map<std::string, Theme*> guiThemes{};
std::vector<GLWidget*> guiRootWindows{};
Font guiFont{};
int guiViewport[4]{};
int guiMessageBoxResult{};
static_assert(AnswerNone == 0, "a fresh start has no answer waiting");
float guiFadeRate{};
Vector4 guiMarkCoords[MarkCount]{};
// The registries above are static objects, destroyed at exit before a leak
// checker looks; these lists never are, so that everything the toolkit
// still holds stays reachable to the end.
std::vector<GLWidget*>& guiKeptWidgets = *new std::vector<GLWidget*>{};
std::vector<Theme*>& guiKeptThemes = *new std::vector<Theme*>{};

void ReadGLViewport(int viewport[4])
{
    GLint v[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, v);
    for (int i = 0; i < 4; ++i)
        viewport[i] = v[i];
}

// The test seams, which ResetGUI leaves as they are.
void (*guiReadViewport)(int viewport[4]) = ReadGLViewport;
std::unique_ptr<std::istream> (*guiOpenFile)(const std::string& name) = OpenToolkitFile;

float GUIAspect()
{
    if (guiViewport[2] <= 0 || guiViewport[3] <= 0)
        return 0.0f;
    // The cast comes before the division, which would otherwise truncate: 800 by 600 gives about
    // 1.333, not 1.
    return static_cast<float>(guiViewport[2]) / static_cast<float>(guiViewport[3]);
}

// Roots may be added while a call runs, so the length is read at each step.
template <class Call> static int ForEachRoot(Call call)
{
    for (size_t i = 0; i < guiRootWindows.size(); ++i)
        call(guiRootWindows[i]);
    return 1;
}

int GUIMouseMove(Vector4 pixelPosition)
{
    return ForEachRoot([&](GLWidget* w) { w->MouseMoveScreen(pixelPosition); });
}

int GUIMouseButtons(bool left, bool middle, bool right)
{
    return ForEachRoot([&](GLWidget* w) { w->MouseButtons(left, middle, right); });
}

int GUIKeyInput(const unsigned char* keyFlags)
{
    return ForEachRoot([&](GLWidget* w) { w->KeyInput(keyFlags); });
}

int GUIUpdate(int elapsedMs)
{
    ForEachRoot([&](GLWidget* w) { w->Update(elapsedMs); });
    // Runs after the loop because it may delete a root window, which ForEachRoot must not be
    // visiting at that moment.
    CloseAnsweredMessageBox();
    return 1;
}

int GUIDraw()
{
    float aspect = GUIAspect();
    if (aspect == 0.0f)
        return 1;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit covers the same number of pixels on both axes: at 800 by 600, 800 / 2.667 and 600 /
    // 2 are both 300.
    glOrtho(-aspect, aspect, -1, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    ForEachRoot([](GLWidget* w) { w->Draw(); });
    glPopAttrib();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    return 1;
}

int GUIShutdown()
{
    return 1;
}

GLWidget* GetWidget(std::string name)
{
    // operator[] enters a missing name with a null widget, which is why callers and DeleteWidget
    // must reckon with null entries.
    return guiWidgets[name];
}

void DeleteWidget(GLWidget* widget)
{
    if (!widget)
        return;
    auto entry = guiWidgets.find(widget->name);
    if (entry != guiWidgets.end() && entry->second == widget)
        entry->second = nullptr;
    guiRootWindows.erase(std::remove(guiRootWindows.begin(), guiRootWindows.end(), widget), guiRootWindows.end());
    delete widget;
}

// The value a fresh start gives: the type's own, element by element for an array.
template <class T> static void Fresh(T& state)
{
    state = T{};
}

template <class T, size_t n> static void Fresh(T (&state)[n])
{
    for (T& element : state)
        Fresh(element);
}

void ResetGUI()
{
    std::vector<GLWidget*> widgets = guiKeptWidgets;
    // A theme may be kept and stored under one key or more: each is deleted once.
    std::vector<Theme*> themes = guiKeptThemes;
    for (auto& entry : guiThemes)
        if (entry.second)
            themes.push_back(entry.second);
    std::sort(themes.begin(), themes.end());
    themes.erase(std::unique(themes.begin(), themes.end()), themes.end());
    // Emptied first: the destructors then have nothing to take off the list.
    Fresh(guiKeptWidgets);
    Fresh(guiKeptThemes);
    for (GLWidget* w : widgets)
        delete w;
    for (Theme* t : themes)
        delete t;
    Fresh(guiWidgets);
    Fresh(guiThemes);
    Fresh(guiRootWindows);
    Fresh(guiFont);
    Fresh(guiViewport);
    Fresh(guiMessageBoxResult);
    Fresh(guiFadeRate);
    Fresh(guiMarkCoords);
}
