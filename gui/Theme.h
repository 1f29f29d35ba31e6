// The look of a widget: colours, sizes, font scale, brightness factors,
// theme image and hover flag. Read from a theme file or built in; many
// widgets share one record, and records are never freed.
#pragma once

#include "platform/Texture.h"
#include "platform/Vector4.h"

#include <string>

class Theme {
public:
    Vector4 textColour;
    Vector4 lineColour;
    Vector4 fillColour;
    Vector4 spareColour;
    float fillAlpha;
    float listAlpha;
    float lineWidth; // pixels
    float border;
    float chamfer;
    float spareFloat;
    Vector4 fontScale; // x, y
    float dimFactor;
    float brightFactor;
    Vector4 pressOffset; // x, y
    float markSize;
    char textureName[512];
    bool hoverHighlight;
    Texture texture;

    Theme();

    // The built-in values, then the image "gui.tga" (needs a GL context).
    void SetDefaults();
    // The built-in values of every field read from a file, with no image
    // ("NULL"); loads nothing, so a record always starts out defined.
    void SetBuiltInValues();
};

// Fills theme from a theme file, echoing every value group on stderr.
void ReadTheme(Theme* theme, std::string file);
