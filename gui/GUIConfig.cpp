/*
 * Reads the font name, a word that is not used, the mark rectangles and the fade rate, in that
 * fixed order, into the toolkit's globals.
 */
#include "gui/GUIConfig.h"

#include "core/Report.h"
#include "gui/GUI.h"
#include "gui/TokenReading.h"

int LoadGUIConfig(std::string file)
{
    return LoadGUIConfig(*guiOpenFile(file), file);
}

int LoadGUIConfig(std::istream& in, const std::string& file)
{
    if (!in) {
        ReportLine("cannot open GUI configuration file ", file);
        return 0;
    }
    std::string fontName;
    in >> fontName;
    SkipRestOfLine(in);
    ReportLine("Loading ", fontName);
    // A font that does not load does not stop the reading: the rectangles and the rate are still
    // taken, and only the result differs.
    bool fontLoaded = guiFont.Load(fontName);
    if (fontLoaded)
        ReportLine("Loaded.");
    else
        ReportLine("Failed to load font ", fontName);

    std::string unused;
    in >> unused;
    SkipRestOfLine(in);
    for (Vector4& r : guiMarkCoords) {
        ReadValue(in, r.x);
        ReadValue(in, r.y);
        ReadValue(in, r.z);
        ReadValue(in, r.w);
        SkipRestOfLine(in);
    }
    ReadValue(in, guiFadeRate);
    SkipRestOfLine(in);
    return fontLoaded ? 1 : 0;
}
