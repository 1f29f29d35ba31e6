// Reads the fuzz input as a GUI configuration file, from memory, then
// builds, moves the pointer over, updates and now and then draws a widget
// of every kind, whose marks and highlight fading it sets.
#include "gui/GUIConfig.h"
#include "tests/fuzz/layout/ToolkitFuzz.h"

#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return toolkitfuzz::Run(data, size, [](const std::string& input) {
        std::istringstream text(input);
        LoadGUIConfig(text, "gui.cfg");
        toolkitfuzz::LoadEveryKind();
    });
}
