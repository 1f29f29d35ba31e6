/* Linked into every program that the sanitizer build's tests run: test
 * binaries, fuzz targets and the demonstration. Libraries stay loaded until
 * the process ends, so the leak checker can still name the library behind
 * each block it finds. Mesa's driver, for one, is unloaded when the window
 * closes, and its own allocations then have no module name for the
 * suppressions to match. The executable's definition takes the place of the
 * C library's for every library that calls dlclose. */
#include <dlfcn.h>

int dlclose(void* handle)
{
    (void)handle;
    return 0;
}
