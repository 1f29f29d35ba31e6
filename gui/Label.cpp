/*
 * Measures its text once, at construction, and prints it at the widget's position from then on.
 */
#include "gui/Label.h"

#include "core/TextUtils.h"
#include "gui/Drawing.h"
#include "gui/Theme.h"
#include "platform/OpenGL.h"

#include <algorithm>

Label::Label(std::string initialName, GLWidget* initialParent, Vector4 initialPosition, Theme* initialTheme,
             std::string initialText)
    : GLWidget(initialName, initialParent, initialPosition, initialTheme)
{
    // The height counts newlines, not lines: one newline is still one line high.
    int newlines = CountOccurrences(initialText, "\n");
    const Vector4& fs = theme->fontScale;
    // Two newlines at a font height of 0.1 give 2 * 1.5 * 0.1 = 0.3. The extra fs.x is split
    // between both sides: Draw indents the text by half of it.
    size = Vector4(TextWidth(initialText) + fs.x, std::max(1, newlines) * 1.5f * fs.y, 0, 1);
    text = initialText;
}

Label::~Label() {}

bool Label::MouseButtons(bool, bool, bool)
{
    // A label is not exclusive, so ArbitrateChildren never makes it the winner on this answer.
    return true;
}

int Label::Draw()
{
    const Theme& t = *theme;
    float w = size.x, h = size.y;
    glPushMatrix();
    BeginBlendedDrawing();
    glTranslatef(position.x + w / 2, position.y + h / 2, 0);
    glColor3f(t.textColour.x, t.textColour.y, t.textColour.z);
    glTranslatef(-w / 2 + t.fontScale.x / 2, -h / 2 + t.fontScale.y / 3, 0);
    PrintText(text);
    glPopMatrix();
    return 1;
}

std::string Label::GetTypeName() const
{
    return "Label";
}

int Label::Deselect(GLWidget*)
{
    return 1;
}
