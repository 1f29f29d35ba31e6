// The widget layout file: line records that read the GUI configuration,
// choose themes, create widgets, put them into windows, frames and tab
// pages, add tab pages and list items, and centre widgets.
#pragma once

#include <string>

// Reads the layout file and builds its widgets; a file that cannot be
// opened reads as an empty one. A record with a value that cannot be read
// is reported on stderr and builds nothing. Returns 1.
int LoadGUI(std::string file);
