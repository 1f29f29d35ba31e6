// The look of a widget: colours, sizes, font scale, brightness factors,
// theme image and hover flag. Read from a theme file or built in; many
// widgets share one record, and records live until ResetGUI.
#pragma once

#include "platform/Texture.h"
#include "platform/Vector4.h"

#include <iosfwd>
#include <string>

class Theme {
public:
    Vector4 textColour;
    Vector4 lineColour;
    Vector4 fillColour;
    Vector4 spareColour;
    // Until a file or the built-in set fills the record, its numbers are 0.
    float fillAlpha = 0;
    float listAlpha = 0;
    float lineWidth = 0; // pixels
    float border = 0;
    float chamfer = 0;
    float spareFloat = 0;
    Vector4 fontScale; // x, y
    float dimFactor = 0;
    float brightFactor = 0;
    Vector4 pressOffset; // x, y
    float markSize = 0;
    char textureName[512] = "NULL";
    bool hoverHighlight = true;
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
// The same from a stream that holds the file's text; the messages name it
// file. A stream that has failed before the reading is a file that cannot
// be opened.
void ReadTheme(Theme* theme, std::istream& in, const std::string& file);
