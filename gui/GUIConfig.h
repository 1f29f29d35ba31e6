// The GUI configuration file: font, mark rectangles and fade rate.
#pragma once

#include <string>

// Loads the GUI font and reads guiMarkCoords and guiFadeRate from file.
// 1 on success; 0, with a line on stderr, when the file cannot be opened
// or the font does not load.
int LoadGUIConfig(std::string file);
