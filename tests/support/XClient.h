// Talks to the X server directly, as a user's desktop would: finds a
// top-level window by its title and asks it to close.
#pragma once

#include <string>

namespace testsupport {

// Sends the window titled caption a WM_DELETE_WINDOW client message (what
// a window manager sends when the close box is pressed). False when no such
// window exists on the display named by DISPLAY.
bool SendDeleteWindow(const std::string& caption);

} // namespace testsupport
