// The theme records the toolkit makes for itself and for layout files,
// stored in guiThemes and kept in guiKeptThemes: alive until ResetGUI.
#pragma once

#include <string>

class Theme;

// A new empty record stored under key, replacing (not freeing) the record
// the key held; the caller fills it.
Theme* StoreNewTheme(const std::string& key);

// The record stored under the theme file's name; made and read from the
// file the first time the name is asked for.
Theme* SharedTheme(const std::string& file);
