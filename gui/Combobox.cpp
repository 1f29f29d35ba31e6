/*
 * Keeps a list of items and one selected index, shown as a panel with an arrow button and, while
 * open, a list hanging below it. MouseButtons first settles whether a press toggles the list, then
 * whether the pointer picks or highlights a row. It relies on the mousePosition stored by
 * MouseMove, so a move has to arrive before the buttons that belong to it. Draw uses the same row
 * height and panel edge as the pointer tests; change them together.
 */
#include "gui/Combobox.h"

#include "gui/Button.h"
#include "gui/Drawing.h"
#include "gui/SharedThemes.h"
#include "gui/Theme.h"
#include "platform/OpenGL.h"

#include <algorithm>

Combobox::Combobox(std::string initialName, GLWidget* initialParent, Vector4 initialPosition, Theme* initialTheme)
    : GLWidget(initialName, initialParent, initialPosition, initialTheme), open(false), clickLatch(false),
      hoveredRow(-1)
{
    // Read by the first combo box; the others share the record.
    Theme* arrowTheme = SharedTheme("combo_button.theme");
    // The one-space caption is not empty, so the arrow is drawn as a caption button rather than
    // with the theme's image.
    Button* arrow = new Button("__" + name + "dropbox", this, Vector4(0, 0, 0, 1), arrowTheme, " ");
    children.push_back(arrow);
    Vector4 a = arrow->GetBounds();
    float b = theme->border;
    // Three borders on each side of the arrow, matching the offset at which Draw places it.
    size = Vector4(a.z + 6 * b, a.w + 6 * b, 0, 1);
}

Combobox::~Combobox() {}

Vector4 Combobox::ArrowBounds() const
{
    return children.empty() ? Vector4(0, 0, 0, 0) : children[0]->GetBounds();
}

bool Combobox::ArrowHeld() const
{
    return !children.empty() && children[0]->IsChecked();
}

bool Combobox::PointerOnPanel() const
{
    const Vector4& p = mousePosition;
    return position.x < p.x && p.x < position.x + size.x && position.y < p.y && p.y < position.y + size.y;
}

bool Combobox::PointerOnList() const
{
    // With no items the list height is 0 and the strict comparisons leave no room, so
    // RowUnderPointer, called only after this test, does not divide by zero.
    const Vector4& p = mousePosition;
    float listHeight = 2 * static_cast<float>(items.size()) * theme->fontScale.y;
    return open && position.x < p.x && p.x < position.x + size.x && position.y - listHeight < p.y && p.y < position.y;
}

int Combobox::RowUnderPointer() const
{
    // Rows are 2 x fontScale.y high, counted downwards from the panel's bottom edge. With 3 items,
    // a fontScale.y of 10 and the pointer 35 below that edge, q is 35 / 60 and n x q is 1.75, so
    // row 1.
    float n = static_cast<float>(items.size());
    float q = (position.y - mousePosition.y) / (2 * n * theme->fontScale.y);
    return static_cast<int>(n * q);
}

bool Combobox::MouseButtons(bool left, bool middle, bool right)
{
    // Must come before ArrowHeld, which reads the arrow's checked state as this call leaves it.
    ArbitrateChildren(left, middle, right);

    bool arrowHeld = ArrowHeld();
    bool onPanel = PointerOnPanel();
    // clickLatch lets one press toggle the list once: it stays set while the arrow is held or the
    // button is down over the panel, even though lastLeft was stored as false.
    if (!clickLatch && (arrowHeld || (left && onPanel)) && !lastLeft) {
        clickLatch = true;
        open = !open;
        // The press is used up: the next call with the button still down
        // counts as a new press.
        left = false;
    } else if (!arrowHeld && (!left || !onPanel)) {
        clickLatch = false;
    }

    if (PointerOnList()) {
        int row = RowUnderPointer();
        // Press and release both count as changes, so a row can be picked by a click or by
        // dragging from the panel and letting go.
        if (left != lastLeft) {
            SetSelection(static_cast<uint32_t>(row));
            open = false;
        } else {
            hoveredRow = row;
        }
    } else {
        hoveredRow = -1;
    }

    // DrawChildrenByDepth draws children below -0.5 last, so an open list covers its siblings.
    depth = open ? -1.0f : 0.0f;
    lastLeft = left;
    lastMiddle = middle;
    lastRight = right;
    return true;
}

int Combobox::MouseMove(float x, float y)
{
    // Kept in the same coordinates as position, which the pointer tests compare it with; the
    // children get it relative to this box.
    mousePosition = Vector4(x, y, 0, 1);
    return MoveChildren(x - position.x, y - position.y);
}

int Combobox::AddItem(std::string item)
{
    GLWidget::AddItem(item);
    // The width only grows and every earlier item was measured when it was
    // added, so measuring the new one gives the same width as measuring all.
    float candidate = TextWidth(item) + 2 * theme->fontScale.x + ArrowBounds().z + 6 * theme->border;
    if (candidate > size.x)
        size.x = candidate;
    return 1;
}

int Combobox::SetSelection(uint32_t index)
{
    if (index < items.size())
        selection = static_cast<int>(index);
    return 1;
}

std::string Combobox::GetSelectedText() const
{
    return SelectedItem();
}

const std::string& Combobox::SelectedItem() const
{
    // Static, so that the returned reference outlives the call.
    static const std::string none;
    // A negative selection becomes a huge unsigned value, -1 giving 4294967295, and so fails the
    // range test too.
    if (static_cast<uint32_t>(selection) < items.size())
        return items[static_cast<size_t>(static_cast<uint32_t>(selection))];
    return none;
}

int Combobox::Draw()
{
    const Theme& t = *theme;
    float x = position.x, y = position.y, w = size.x, h = size.y;
    float f = t.fontScale.y, b = t.border, c = t.chamfer;
    float br = PanelBrightness(t, highlight);
    Vector4 a = ArrowBounds();
    float space = TextWidth(" ");

    glPushMatrix();
    glTranslatef(x + w / 2, y + h / 2, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glLineWidth(t.lineWidth);
    // No blend function of its own: the one left by earlier drawing applies.
    glEnable(GL_BLEND);
    Vector4 fill = Shade(t.fillColour, br, t.fillAlpha);
    Vector4 line = Shade(t.lineColour, br, t.fillAlpha);
    DrawChamferPanel(w, h, c, 1, h, fill, line, false);

    if (open) {
        float l = 2 * static_cast<float>(items.size()) * f;
        // The rectangle under the panel plus the triangle of the panel's cut
        // lower-right corner, so that list and panel join.
        auto listPolygon = [&]() {
            glBegin(GL_POLYGON);
            glVertex2f(w / 2, -h / 2);
            glVertex2f(w / 2, -h / 2 - l);
            glVertex2f(-w / 2, -h / 2 - l);
            glVertex2f(-w / 2, -h / 2);
            glVertex2f(w / 2 - c * h, -h / 2);
            glVertex2f(w / 2, -h / 2 + c * h);
            glEnd();
        };
        Vector4 listFill = Shade(t.fillColour, br, t.listAlpha);
        glColor4f(listFill.x, listFill.y, listFill.z, listFill.w);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        listPolygon();
        Vector4 listLine = Shade(t.lineColour, br, t.listAlpha);
        glColor4f(listLine.x, listLine.y, listLine.z, listLine.w);
        glDisable(GL_TEXTURE_2D);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        listPolygon();
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

        for (size_t i = 0; i < items.size(); ++i) {
            glPushMatrix();
            // The text starts at the same x as the selected entry above. With f 10, row 0 spans 0
            // to 20 below the panel and its baseline lies 15 below.
            glTranslatef(-w / 2 + a.z + space + 3 * b, -h / 2 + f / 2 - 2 * f * static_cast<float>(i + 1), 0);
            if (static_cast<int>(i) == hoveredRow) {
                float tw = TextWidth(items[i]);
                Vector4 mark = Shade(t.lineColour, t.dimFactor, t.listAlpha);
                glColor4f(mark.x, mark.y, mark.z, mark.w);
                glBegin(GL_QUADS);
                glVertex2f(0, -f / 3);
                glVertex2f(0, f);
                glVertex2f(tw, f);
                glVertex2f(tw, -f / 3);
                glEnd();
            }
            glColor4f(t.textColour.x, t.textColour.y, t.textColour.z, 1.0f);
            PrintText(items[i]);
            glPopMatrix();
        }
    }
    glPopMatrix();

    glPushMatrix();
    glTranslatef(x + 3 * b, y + 3 * b, 0);
    for (size_t i = 0; i < children.size(); ++i) {
        glPushMatrix();
        children[i]->Draw();
        glPopMatrix();
    }
    // No colour of its own: the arrow's text colour is still current.
    glTranslatef(a.z + space, f / 3, 0);
    PrintText(SelectedItem());
    glPopMatrix();
    return 1;
}

std::string Combobox::GetTypeName() const
{
    return "Combobox";
}

int Combobox::Deselect(GLWidget*)
{
    return 1;
}
