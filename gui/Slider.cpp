/*
 * Turns pointer motion into a value along a track and draws the knob at that value. MouseMove sets
 * hover and applies the motion since its previous call; MouseButtons uses that hover to start a
 * drag and ends it on release. Moves must therefore arrive before the button states they belong
 * to.
 */
#include "gui/Slider.h"

#include "gui/Drawing.h"
#include "gui/GUI.h"
#include "gui/Theme.h"
#include "platform/OpenGL.h"

Slider::Slider(std::string initialName, GLWidget* initialParent, Vector4 initialPosition, Theme* initialTheme,
               Vector4 initialTrack)
    : GLWidget(initialName, initialParent, initialPosition, initialTheme), dragging(false), dragAnchor(-5, -5, 0, 1),
      track(initialTrack)
{
    size = initialTrack;
    value = 0.5f;
}

Slider::~Slider() {}

// Draw shifts a horizontal knob right by half a mark, so the box gains a whole mark there: x 0,
// length 1 and markSize 0.1 give 0 to 1.1.
Vector4 Slider::GetBounds() const
{
    float x = position.x, y = position.y, tx = size.x, ty = size.y, m = theme->markSize;
    if (IsVertical())
        return Vector4(x - m / 2, y, x + tx + m / 2, y + ty + m);
    return Vector4(x, y - m / 2, x + tx + m, y + ty + m / 2);
}

bool Slider::IsMouseOver() const
{
    float x = position.x, y = position.y, tx = size.x, ty = size.y, m = theme->markSize;
    const Vector4& p = mousePosition;
    return x - m / 2 < p.x && p.x < x + tx + m / 2 && y - m / 2 < p.y && p.y < y + ty + m / 2;
}

static bool InsideUnit(float v)
{
    return 0.0f < v && v < 1.0f;
}

int Slider::MouseMove(float x, float y)
{
    mousePosition = Vector4(x, y, 0, 1);
    if (dragging && IsMouseOver() && dragAnchor.x > -5 && dragAnchor.y > -5) {
        bool moved = false;
        if (IsVertical()) {
            // Value 0.5, length 2 and a move of 0.5 give 0.75. A step that would reach 0 or 1 is
            // dropped whole, not clamped: 0.9 plus 0.2 stays 0.9.
            float candidate = value + (y - dragAnchor.y) / size.y;
            if (InsideUnit(candidate)) {
                value = candidate;
                moved = true;
            }
        }
        // The size.y test keeps a vertical track whose step was refused from dividing by its zero
        // x extent.
        if (!moved && size.y == 0.0f) {
            float candidate = value + (x - dragAnchor.x) / size.x;
            if (InsideUnit(candidate))
                value = candidate;
        }
    }
    // Stored on moves without a drag too, so a drag starts from the pointer's present place and
    // the knob does not jump.
    dragAnchor = mousePosition;
    MoveChildren(x, y);
    if (AnyChildHovered())
        return 1;
    hover = IsMouseOver() || dragging;
    return 1;
}

bool Slider::MouseButtons(bool left, bool middle, bool right)
{
    ArbitrateChildren(left, middle, right);
    if (AnyChildHovered())
        return false;
    // Only a press made while hovering starts a drag; entering with the button already held does
    // not.
    if (hover && !lastLeft) {
        dragging = left;
    } else {
        dragging = dragging && left;
        hover = dragging;
    }
    lastLeft = left;
    lastMiddle = middle;
    lastRight = right;
    return true;
}

int Slider::Draw()
{
    const Theme& t = *theme;
    float x = position.x, y = position.y, tx = size.x, ty = size.y, m = t.markSize, v = value;
    float b = PanelBrightness(t, highlight);
    glPushMatrix();
    BeginBlendedDrawing();
    glColor4f(t.fillColour.x * b, t.fillColour.y * b, t.fillColour.z * b, 0.5f);
    glLineWidth(t.lineWidth);
    glTranslatef(0, m / 4, 0);
    glBegin(GL_LINES);
    if (IsVertical()) {
        glVertex2f(x, y);
        glVertex2f(x + tx, y + ty + m / 4);
    } else {
        glVertex2f(x + m / 2, y - m / 4);
        glVertex2f(x + tx + m / 2, y + ty - m / 4);
    }
    glEnd();
    glEnable(GL_TEXTURE_2D);
    theme->texture.Bind();
    if (IsVertical()) {
        glTranslatef(x + v * tx, y + v * ty, 0);
        glRotatef(90, 0, 0, 1);
    } else {
        glTranslatef(x + v * tx + m / 2, y + v * ty - m / 4, 0);
    }
    DrawMarkQuad(-m / 2, -m / 2, m, guiMarkCoords[MarkSliderKnob]);
    glPopMatrix();
    return 1;
}

std::string Slider::GetTypeName() const
{
    return "Slider";
}

int Slider::Deselect(GLWidget*)
{
    return 1;
}
