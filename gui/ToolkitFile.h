// Opening the toolkit's text files: the widget layout, the GUI
// configuration and the theme files.
#pragma once

#include <istream>
#include <memory>
#include <string>

// The file's text for reading. A path that cannot be read as a file (one
// that is missing or unreadable, not a regular file, or larger than any
// toolkit file, 16 MB) gives a stream that has failed already and reads
// nothing.
std::unique_ptr<std::istream> OpenToolkitFile(const std::string& name);
