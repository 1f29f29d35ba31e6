/*
 * Looks themes up by file name and reads a file only on a miss.
 */
#include "gui/SharedThemes.h"

#include "gui/GUI.h"
#include "gui/Theme.h"

Theme* StoreNewTheme(const std::string& key)
{
    Theme* theme = new Theme();
    guiKeptThemes.push_back(theme);
    guiThemes[key] = theme;
    return theme;
}

Theme* SharedTheme(const std::string& file)
{
    auto stored = guiThemes.find(file);
    // A null entry counts as missing and gets a new record.
    if (stored != guiThemes.end() && stored->second)
        return stored->second;
    Theme* theme = StoreNewTheme(file);
    ReadTheme(theme, file);
    return theme;
}
