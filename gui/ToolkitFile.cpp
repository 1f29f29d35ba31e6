#include "gui/ToolkitFile.h"

#include <filesystem>
#include <fstream>

std::unique_ptr<std::istream> OpenToolkitFile(const std::string& name)
{
    auto file = std::make_unique<std::ifstream>();
    std::error_code error;
    // A directory opens like a file but reads as an empty one.
    if (std::filesystem::is_directory(name, error))
        file->setstate(std::ios::failbit);
    else
        file->open(name.c_str());
    return file;
}
