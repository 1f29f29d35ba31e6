#include "tests/support/GLDriver.h"

#include <dlfcn.h>
#include <link.h>
#include <string>
#include <vector>

namespace testsupport {

void KeepGLDriverLoaded()
{
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            const std::string path = info->dlpi_name ? info->dlpi_name : "";
            if (path.find("_dri.so") != std::string::npos)
                static_cast<std::vector<std::string>*>(found)->push_back(path);
            return 0;
        },
        &drivers);
    // RTLD_NOLOAD takes another reference to what is loaded; RTLD_NODELETE
    // keeps it when the window's own reference goes.
    for (const std::string& path : drivers)
        dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

} // namespace testsupport
