// What the toolkit's fuzz targets share: a small hidden OpenGL window with
// a font, the toolkit's files served from memory, the reset that makes each
// input start from the same state, and a run of pointer, key and update
// calls that ends in a drawing. Its LLVMFuzzerInitialize opens the window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace toolkitfuzz {

// The body of LLVMFuzzerTestOneInput: from a fresh toolkit, build(input)
// makes a GUI; then a message box opens, the pointer moves over the GUI,
// presses, types and updates it, the box closes, and one input in a number
// of them is drawn. Inputs that could name a device or system file as an
// image or a font are skipped: such files may block or never end.
int Run(const uint8_t* data, size_t size, void (*build)(const std::string& input));

// The texts that the toolkit's readers get in place of files; every other
// name reads as a file that cannot be opened, so no input reaches the disk.
std::map<std::string, std::string>& Files();

// Loads a layout with a widget of every kind, themed by "t.theme".
void LoadEveryKind();

} // namespace toolkitfuzz
