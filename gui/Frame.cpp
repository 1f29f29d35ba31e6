/*
 * Groups child widgets, handing them buttons, pointer moves and deselection, and draws them over
 * an optional outline. GetClientOrigin serves both MouseMove and Draw, so that children react
 * where they are drawn; the two must keep using the same origin.
 */
#include "gui/Frame.h"

#include "gui/Drawing.h"
#include "gui/Theme.h"
#include "platform/OpenGL.h"

Frame::Frame(std::string initialName, GLWidget* initialParent, Vector4 initialPosition, Theme* initialTheme,
             bool initialSolid)
    : GLWidget(initialName, initialParent, initialPosition, initialTheme), solid(initialSolid)
{
    hover = false;
    highlight = 0.0f;
}

Frame::~Frame() {}

bool Frame::MouseButtons(bool left, bool middle, bool right)
{
    ArbitrateChildren(left, middle, right);
    return true;
}

int Frame::MouseMove(float x, float y)
{
    mousePosition = Vector4(x, y, 0, 1);
    Vector4 origin = GetClientOrigin();
    return MoveChildren(x - origin.x, y - origin.y);
}

int Frame::Draw()
{
    const Theme& t = *theme;
    float w = size.x, h = size.y;
    glPushMatrix();
    glTranslatef(position.x + w / 2, position.y + h / 2, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glLineWidth(t.lineWidth);
    if (solid) {
        // No blend function of its own: the one left by earlier drawing applies.
        glEnable(GL_BLEND);
        // No fill is given, so what lies behind shows through the outline.
        DrawChamferPanel(w, h, t.chamfer, 1, h, std::nullopt, Shade(t.lineColour, t.dimFactor, t.fillAlpha), false);
    }
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();

    // Comes after glPopMatrix because the client origin is measured from the same origin as
    // position, not from the panel's centre.
    DrawChildrenAt(*this, GetClientOrigin());
    return 1;
}

std::string Frame::GetTypeName() const
{
    return "Frame";
}

Vector4 Frame::GetBounds() const
{
    return GLWidget::GetBounds();
}

Vector4 Frame::GetClientArea() const
{
    return ContainerClientArea();
}

int Frame::Deselect(GLWidget* selected)
{
    return DeselectChildren(selected);
}

Vector4 Frame::GetClientOrigin() const
{
    // With a border of 2, a solid frame shifts its children by 6 on both axes; without an outline
    // they start at position itself.
    float inset = solid ? 3 * theme->border : 0.0f;
    return Vector4(position.x + inset, position.y + inset, 0, 1);
}
