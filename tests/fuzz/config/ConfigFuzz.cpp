// Reads the fuzz input as a GUI configuration file, from memory, then
// builds, moves the pointer over, updates and now and then draws a widget
// of every kind, whose marks and highlight fading it sets.
#include "gui/GUIConfig.h"
#include "gui/SharedThemes.h"
#include "gui/Theme.h"
#include "tests/fuzz/layout/ToolkitFuzz.h"
#include "tests/support/fuzz/TextView.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return toolkitfuzz::Run(data, size, [](std::string_view input) {
        testsupport::TextView text(input);
        LoadGUIConfig(text, "gui.cfg");
        // The widgets take the built-in look.
        Theme* theme = StoreNewTheme("t.theme");
        theme->SetBuiltInValues();
        toolkitfuzz::BuildEveryKind(theme);
    });
}
