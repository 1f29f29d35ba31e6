#include "gui/GUIConfig.h"

#include "gui/GUI.h"
#include "gui/TokenReading.h"
#include "gui/ToolkitFile.h"

#include <iostream>

int LoadGUIConfig(std::string file)
{
    return LoadGUIConfig(*guiOpenFile(file), file);
}

int LoadGUIConfig(std::istream& in, const std::string& file)
{
    if (!in) {
        std::cerr << "cannot open GUI configuration file " << file << std::endl;
        return 0;
    }
    std::string fontName;
    in >> fontName;
    SkipRestOfLine(in);
    std::cerr << "Loading " << fontName << '\n';
    bool fontLoaded = guiFont.Load(fontName);
    if (fontLoaded)
        std::cerr << "Loaded." << '\n';
    else
        std::cerr << "Failed to load font " << fontName << std::endl;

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
