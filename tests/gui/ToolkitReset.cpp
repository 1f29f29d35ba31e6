/*
 * Collects the kept widgets and the kept or registered themes, deletes them, and only then clears
 * the globals that still point at them.
 */
#include "tests/gui/ToolkitReset.h"

#include "gui/GLWidget.h"
#include "gui/GUI.h"
#include "gui/KeepAlive.h"
#include "gui/Theme.h"

#include <set>

namespace toolkittest {

void ResetToolkit()
{
    std::set<GLWidget*> widgets(KeptWidgets().begin(), KeptWidgets().end());
    // A set, as a theme can be both kept and registered, or registered under several names, and
    // must be deleted once.
    std::set<Theme*> themes(KeptThemes().begin(), KeptThemes().end());
    for (auto& entry : guiThemes)
        if (entry.second)
            themes.insert(entry.second);
    // The kept lists are emptied only after both sets have been copied from them.
    ForgetKept();
    for (GLWidget* w : widgets)
        delete w;
    for (Theme* t : themes)
        delete t;
    ClearToolkitGlobals();
}

void FakeViewport(int viewport[4])
{
    viewport[0] = 0;
    viewport[1] = 0;
    viewport[2] = 800;
    viewport[3] = 600;
}

void ClearToolkitGlobals()
{
    guiWidgets.clear();
    guiThemes.clear();
    guiRootWindows.clear();
    for (int i = 0; i < 4; ++i)
        guiViewport[i] = 0;
    guiMessageBoxResult = 0;
    guiFadeRate = 0.0f;
    for (Vector4& r : guiMarkCoords)
        r = Vector4(0, 0, 0, 1);
}

} // namespace toolkittest
