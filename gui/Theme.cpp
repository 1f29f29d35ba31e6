/*
 * Fills Theme records, either from constants plus a fixed image or from a text whose values are
 * identified by position alone. Reading begins by resetting the record, then takes the groups in
 * one fixed order, so reordering the calls changes the file format. The first value that fails to
 * parse stops the stream, and that field and the later ones keep their built-in values. The image
 * comes last, once its name is settled.
 */
#include "gui/Theme.h"

#include "core/Report.h"
#include "gui/GUI.h"
#include "gui/TokenReading.h"

#include <cstring>
#include <iomanip>

Theme::Theme()
    : textColour(0, 0, 0, 1), lineColour(0, 0, 0, 1), fillColour(0, 0, 0, 1), spareColour(0, 0, 0, 1),
      fontScale(0, 0, 0, 1), pressOffset(0, 0, 0, 1)
{
    texture.id = 0;
}

void Theme::SetBuiltInValues()
{
    textColour = Vector4(1, 1, 1, 1);
    lineColour = Vector4(1, 0.71f, 0.16f, 1);
    fillColour = Vector4(0.8f, 0.8f, 0.8f, 1);
    spareColour = Vector4(0.3f, 0.3f, 0.3f, 1);
    fillAlpha = 1.0f;
    listAlpha = 0.8f;
    lineWidth = 2.0f;
    border = 0.005f;
    chamfer = 0.1f;
    spareFloat = 0.003f;
    fontScale = Vector4(0.04f, 0.05f, 0, 1);
    dimFactor = 0.7f;
    brightFactor = 1.0f;
    pressOffset = Vector4(0.005f, -0.005f, 0, 1);
    markSize = 0.1f;
    std::strcpy(textureName, "NULL");
    hoverHighlight = true;
}

void Theme::SetDefaults()
{
    SetBuiltInValues();
    // textureName still reads "NULL" after this, although an image has been requested.
    LoadTexture(texture, TextureRequest("gui.tga", 0));
}

namespace {

// Leaves w alone, so a colour keeps the built-in w of 1. A line with only two numbers takes its
// third from the next line, which shifts the groups after it.
void ReadXYZ(std::istream& in, Vector4& v)
{
    ReadValue(in, v.x);
    ReadValue(in, v.y);
    ReadValue(in, v.z);
    SkipRestOfLine(in);
    ReportLine(v);
}

void ReadNumber(std::istream& in, float& f)
{
    ReadValue(in, f);
    SkipRestOfLine(in);
    ReportLine(f);
}

} // namespace

void ReadTheme(Theme* theme, std::string file)
{
    ReadTheme(theme, *guiOpenFile(file), file);
}

void ReadTheme(Theme* theme, std::istream& in, const std::string& file)
{
    // Start from the built-in values, so that whatever the file does not
    // give is still defined.
    theme->SetBuiltInValues();
    ReportLine("reading theme ", file);
    // A file that cannot be opened reads nothing: the echo shows the
    // built-in values.
    if (!in)
        ReportLine("cannot open theme file ", file);

    ReadXYZ(in, theme->textColour);
    ReadXYZ(in, theme->lineColour);
    ReadXYZ(in, theme->fillColour);
    ReadXYZ(in, theme->spareColour);
    ReadNumber(in, theme->fillAlpha);
    ReadNumber(in, theme->listAlpha);
    ReadNumber(in, theme->lineWidth);
    ReadNumber(in, theme->border);
    ReadNumber(in, theme->chamfer);
    ReadNumber(in, theme->spareFloat);

    ReadValue(in, theme->fontScale.x);
    ReadValue(in, theme->fontScale.y);
    SkipRestOfLine(in);
    ReportLine(theme->fontScale);

    ReadValue(in, theme->dimFactor);
    ReadValue(in, theme->brightFactor);
    SkipRestOfLine(in);
    ReportLine(theme->dimFactor, ' ', theme->brightFactor);

    ReadXYZ(in, theme->pressOffset);
    ReadNumber(in, theme->markSize);

    char name[sizeof theme->textureName];
    // The width of 512 stores at most 511 characters and the NUL. The name ends at white space, so
    // it cannot contain spaces. Reading into a local keeps "NULL" when extraction fails.
    if (in >> std::setw(sizeof name) >> name)
        std::strcpy(theme->textureName, name);
    SkipRestOfLine(in);
    ReportLine(theme->textureName);

    // Only 0 or 1 parses as a bool here; "2" or "true" fails and leaves the flag true.
    ReadValue(in, theme->hoverHighlight);
    SkipRestOfLine(in);
    ReportLine(theme->hoverHighlight ? 1 : 0);

    // With "NULL", theme->texture keeps whatever it held before the call.
    if (std::strcmp(theme->textureName, "NULL") != 0) {
        ReportLine("loading ", theme->textureName);
        LoadTexture(theme->texture, TextureRequest(theme->textureName, 0));
    }
    ReportLine("read theme ", file);
}
