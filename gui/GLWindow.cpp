/*
 * Draws a captioned container, lets it be dragged by its title strip and keeps its children's
 * coordinates relative to its lower-left corner. MouseMove carries out a drag and shifts the
 * pointer by GetClientOrigin before handing it to the children, while MouseButtons starts or ends
 * the drag from the hover state found there. A pointer move therefore has to come before the
 * button states that depend on it. Draw passes on the same origin, so children are shown where
 * they are hit.
 */
#include "gui/GLWindow.h"

#include "gui/Drawing.h"
#include "gui/Frame.h"
#include "gui/GUI.h"
#include "gui/Theme.h"
#include "platform/OpenGL.h"

#include <algorithm>

GLWindow::GLWindow(std::string initialName, GLWidget* initialParent, Vector4 initialPosition, Theme* initialTheme,
                   std::string caption, bool initialMovable)
    : GLWidget(initialName, initialParent, initialPosition, initialTheme), dragAnchor(0, 0, 0, 1), dragging(false),
      movable(initialMovable)
{
    text = caption;
}

GLWindow::~GLWindow() {}

// The origin of the parent's children, in the parent's own parent's
// coordinates, where its client area is computed.
static Vector4 ClientOriginOf(const GLWidget& container)
{
    if (const GLWindow* window = dynamic_cast<const GLWindow*>(&container))
        return window->GetClientOrigin();
    if (const Frame* frame = dynamic_cast<const Frame*>(&container))
        return frame->GetClientOrigin();
    return container.position;
}

bool GLWindow::MoveStaysInParent(float dx, float dy) const
{
    Vector4 b = GetBounds();
    b.x += dx;
    b.z += dx;
    b.y += dy;
    b.w += dy;
    // The parent's client area lies in its parent's coordinates and takes the
    // line width off its top as if it were in GUI units, though it is in
    // pixels. Bring the area into the space of the window's own bounds and
    // count the line width in GUI units (2 / H per pixel).
    Vector4 c = parent->GetClientArea();
    float lineWidth = parent->theme->lineWidth;
    float pixel = guiViewport[3] > 0 ? 2.0f / static_cast<float>(guiViewport[3]) : 0.0f;
    // With a line width of 2 and a viewport 500 pixels high, a pixel is 0.004 units: 2 - 0.008 =
    // 1.992 is given back and 0.008 stays taken off.
    c.w += lineWidth - lineWidth * pixel;
    Vector4 origin = ClientOriginOf(*parent);
    c.x -= origin.x;
    c.z -= origin.x;
    c.y -= origin.y;
    c.w -= origin.y;
    // Strict on all four sides: a window that would just touch the edge of the area counts as
    // leaving it.
    return b.x > c.x && b.y > c.y && c.z > b.z && c.w > b.w;
}

int GLWindow::MouseMove(float x, float y)
{
    mousePosition = Vector4(x, y, 0, 1);
    if (dragging) {
        float dx = mousePosition.x - dragAnchor.x;
        float dy = mousePosition.y - dragAnchor.y;
        // The step is taken or refused as a whole, so a move blocked on one axis does not slide
        // along the other.
        if (!parent || MoveStaysInParent(dx, dy)) {
            position.x += dx;
            position.y += dy;
        }
    }
    // The anchor follows the pointer even when no drag is on or a step was refused; each step is
    // thus measured from the last pointer position only.
    dragAnchor = mousePosition;
    // Taken after the drag step, so the children get the pointer relative to the window's new
    // place.
    Vector4 origin = GetClientOrigin();
    MoveChildren(x - origin.x, y - origin.y);
    if (AnyChildHovered())
        return 1;
    hover = IsMouseOver() || dragging;
    return 1;
}

bool GLWindow::MouseButtons(bool left, bool middle, bool right)
{
    ArbitrateChildren(left, middle, right);
    if (AnyChildHovered())
        return false;
    // MouseMove keeps hover true while dragging, so the drag goes on when the pointer leaves the
    // strip and ends when the left button is released.
    dragging = left && hover && movable;
    return true;
}

int GLWindow::Draw()
{
    const Theme& t = *theme;
    float w = size.x, h = size.y;
    float b = PanelBrightness(t, highlight);
    float c = t.chamfer, fy = t.fontScale.y;
    glPushMatrix();
    glTranslatef(position.x + w / 2, position.y + h / 2, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glLineWidth(t.lineWidth);
    // No blend function of its own: the one left by earlier drawing applies.
    glEnable(GL_BLEND);
    DrawChamferPanel(w, h, c, 1, h, Shade(t.fillColour, b, t.fillAlpha), Shade(t.lineColour, b, t.fillAlpha), false);

    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_TEXTURE_2D);
    Vector4 line = Shade(t.lineColour, b, t.fillAlpha);
    glColor4f(line.x, line.y, line.z, line.w);
    // The line goes at the lower of two heights so that it clears the cut corners: h = 1, fy =
    // 0.05 and c = 0.1 give min(0.425, 0.4) = 0.4.
    float ys = std::min(h / 2 - 1.5f * fy, h / 2 - c * h);
    glBegin(GL_LINES);
    glVertex2f(-w / 2, ys);
    glVertex2f(w / 2, ys);
    glEnd();

    glColor3f(t.textColour.x, t.textColour.y, t.textColour.z);
    glTranslatef(-w / 2 + c * h, h / 2 - 1.5f * fy + fy / 3, 0);
    PrintText(text);
    glPopMatrix();

    // Drawn after the pop because the origin is in the parent's coordinates, not measured from the
    // window's centre.
    DrawChildrenAt(*this, GetClientOrigin());
    return 1;
}

std::string GLWindow::GetTypeName() const
{
    return "GLWindow";
}

float GLWindow::CaptionWidth() const
{
    return TextWidth(text) + 2 * theme->fontScale.x;
}

int GLWindow::AddChild(GLWidget* child)
{
    GLWidget::AddChild(child);
    size.x = std::max(size.x, CaptionWidth());
    return 1;
}

Vector4 GLWindow::GetBounds() const
{
    return GLWidget::GetBounds();
}

Vector4 GLWindow::GetClientArea() const
{
    return ContainerClientArea();
}

int GLWindow::FitToChildren()
{
    GLWidget::FitToChildren();
    size.x = std::max(size.x, CaptionWidth());
    // Leaves room for the title strip: a child reaching up to 0.5, a border of 0.01 and a font
    // height of 0.05 need 0.5 + 0.06 + 0.1 = 0.66.
    float below = 6 * theme->border + 2 * theme->fontScale.y;
    for (GLWidget* child : children)
        size.y = std::max(size.y, child->GetBounds().w + below);
    return 1;
}

int GLWindow::Deselect(GLWidget* selected)
{
    return DeselectChildren(selected);
}

bool GLWindow::IsMouseOver() const
{
    float x = position.x, y = position.y, w = size.x, h = size.y;
    const Vector4& p = mousePosition;
    return movable && x < p.x && p.x < x + w && y + h - 2 * theme->fontScale.y < p.y && p.y < y + h;
}

Vector4 GLWindow::GetClientOrigin() const
{
    // Half of the six borders that FitToChildren adds, which leaves the other three on the far
    // side.
    float inset = 3 * theme->border;
    return Vector4(position.x + inset, position.y + inset, 0, 1);
}
