// Widgets and themes that the toolkit makes live until the process ends.
// The registries that hold them are static objects, destroyed at exit
// before a leak checker looks; these lists never are, so everything the
// toolkit still holds stays reachable to the end.
#pragma once

#include <vector>

class GLWidget;
class Theme;

void KeepAlive(GLWidget* widget);
void KeepAlive(Theme* theme);
// Called by whoever deletes a kept widget, before the delete.
void StopKeepingAlive(GLWidget* widget);

// What is kept, for code that resets the whole toolkit (tests, fuzzing).
const std::vector<GLWidget*>& KeptWidgets();
const std::vector<Theme*>& KeptThemes();
// Empties both lists without deleting anything.
void ForgetKept();
