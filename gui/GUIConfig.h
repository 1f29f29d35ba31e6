// The GUI configuration file: font, mark rectangles and fade rate.
#pragma once

#include <iosfwd>
#include <string>

// Loads the GUI font and reads guiMarkCoords and guiFadeRate from file.
// 1 on success; 0, with a line on stderr, when the file cannot be opened
// or the font does not load.
int LoadGUIConfig(std::string file);
// The same from a stream that holds the file's text; the messages name it
// file. A stream that has failed before the reading is a file that cannot
// be opened.
int LoadGUIConfig(std::istream& in, const std::string& file);
