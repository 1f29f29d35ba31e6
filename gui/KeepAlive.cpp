/*
 * Keeps two process-wide pointer lists, one for widgets and one for themes, created at first use.
 * Null pointers are not entered, and nothing here deletes what the lists point to.
 */
#include "gui/KeepAlive.h"

#include <algorithm>

namespace {

// Allocated once and never freed.
std::vector<GLWidget*>& Widgets()
{
    static std::vector<GLWidget*>* widgets = new std::vector<GLWidget*>;
    return *widgets;
}

std::vector<Theme*>& Themes()
{
    static std::vector<Theme*>* themes = new std::vector<Theme*>;
    return *themes;
}

} // namespace

void KeepAlive(GLWidget* widget)
{
    if (widget)
        Widgets().push_back(widget);
}

void KeepAlive(Theme* theme)
{
    if (theme)
        Themes().push_back(theme);
}

void StopKeepingAlive(GLWidget* widget)
{
    std::vector<GLWidget*>& widgets = Widgets();
    // Removes every occurrence of the pointer; one that is not in the list changes nothing.
    widgets.erase(std::remove(widgets.begin(), widgets.end(), widget), widgets.end());
}

const std::vector<GLWidget*>& KeptWidgets()
{
    return Widgets();
}

const std::vector<Theme*>& KeptThemes()
{
    return Themes();
}

void ForgetKept()
{
    Widgets().clear();
    Themes().clear();
}
