// The main of a fuzz seed generator: writes each file into the folder
// named by its one argument, as seed0<extension>, seed1<extension>, ...
#pragma once

#include <string>
#include <vector>

namespace testsupport {

int WriteSeedFiles(int argc, char** argv, const std::string& extension, const std::vector<std::string>& files);

} // namespace testsupport
