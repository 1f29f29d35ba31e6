// The widget layout file: line records that read the GUI configuration,
// choose themes, create widgets, put them into windows, frames and tab
// pages, add tab pages and list items, and centre widgets.
#pragma once

#include <iosfwd>
#include <string>

// Reads the layout file and builds its widgets; a file that cannot be
// opened reads as an empty one. A record with a value that cannot be read
// is reported on stderr and builds nothing. Returns 1.
int LoadGUI(std::string file);
// The same from a stream that holds the layout's text; the messages name
// it file. The files that the layout names are opened as usual.
int LoadGUI(std::istream& in, const std::string& file);
