/*
 * Keeps the toolkit's global state and passes each mouse, key, update and draw call on to the root
 * widgets, from the front of guiRootWindows to its back. GUIAspect turns the stored viewport into
 * the horizontal extent of GUI units, and GUIDraw sets up its projection from it. Deletion goes
 * through the registries: DeleteWidget takes one widget out of them before freeing it, while
 * ResetGUI frees what the KeepAlive lists and guiThemes hold and then empties everything.
 */
#include "gui/GUI.h"

#include "gui/GLWidget.h"
#include "gui/KeepAlive.h"
#include "gui/MessageBox.h"
#include "gui/Theme.h"
#include "platform/OpenGL.h"

#include <algorithm>

std::map<std::string, GLWidget*> guiWidgets;
std::map<std::string, Theme*> guiThemes;
std::vector<GLWidget*> guiRootWindows;
Font guiFont;
int guiViewport[4] = {0, 0, 0, 0};
int guiMessageBoxResult = AnswerNone;
float guiFadeRate = 0.0f;
Vector4 guiMarkCoords[5];

void ReadGLViewport(int viewport[4])
{
    GLint v[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, v);
    for (int i = 0; i < 4; ++i)
        viewport[i] = v[i];
}

void (*guiReadViewport)(int viewport[4]) = ReadGLViewport;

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

void ResetGUI()
{
    // A copy, because ForgetKept empties the original list and StopKeepingAlive erases from it;
    // the deleting loop below needs a list that does not change.
    std::vector<GLWidget*> widgets = KeptWidgets();
    // A theme may be kept and stored under one key or more: each is deleted once.
    std::vector<Theme*> themes = KeptThemes();
    for (auto& entry : guiThemes)
        if (entry.second)
            themes.push_back(entry.second);
    // std::unique drops only neighbouring duplicates, so equal pointers must first be sorted
    // together.
    std::sort(themes.begin(), themes.end());
    themes.erase(std::unique(themes.begin(), themes.end()), themes.end());
    ForgetKept();
    // Widgets go before themes, so that no widget is left holding a pointer to a deleted theme.
    for (GLWidget* w : widgets)
        delete w;
    for (Theme* t : themes)
        delete t;
    guiWidgets.clear();
    guiThemes.clear();
    guiRootWindows.clear();
    guiFont = Font();
    for (int& v : guiViewport)
        v = 0;
    guiMessageBoxResult = AnswerNone;
    guiFadeRate = 0.0f;
    for (Vector4& r : guiMarkCoords)
        r = Vector4(0, 0, 0, 1);
}
