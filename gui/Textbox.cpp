/*
 * Edits a text kept as two strings, the parts before and after the caret. Caret keys move
 * characters from one string to the other, and KeyInput joins both into text at its end. Up, down
 * and wrapping work on measured widths rather than character counts, so they follow the glyphs'
 * real sizes. hover serves as the keyboard focus: MouseButtons sets it, and Deselect clears it
 * when another widget is selected.
 */
#include "gui/Textbox.h"

#include "core/Report.h"
#include "core/TextUtils.h"
#include "gui/Drawing.h"
#include "gui/Theme.h"
#include "platform/OpenGL.h"

#include <SDL/SDL_keysym.h>
#include <cmath>

namespace {

// The character codes typed into the text: space to '}', not '~'.
const int firstPrintable = 32;
// Backspace, Return and Delete have key codes outside this range, so they are not typed as
// characters as well.
const int lastPrintable = 125;

// The factor between a line's pitch and the font's y scale.
const float linePitch = 1.3f;

// With most 100, -3 becomes 0 and 150 becomes 100. The constructor relies on this: a negative
// column count cast to size_t would ask for a huge string.
int Clamped(const std::string& name, const char* what, int value, int most)
{
    if (value >= 0 && value <= most)
        return value;
    int used = value < 0 ? 0 : most;
    ReportLine("textbox ", name, ": ", what, " ", value, " out of range, using ", used);
    return used;
}

} // namespace

Textbox::Textbox(std::string initialName, GLWidget* initialParent, Vector4 initialPosition, Theme* initialTheme,
                 int columns, int initialRows)
    : GLWidget(initialName, initialParent, initialPosition, initialTheme), rows(0)
{
    columns = Clamped(name, "columns", columns, maxColumns);
    rows = Clamped(name, "rows", initialRows, maxRows);
    ReportLine("textbox ", columns, " ", rows);
    const Vector4& fs = theme->fontScale;
    // Columns are measured in the letter w, so a line of narrower letters holds more characters
    // than columns.
    size = Vector4(TextWidth(std::string(static_cast<size_t>(columns), 'w')) + fs.x,
                   static_cast<float>(rows) * (fs.y * linePitch), 0, 1);
    ReportLine("dim: ", size);
}

Textbox::~Textbox() {}

bool Textbox::MouseButtons(bool left, bool, bool)
{
    // No press edge: moving in with the button held is enough.
    if ((IsMouseOver() && left) || hover)
        hover = true;
    // True on each call while the pointer is over the focused box, even with no button down.
    return IsMouseOver() && hover;
}

int Textbox::MouseMove(float x, float y)
{
    // hover is left alone, so the box keeps the focus when the pointer leaves it.
    mousePosition = Vector4(x, y, 0, 1);
    return 1;
}

// Ends at the caret, not at the line's end. The view points into beforeCaret and must not be used
// after that string changes.
std::string_view Textbox::CurrentLine() const
{
    size_t newline = beforeCaret.rfind('\n');
    std::string_view before(beforeCaret);
    return newline == std::string::npos ? before : before.substr(newline + 1);
}

// Distances to x shrink and then grow along the line, so the search stops at the first one that
// does not shrink and returns the position before it. Prefix widths 0, 1, 2, 3 and x 1.9 give 2; a
// tie takes the left position, and an x past the end gives the line's end.
size_t Textbox::NearestPosition(std::string_view line, float x) const
{
    float best = 1000.0f;
    for (size_t k = 0; k <= line.size(); ++k) {
        float d = std::fabs(TextWidth(line.substr(0, k)) - x);
        if (!(d < best))
            return k == 0 ? 0 : k - 1;
        best = d;
    }
    return line.size();
}

// q ends the line above the caret and p ends the one before that. With glyphs of equal width, abc,
// newline, de before the caret becomes ab, and c, newline, de goes to the front of afterCaret.
void Textbox::CaretUp()
{
    size_t q = beforeCaret.rfind('\n');
    if (q == std::string::npos)
        return;
    // With q 0, q - 1 would wrap round to a search of the whole string and find this same newline
    // again.
    size_t p = q == 0 ? std::string::npos : beforeCaret.rfind('\n', q - 1);
    size_t start = p == std::string::npos ? 0 : p + 1;
    std::string_view target = std::string_view(beforeCaret).substr(start, q - start);
    size_t caret = start + NearestPosition(target, TextWidth(CurrentLine()));
    // The tail must be copied before the erase below removes it.
    afterCaret = beforeCaret.substr(caret) + afterCaret;
    beforeCaret.erase(caret);
}

void Textbox::CaretDown()
{
    size_t f = afterCaret.find('\n');
    if (f == std::string::npos)
        return;
    size_t end = afterCaret.find('\n', f + 1);
    std::string_view target =
        std::string_view(afterCaret).substr(f + 1, end == std::string::npos ? std::string::npos : end - f - 1);
    // Counts the rest of this line, its newline and the position in the next. With ab before the
    // caret and c, newline, def after it, equal glyph widths give 1 + 1 + 2 = 4, leaving only f
    // after the caret.
    size_t moved = f + 1 + NearestPosition(target, TextWidth(CurrentLine()));
    beforeCaret += afterCaret.substr(0, moved);
    afterCaret.erase(0, moved);
}

void Textbox::Wrap()
{
    std::string line(CurrentLine()); // beforeCaret changes below
    size_t space = line.rfind(' ');
    std::string word = space == std::string::npos ? line : line.substr(space + 1);
    // A line without a space is one word and is left whole. Otherwise the last word moves down:
    // one two becomes one, space, newline, two.
    if (word.size() < line.size()) {
        // The space stays at the end of the upper line.
        beforeCaret.erase(beforeCaret.size() - word.size());
        beforeCaret += '\n';
        beforeCaret += word;
    }
}

// keyFlags is indexed by SDL key code and must reach at least SDLK_END. Keys flagged together act
// in the order below, each on the strings the earlier ones left.
int Textbox::KeyInput(const unsigned char* keyFlags)
{
    if (!hover)
        return 1;
    // Return and the wrap count the lines as they stood before this call.
    bool roomForLine = CountOccurrences(text, "\n") + 1 < rows;

    if (keyFlags[SDLK_BACKSPACE] && !beforeCaret.empty())
        beforeCaret.pop_back();
    if (keyFlags[SDLK_DELETE] && !afterCaret.empty())
        afterCaret.erase(0, 1);
    if (keyFlags[SDLK_LEFT] && !beforeCaret.empty()) {
        afterCaret.insert(afterCaret.begin(), beforeCaret.back());
        beforeCaret.pop_back();
    }
    if (keyFlags[SDLK_RIGHT] && !afterCaret.empty()) {
        beforeCaret += afterCaret[0];
        afterCaret.erase(0, 1);
    }
    if (keyFlags[SDLK_HOME]) {
        afterCaret = beforeCaret + afterCaret;
        beforeCaret.clear();
    }
    if (keyFlags[SDLK_END]) {
        beforeCaret += afterCaret;
        afterCaret.clear();
    }
    if (keyFlags[SDLK_UP])
        CaretUp();
    if (keyFlags[SDLK_DOWN])
        CaretDown();
    // With 3 rows, a text with two newlines is full and Return does nothing.
    if (keyFlags[SDLK_RETURN] && roomForLine)
        beforeCaret += '\n';

    // A line is broken in the call after the one that made it too wide.
    if (TextWidth(CurrentLine()) + TextWidth("ww") > size.x) {
        // Characters flagged in this call are not typed on this path, and with no row left the
        // line takes no more.
        if (roomForLine)
            Wrap();
    } else {
        // Keys flagged together are inserted in code order, not in the order they were pressed.
        for (int code = firstPrintable; code <= lastPrintable; ++code)
            if (keyFlags[code])
                beforeCaret += static_cast<char>(code);
    }
    // Assigned in place: the text box runs this every frame while focused.
    text.assign(beforeCaret);
    // Since text is rebuilt from the two parts, a value written to it elsewhere is lost at the
    // next call with focus.
    text += afterCaret;
    return 1;
}

int Textbox::Draw()
{
    const Theme& t = *theme;
    float w = size.x, h = size.y;
    float f = t.fontScale.y, fx = t.fontScale.x;
    float br = PanelBrightness(t, highlight);

    glPushMatrix();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Opaque, and with whatever line width was set last.
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glTranslatef(position.x + w / 2, position.y + h / 2, 0);
    glPushMatrix();
    // The cut is that of a one-line button, whatever the number of rows.
    Vector4 panel = Shade(t.textColour, br, 1);
    DrawChamferPanel(w, h, t.chamfer, 3, 1.5f * f, panel, panel, false);
    glPopMatrix();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

    glTranslatef(-w / 2 + fx / 2, -h / 2 + f / 3, 0);
    // Raises the start to the top row: 3 rows lift it by 2.6 font heights.
    glTranslatef(0, static_cast<float>(rows - 1) * linePitch * f, 0);
    glColor3f(1 - t.textColour.x, 1 - t.textColour.y, 1 - t.textColour.z);
    PrintText(text);

    // The caret is placed from the start of the first line, one pitch down for each newline before
    // it.
    int newlines = CountOccurrences(beforeCaret, "\n");
    if (newlines == 0)
        glTranslatef(TextWidth(beforeCaret), 0, 0);
    else
        glTranslatef(TextWidth(CurrentLine()), -linePitch * f * static_cast<float>(newlines), 0);
    if (hover)
        PrintText("|");
    glPopMatrix();
    return 1;
}

bool Textbox::IsExclusive() const
{
    return true;
}

std::string Textbox::GetTypeName() const
{
    return "Textbox";
}

int Textbox::Deselect(GLWidget* selected)
{
    // A null selection also takes the focus away.
    if (selected != this)
        hover = false;
    return 1;
}
