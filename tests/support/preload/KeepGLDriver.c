/* Preloaded into the demonstration by the end-to-end tests under the
 * sanitizers: keeps Mesa's driver loaded when the program closes its
 * window, so that the leak checker can still name the library behind the
 * driver's own allocations (they are suppressed as system leaks; once the
 * driver is unloaded its frames have no name and cannot be told apart). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <link.h>
#include <string.h>

int dlclose(void* handle)
{
    static int (*realClose)(void*);
    struct link_map* map = NULL;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name &&
        strstr(map->l_name, "_dri.so"))
        return 0;
    if (!realClose)
        realClose = (int (*)(void*))dlsym(RTLD_NEXT, "dlclose");
    return realClose(handle);
}
