// One fuzz input stands for several files: the layout and the theme and
// configuration files it may read, in this order, separated by lines "%%".
#pragma once

namespace layoutfuzz {

const char* const files[] = {
    "my.gui", "default.theme", "a.theme", "gui.cfg", "tabwin_button.theme", "combo_button.theme", "messagebox.theme",
};
const char* const separator = "\n%%\n";

} // namespace layoutfuzz
