// Loads the fuzz input as a layout, with the theme and configuration files
// it carries served from memory; then moves the pointer over the GUI,
// presses, types and updates it, and draws it now and then.
#include "gui/LayoutFile.h"
#include "tests/fuzz/layout/LayoutFuzzFiles.h"
#include "tests/fuzz/layout/ToolkitFuzz.h"
#include "tests/support/fuzz/TextView.h"

#include <cstdint>
#include <string_view>

namespace {

// Each part becomes the file of its name, the layout too, so that records
// naming it read it; the files of the missing parts cannot be opened.
void ServeParts(std::string_view input)
{
    const std::string_view separator = layoutfuzz::separator;
    size_t start = 0;
    for (const char* name : layoutfuzz::files) {
        size_t end = input.find(separator, start);
        toolkitfuzz::Files()[name] = input.substr(start, end == std::string_view::npos ? end : end - start);
        if (end == std::string_view::npos)
            break;
        start = end + separator.size();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return toolkitfuzz::Run(data, size, [](std::string_view input) {
        ServeParts(input);
        testsupport::TextView layout(toolkitfuzz::Files()[layoutfuzz::files[0]]);
        LoadGUI(layout, layoutfuzz::files[0]);
    });
}
