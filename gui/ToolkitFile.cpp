#include "gui/ToolkitFile.h"

#include "core/RegularFile.h"

#include <sstream>

namespace {

// Well above any real layout, configuration or theme file (a few KB).
const size_t maxToolkitFileBytes = 16u << 20;

} // namespace

std::unique_ptr<std::istream> OpenToolkitFile(const std::string& name)
{
    auto file = std::make_unique<std::istringstream>();
    std::string text;
    if (ReadRegularFile(name, maxToolkitFileBytes, text))
        file->str(text);
    else
        file->setstate(std::ios::failbit);
    return file;
}
