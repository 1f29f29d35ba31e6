// What the toolkit's fuzz targets share: a small hidden OpenGL window with
// a font, the toolkit's files served from memory, the reset that makes each
// input start from the same state, and a run of pointer, key and update
// calls, now and then with a message box and a drawing. Its
// LLVMFuzzerInitialize opens the window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

class Theme;

namespace toolkitfuzz {

// The body of LLVMFuzzerTestOneInput: from a fresh toolkit, build(input)
// makes a GUI; then the pointer moves over the GUI, presses, types and
// updates it, and after that the toolkit is fresh again. For one input in
// a few a message box is open meanwhile and closes at the end, and one in
// many is drawn; which, the input's bytes decide. Inputs that could name a
// device or system file as an image or a font are skipped: such files may
// block or never end.
int Run(const uint8_t* data, size_t size, void (*build)(std::string_view input));

// The texts that the toolkit's readers get in place of files, by name:
// parts of the input under names that outlive it (string literals); every
// other name reads as a file that cannot be opened, so no input reaches
// the disk.
std::map<std::string_view, std::string_view, std::less<>>& Files();

// Builds a widget of every kind with theme, straight from their classes;
// the arrow and tab buttons take "combo_button.theme" and
// "tabwin_button.theme", as everywhere.
void BuildEveryKind(Theme* theme);

} // namespace toolkitfuzz
