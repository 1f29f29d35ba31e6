/*
 * Draws and measures text with glyphs rendered by FreeType. Load turns each code below glyphCount
 * into a texture and a display list that draws one quad and moves the pen on, so it needs a
 * current OpenGL context. PrintText then runs the lists line by line, and TextWidthOf adds up the
 * same advances without touching OpenGL. Print and TextWidth format their arguments first and pass
 * the result to these two.
 */
#include "platform/Font.h"

#include "core/RegularFile.h"
#include "core/Report.h"

#include "platform/Image.h"
#include "platform/Matrix4.h"
#include "platform/OpenGL.h"
#include "platform/Texture.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <vector>

struct FontFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The file, which the face reads from as long as it is open.
    std::vector<unsigned char> bytes;

    // The face goes before the library that owns it. The bytes are a member, so they are freed
    // after this body has run and outlast the face that reads them.
    ~FontFace()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

namespace {

const int glyphCount = 128;
// Well above any real font file (the largest run to tens of MB).
const size_t maxFontFileBytes = 256u << 20;
// Glyphs are rendered at 32 points and 96 dpi; one font unit is 32 pixels.
const float pixelsPerUnit = 32.0f;
const float lineSpacing = 1.3f;
// Clamped on both axes, mipmapped bytes.
const unsigned glyphTextureFlags = TextureClampS | TextureClampT | TextureGlyph;

// Gives 32 for 20, and 1 for 0, so a glyph without pixels, such as a space, still gets a valid
// texture size.
int PowerOfTwoAtLeast(int n)
{
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

// Coverage 0..255 of bitmap row r (0 at the top) and column x.
unsigned char Coverage(const FT_Bitmap& bitmap, int r, int x)
{
    const int rows = static_cast<int>(bitmap.rows);
    const long pitch = bitmap.pitch;
    // With a negative pitch the rows are stored bottom first: for 3 rows and pitch -4, row 0
    // starts at byte 8.
    const unsigned char* row = pitch >= 0 ? bitmap.buffer + r * pitch : bitmap.buffer + (rows - 1 - r) * -pitch;
    switch (bitmap.pixel_mode) {
    case FT_PIXEL_MODE_GRAY: return row[x];
    // Eight pixels to a byte, the leftmost in the highest bit: x = 10 is bit 5 of byte 1.
    case FT_PIXEL_MODE_MONO: return ((row[x >> 3] >> (7 - (x & 7))) & 1) ? 255 : 0;
    default: return 0; // colour and sub-pixel strikes are not drawn
    }
}

std::string FormatText(const char* format, va_list args)
{
    va_list again;
    // The measuring call uses up args, so the second pass needs a copy taken before it.
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    std::string text;
    // The length leaves out the closing NUL, hence the extra byte below. A negative length, a
    // formatting error, gives an empty text.
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, again);
        text.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(again);
    return text;
}

// Calls each(line index, first character, length) for every line: the text
// between newlines, the part after the last newline included (possibly
// empty). Nothing is copied, so measuring and printing allocate nothing.
template <class Each> void ForEachLine(std::string_view text, Each each)
{
    const char* start = text.data();
    const char* end = start + text.size();
    for (int i = 0;; ++i) {
        const char* newline = static_cast<const char*>(std::memchr(start, '\n', static_cast<size_t>(end - start)));
        if (!newline) {
            each(i, start, static_cast<size_t>(end - start));
            return;
        }
        each(i, start, static_cast<size_t>(newline - start));
        start = newline + 1;
    }
}

} // namespace

// A listBase of 0 means that no lists exist, since glGenLists returns 0 only when it makes none;
// PrintText then draws nothing.
Font::Font() : scaleX(1.0f), scaleY(1.0f), listBase(0)
{
    for (float& a : advance)
        a = 0.0f;
}

bool Font::Load(std::string fileName)
{
    std::shared_ptr<FontFace> handle = std::make_shared<FontFace>();
    if (FT_Init_FreeType(&handle->library) != 0) {
        handle->library = nullptr;
        return ReportLine("Error loading freetype library");
    }
    // Read here rather than opened by FreeType, so that only a regular file
    // of a font's size is read. Bytes too few for any format (none, or less
    // than a format's header, which fails a read within them) are no font,
    // as FreeType finds when it opens the path itself.
    FT_Error opened = FT_Err_Cannot_Open_Resource;
    if (ReadRegularFile(fileName, maxFontFileBytes, handle->bytes)) {
        opened = handle->bytes.empty()
                     ? FT_Err_Invalid_Stream_Operation
                     : FT_New_Memory_Face(handle->library, handle->bytes.data(),
                                          static_cast<FT_Long>(handle->bytes.size()), 0, &handle->face);
        if (opened == FT_Err_Invalid_Stream_Operation)
            opened = FT_Err_Unknown_File_Format;
    }
    if (opened != 0) {
        // Cleared so that the destructor does not release a face that was never opened.
        handle->face = nullptr;
        return ReportLine(opened == FT_Err_Unknown_File_Format ? "The font file format is not recgonised"
                                                               : "Error loading the font");
    }
    FT_Face ftFace = handle->face;
    // FreeType counts in 64ths of a point: 2048 / 64 = 32 points, or about 42.7 pixels per em at
    // 96 dpi.
    if (FT_Set_Char_Size(ftFace, 2048, 2048, 96, 96) != 0)
        return ReportLine("Error setting the font size");
    face = handle;

    listBase = glGenLists(glyphCount);
    for (int c = 0; c < glyphCount; ++c) {
        if (FT_Load_Glyph(ftFace, FT_Get_Char_Index(ftFace, c), FT_LOAD_DEFAULT) != 0)
            return ReportLine("errors!");
        // The face has one slot, which the next FT_Load_Glyph overwrites, so everything needed
        // from it is used within this turn.
        FT_GlyphSlot slot = ftFace->glyph;
        FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL);
        const FT_Bitmap& bitmap = slot->bitmap;
        const int rows = static_cast<int>(bitmap.rows);
        const int width = static_cast<int>(bitmap.width);
        const int texW = PowerOfTwoAtLeast(width), texH = PowerOfTwoAtLeast(rows);

        // Filled with zeros, so the padding beyond the glyph stays transparent.
        std::vector<unsigned char> bytes(static_cast<size_t>(texW) * texH * 4, 0);
        for (int r = 0; r < rows; ++r)
            for (int x = 0; x < width; ++x) {
                const unsigned char v = Coverage(bitmap, r, x);
                unsigned char* texel = &bytes[(static_cast<size_t>(r) * texW + x) * 4];
                texel[0] = texel[1] = texel[2] = texel[3] = v;
            }
        Image image;
        image.FromBytes(texW, texH, true, bytes.data());
        Texture texture;
        // Uploaded before glNewList opens the list, which then records the bind and the quad but
        // not the upload.
        UploadTexture(texture, image, TextureRequest("", glyphTextureFlags));

        const float w = width / pixelsPerUnit, h = rows / pixelsPerUnit;
        // The part of the texture the glyph covers: 10 x 24 pixels in a 16 x 32 texture give tx =
        // 0.625 and ty = 0.75.
        const float tx = static_cast<float>(width) / texW, ty = static_cast<float>(rows) / texH;
        // The advance is in 64ths of a pixel, and the shift drops the fraction: 1300 becomes 20.
        const long a = slot->advance.x >> 6;
        glNewList(listBase + c, GL_COMPILE);
        texture.Bind();
        glPushMatrix();
        // Moves from the pen to the quad's lower left corner. A glyph that reaches 15 pixels above
        // the baseline and has 21 rows starts 6 pixels below it.
        glTranslatef(slot->bitmap_left / pixelsPerUnit, (slot->bitmap_top - rows) / pixelsPerUnit, 0.0f);
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2f(0.0f, h);
        glTexCoord2f(0.0f, ty);
        glVertex2f(0.0f, 0.0f);
        glTexCoord2f(tx, ty);
        glVertex2f(w, 0.0f);
        glTexCoord2f(tx, 0.0f);
        glVertex2f(w, h);
        glEnd();
        glPopMatrix();
        // Outside the push and pop on purpose: the shift must remain after the list ends, so that
        // the next glyph starts where this one's advance stops.
        glTranslatef(a / pixelsPerUnit, 0.0f, 0.0f);
        glEndList();
        advance[c] = a / pixelsPerUnit;
    }
    return true;
}

int Font::SetScale(float newScaleX, float newScaleY)
{
    scaleX = newScaleX;
    scaleY = newScaleY;
    return 1;
}

float Font::TextWidth(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = FormatText(format, args);
    va_end(args);
    return TextWidthOf(text);
}

int Font::Print(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = FormatText(format, args);
    va_end(args);
    return PrintText(text);
}

// The width of the widest line, scaled by scaleX. The text is taken as it is, so a '%' in it has
// no special meaning.
float Font::TextWidthOf(std::string_view text) const
{
    float widest = 0.0f;
    ForEachLine(text, [this, &widest](int, const char* line, size_t length) {
        float width = 0.0f;
        for (size_t k = 0; k < length; ++k) {
            // Unsigned, because a negative char would pass the test below and index before the
            // array.
            const unsigned char c = static_cast<unsigned char>(line[k]);
            if (c < glyphCount)
                width += advance[c] * scaleX;
        }
        if (width > widest)
            widest = width;
    });
    return widest;
}

int Font::PrintText(std::string_view text) const
{
    if (listBase == 0)
        return 1;
    // Saves the enable flags and the depth state for glPopAttrib. The blend function, the list
    // base and the bound texture are not among them and stay as the text leaves them.
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glListBase(listBase);
    Matrix4 modelview;
    modelview.GrabModelview();
    ForEachLine(text, [this, &modelview](int i, const char* line, size_t length) {
        const unsigned char* codes = reinterpret_cast<const unsigned char*>(line);
        size_t count = length;
        bool plain = true;
        for (size_t k = 0; k < length && plain; ++k)
            plain = codes[k] < glyphCount;
        // A code of 128 or more would call a list beyond those Load made, so such bytes are left
        // out, as in TextWidthOf. Plain lines are passed on without a copy; filtered is a member
        // that this const method writes to, so one Font must not print from two threads at once.
        if (!plain) {
            filtered.clear();
            for (size_t k = 0; k < length; ++k)
                if (codes[k] < glyphCount)
                    filtered.push_back(codes[k]);
            codes = filtered.data();
            count = filtered.size();
        }
        glPushMatrix();
        glLoadIdentity();
        glTranslatef(0.0f, i * -lineSpacing * scaleY, 0.0f);
        modelview.MultiplyGL();
        glScalef(scaleX, scaleY, 0.0f);
        glCallLists(static_cast<GLsizei>(count), GL_UNSIGNED_BYTE, codes);
        glPopMatrix();
    });
    glPopAttrib();
    return 1;
}

float Font::GetAdvance(int c) const
{
    return c >= 0 && c < glyphCount ? advance[c] : 0.0f;
}

// Affects measuring only: the display lists keep the advance that Load compiled into them.
void Font::SetAdvance(int c, float newAdvance)
{
    if (c >= 0 && c < glyphCount)
        advance[c] = newAdvance;
}

void Font::SetAllAdvances(float newAdvance)
{
    for (float& a : advance)
        a = newAdvance;
}
