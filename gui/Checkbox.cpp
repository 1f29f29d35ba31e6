/*
 * Flips checked on a left press edge and draws a box, a tick over it and the caption. MouseButtons
 * sets flash to 1 at each toggle, and DrawMarked turns flash and checked into the tick's
 * brightness. The marks are parameters, so DrawMarked can serve other box and tick shapes; Draw
 * passes the check box pair.
 */
#include "gui/Checkbox.h"

#include "gui/Drawing.h"
#include "gui/GUI.h"
#include "gui/Theme.h"
#include "platform/OpenGL.h"

#include <algorithm>

Checkbox::Checkbox(std::string initialName, GLWidget* initialParent, Vector4 initialPosition, Theme* initialTheme,
                   std::string caption)
    : GLWidget(initialName, initialParent, initialPosition, initialTheme)
{
    text = caption;
    float m = theme->markSize;
    const Vector4& fs = theme->fontScale;
    if (caption.empty())
        size = Vector4(m, m, 0, 1);
    else
        size = Vector4(TextWidth(caption + " ") + m + fs.x, std::max(m, 2 * fs.y), 0, 1);
    checked = false;
}

Checkbox::~Checkbox() {}

void Checkbox::RecordButtons(bool left, bool middle, bool right)
{
    lastLeft = left;
    lastMiddle = middle;
    lastRight = right;
}

bool Checkbox::MouseButtons(bool left, bool middle, bool right)
{
    // Tested before RecordButtons overwrites lastLeft, or the edge would be lost and no press
    // would toggle.
    bool toggled = PressedNow(left);
    if (toggled) {
        checked = !checked;
        flash = 1.0f;
    }
    RecordButtons(left, middle, right);
    return toggled;
}

void Checkbox::DrawMarked(MarkRectangle boxMark, MarkRectangle tickMark)
{
    const Theme& t = *theme;
    float x = position.x, y = position.y, m = t.markSize, f = flash, bright = t.brightFactor;
    float b = PanelBrightness(t, highlight);
    glPushMatrix();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    theme->texture.Bind();

    glColor3f(t.fillColour.x * b, t.fillColour.y * b, t.fillColour.z * b);
    DrawMarkQuad(x, y, m, guiMarkCoords[boxMark]);
    // An unticked box still needs its tick drawn until the flash has run down.
    if (checked || f > 0.0001f) {
        // Fades in as the flash decays after ticking, out after unticking.
        float level = checked ? (1 - f) * bright : f * bright;
        // Just after ticking, flash 1 gives level 0 and flash 0.25 gives 0.75 of brightFactor;
        // after unticking the same values give all of it and a quarter.
        glColor4f(t.fillColour.x * level, t.fillColour.y * level, t.fillColour.z * level, level);
        DrawMarkQuad(x, y, m, guiMarkCoords[tickMark]);
    }

    glColor3f(t.textColour.x, t.textColour.y, t.textColour.z);
    glTranslatef(x + m, y + m / 4, 0);
    spacedCaption.assign(1, ' ');
    spacedCaption += text;
    PrintText(spacedCaption);
    glPopMatrix();
}

int Checkbox::Draw()
{
    DrawMarked(MarkCheckBox, MarkCheckTick);
    return 1;
}

std::string Checkbox::GetTypeName() const
{
    return "Checkbox";
}

int Checkbox::Deselect(GLWidget*)
{
    return 1;
}
