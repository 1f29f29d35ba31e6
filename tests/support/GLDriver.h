// Keeps the OpenGL driver that a window loaded in memory until the process
// ends. Closing the window unloads Mesa's driver, and the leak checker can
// then no longer name the library behind the driver's own allocations, so
// its suppressions miss them.
#pragma once

namespace testsupport {

// Call once a window is open; OpenGLWindow (and so GLTest) already does.
void KeepGLDriverLoaded();

} // namespace testsupport
