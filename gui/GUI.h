// Process-wide state of the widget toolkit and the entry points through
// which the application drives it. All positions are in GUI units: origin
// at the viewport's centre, y from -1 (bottom) to +1 (top), x from -W/H to
// +W/H for a viewport of W by H pixels.
#pragma once

#include "platform/Font.h"
#include "platform/Vector4.h"

#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

class GLWidget;
class Theme;

// Every widget by its unique name; an entry may hold no widget (null).
extern std::map<std::string, GLWidget*> guiWidgets;
// Themes by key ("default", "messagebox", theme file names). A record whose
// key gets a new one stays alive for the widgets built with it.
extern std::map<std::string, Theme*> guiThemes;
// Top-level widgets in creation order: the dispatch and drawing order.
extern std::vector<GLWidget*> guiRootWindows;
extern Font guiFont;
// x, y, width, height of the viewport as read at the latest widget construction.
extern int guiViewport[4];
// Message-box answer not yet taken, a MessageBoxAnswer: AnswerNone, or the
// answer of the button clicked.
extern int guiMessageBoxResult;
// Highlight change per millisecond.
extern float guiFadeRate;
// The marks cut out of a theme's image, in the order of the GUI
// configuration file: the entries of guiMarkCoords.
enum MarkRectangle : int {
    MarkOptionBox = 0,
    MarkOptionDot = 1,
    MarkCheckBox = 2,
    MarkCheckTick = 3,
    MarkSliderKnob = 4,
    MarkCount = 5,
};
// Texture rectangles (s0, t0, s1, t1) of the marks.
extern Vector4 guiMarkCoords[MarkCount];
// Every widget from its construction to its destruction, and every theme
// record made; ResetGUI deletes them all, and nothing else frees a theme.
extern std::vector<GLWidget*>& guiKeptWidgets;
extern std::vector<Theme*>& guiKeptThemes;

// How widget constructors read the viewport; glGetIntegerv(GL_VIEWPORT)
// unless a test puts its own function here.
extern void (*guiReadViewport)(int viewport[4]);
void ReadGLViewport(int viewport[4]);
// How the readers open a file by name: OpenToolkitFile, unless a test or a
// fuzz target puts its own function here to serve texts from memory.
extern std::unique_ptr<std::istream> (*guiOpenFile)(const std::string& name);

// Viewport width over height, or 0 while the viewport is empty (no window
// yet), when nothing can be converted or drawn.
float GUIAspect();

int GUIMouseMove(Vector4 pixelPosition);
int GUIMouseButtons(bool left, bool middle, bool right);
int GUIKeyInput(const unsigned char* keyFlags);
int GUIUpdate(int elapsedMs);
int GUIDraw();
int GUIShutdown();

// The widget under name, or null (the name is then entered with no widget).
GLWidget* GetWidget(std::string name);

// Deletes a widget that the toolkit no longer shows: it leaves the roots,
// and its name holds no widget unless a newer widget has taken the name.
// Widget destructors touch neither; containers still holding it are the
// caller's to mend. A null widget is left alone.
void DeleteWidget(GLWidget* widget);

// Puts the toolkit back to its state at start-up, for tests and fuzzing
// that build many GUIs in one process: deletes every widget and theme the
// toolkit keeps, empties the registries and gives the other globals, the
// font among them, their start-up values. The test seams guiReadViewport
// and guiOpenFile stay as they are.
void ResetGUI();
