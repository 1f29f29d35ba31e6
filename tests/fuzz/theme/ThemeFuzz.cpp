// Reads the fuzz input as a theme file, from memory, and builds, moves the
// pointer over, updates and now and then draws a widget of every kind with
// that theme; the message box reads the same text through its file.
#include "gui/GUI.h"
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
        Theme* theme = StoreNewTheme("t.theme");
        ReadTheme(theme, text, "t.theme");
        // Read once: the arrow and tab buttons take the same record.
        guiThemes["combo_button.theme"] = theme;
        guiThemes["tabwin_button.theme"] = theme;
        toolkitfuzz::Files()["messagebox.theme"] = input;
        toolkitfuzz::BuildEveryKind(theme);
    });
}
