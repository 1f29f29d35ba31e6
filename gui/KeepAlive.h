// Widgets and themes that the toolkit makes live until the process ends.
// The registries that hold them are static objects, destroyed at exit
// before a leak checker looks; these lists never are, so everything the
// toolkit still holds stays reachable to the end.
#pragma once

#include <vector>

class GLWidget;
class Theme;

// Every widget keeps itself from its construction to its destruction.
void KeepAlive(GLWidget* widget);
void KeepAlive(Theme* theme);
void StopKeepingAlive(GLWidget* widget);

// What is kept, for code that resets the whole toolkit (tests, fuzzing).
const std::vector<GLWidget*>& KeptWidgets();
const std::vector<Theme*>& KeptThemes();
// Empties both lists without deleting anything.
void ForgetKept();
