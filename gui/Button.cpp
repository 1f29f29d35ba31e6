/*
 * Turns a left press over the widget into a held state and a click latch, and draws a cut-corner
 * panel with a caption or an image on it. The constructor used fixes the size and what the face
 * shows, since Draw binds the image just when text is empty. MouseButtons compares each call with
 * the lastLeft stored by the one before, which is how it tells a new press from a button already
 * down.
 */
#include "gui/Button.h"

#include "gui/Drawing.h"
#include "gui/Theme.h"
#include "platform/OpenGL.h"

Button::Button(std::string initialName, GLWidget* initialParent, Vector4 initialPosition, Theme* initialTheme,
               std::string caption)
    : GLWidget(initialName, initialParent, initialPosition, initialTheme)
{
    text = caption;
    // Draw starts the text half a fontScale.x in, so the one added here leaves equal margins on
    // both sides.
    size = Vector4(TextWidth(caption) + theme->fontScale.x, 1.5f * theme->fontScale.y, 0, 1);
}

Button::Button(std::string initialName, GLWidget* initialParent, Vector4 initialPosition, Theme* initialTheme,
               Vector4 initialSize)
    : GLWidget(initialName, initialParent, initialPosition, initialTheme)
{
    size = initialSize;
    image = theme->texture;
}

Button::~Button() {}

bool Button::MouseButtons(bool left, bool middle, bool right)
{
    // Only a call that follows one with the button up can start a press; with left still up it
    // also clears a click nobody has taken.
    if (hover && !lastLeft) {
        checked = left;
        clicked = left;
    } else {
        // Held until the release, wherever the pointer goes meanwhile.
        checked = checked && left;
        hover = checked;
    }
    lastLeft = left;
    lastMiddle = middle;
    lastRight = right;
    return false;
}

int Button::MouseMove(float x, float y)
{
    return GLWidget::MouseMove(x, y);
}

int Button::Draw()
{
    const Theme& t = *theme;
    float w = size.x, h = size.y;
    float b = PanelBrightness(t, highlight);
    glLineWidth(t.lineWidth);
    glPushMatrix();
    BeginBlendedDrawing();
    if (checked)
        glTranslatef(t.pressOffset.x, t.pressOffset.y, 0);
    bool imageFace = text.empty();
    if (imageFace) {
        glEnable(GL_TEXTURE_2D);
        image.Bind();
    }
    glTranslatef(position.x + w / 2, position.y + h / 2, 0);
    glPushMatrix();
    DrawChamferPanel(w, h, t.chamfer, 3, h, Shade(t.fillColour, b, 1), Shade(t.lineColour, b, 1), imageFace);
    glPopMatrix();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColor3f(t.textColour.x, t.textColour.y, t.textColour.z);
    // Back from the panel's centre to its lower-left corner, plus the text margin.
    glTranslatef(-w / 2 + t.fontScale.x / 2, -h / 2 + t.fontScale.y / 3, 0);
    if (!imageFace)
        PrintText(text);
    glPopMatrix();
    return 1;
}

std::string Button::GetTypeName() const
{
    return "Button";
}

int Button::Deselect(GLWidget*)
{
    return 1;
}
