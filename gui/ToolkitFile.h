// Opening the toolkit's text files: the widget layout, the GUI
// configuration and the theme files.
#pragma once

#include <istream>
#include <memory>
#include <string>

// The file for reading as text. A path that cannot be read as a file (one
// that is missing or unreadable, or a directory) gives a stream that has
// failed already and reads nothing.
std::unique_ptr<std::istream> OpenToolkitFile(const std::string& name);
