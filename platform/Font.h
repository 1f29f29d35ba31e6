// FreeType bitmap font as 128 display lists (character codes 0 to 127),
// with printf-style and plain-text measuring and printing.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The FreeType library and face, kept open while any copy of the font lives.
struct FontFace;

class Font {
public:
    Font();

    bool Load(std::string fileName);
    int SetScale(float newScaleX, float newScaleY);

    // printf-formatted text. Widget text goes through the plain-text forms
    // below, so that it is never taken as a format.
    float TextWidth(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int Print(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // The text exactly as given. Characters 128 and above measure 0 and
    // are not drawn. Printing draws nothing before a successful Load.
    float TextWidthOf(std::string_view text) const;
    int PrintText(std::string_view text) const;

    float GetScaleX() const { return scaleX; }
    float GetScaleY() const { return scaleY; }
    float GetAdvance(int c) const;
    // For tests that need exact sizes without loading a face.
    void SetAdvance(int c, float newAdvance);
    void SetAllAdvances(float newAdvance);

private:
    float scaleX;
    float scaleY;
    unsigned listBase;
    float advance[128];
    std::shared_ptr<FontFace> face;
    // Codes 128 and above have no list of this font: a line holding any is
    // printed from a filtered copy, kept between calls so that printing
    // every frame allocates nothing.
    mutable std::vector<unsigned char> filtered;
};
