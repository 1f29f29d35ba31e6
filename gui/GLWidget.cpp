/*
 * Gives widgets their shared behaviour: construction enters a widget into the global registries,
 * and default handlers pass pointer, key and time events down the tree of children. Pointer input
 * arrives in window pixels at MouseMoveScreen and is turned into GUI units there; MouseMove then
 * sets hover, which Update turns into a highlight level over time. Button states go through
 * ArbitrateChildren, which settles the choice within an exclusive group. The viewport, the font
 * and the registries are global, so building one widget also changes state that the others read.
 */
#include "gui/GLWidget.h"

#include "gui/GUI.h"
#include "gui/MessageBox.h"
#include "gui/SharedThemes.h"
#include "gui/Theme.h"

#include <algorithm>

// A widget built without a theme before any "default" theme exists gets a
// record of the built-in values, kept as the default from then on.
static Theme* DefaultTheme()
{
    // find, unlike operator[], enters nothing for a missing key; a key stored with a null theme
    // counts as missing.
    auto stored = guiThemes.find("default");
    if (stored != guiThemes.end() && stored->second)
        return stored->second;
    Theme* theme = StoreNewTheme("default");
    theme->SetBuiltInValues();
    return theme;
}

GLWidget::GLWidget(std::string initialName, GLWidget* initialParent, Vector4 initialPosition, Theme* initialTheme)
    : parent(initialParent), selection(0), depth(0.0f), highlight(0.0f), flash(0.0f), value(0.0f), lastLeft(false),
      lastMiddle(false), lastRight(false), position(initialPosition), size(0, 0, 0, 1), mousePosition(0, 0, 0, 1),
      hover(false), checked(false), clicked(false), theme(initialTheme ? initialTheme : DefaultTheme()),
      name(initialName)
{
    guiWidgets[name] = this;
    guiKeptWidgets.push_back(this);
    guiFont.SetScale(theme->fontScale.x, theme->fontScale.y);
    guiMessageBoxResult = AnswerNone;
    guiReadViewport(guiViewport);
}

GLWidget::~GLWidget()
{
    guiKeptWidgets.erase(std::remove(guiKeptWidgets.begin(), guiKeptWidgets.end(), this), guiKeptWidgets.end());
}

int GLWidget::AddItem(std::string item)
{
    items.push_back(item);
    return 1;
}

int GLWidget::Center(GLWidget* child, bool horizontal, bool vertical)
{
    Vector4 b = GetBounds();
    Vector4 c = child->GetBounds();
    float border = theme->border;
    // Half the room left after six borders, less half the child: a width of 2, a border of 0.01
    // and a child 0.5 wide give 1.94 / 2 - 0.25 = 0.72. Move adds this to the child's position, so
    // it centres a child that stands at 0 on that axis.
    float dx = ((b.z - b.x) - 6 * border) / 2 - (c.z - c.x) / 2;
    float dy = ((b.w - b.y) - 2 * theme->fontScale.y - 6 * border) / 2 - (c.w - c.y) / 2;
    if (horizontal)
        child->Move(Vector4(dx, 0, 0, 1));
    if (vertical)
        child->Move(Vector4(0, dy, 0, 1));
    return 1;
}

int GLWidget::MouseMoveScreen(Vector4 pixelPosition)
{
    // An empty viewport gives 0; leaving here also avoids dividing by a zero width or height
    // below.
    float aspect = GUIAspect();
    if (aspect == 0.0f)
        return 1;
    float w = static_cast<float>(guiViewport[2]);
    float h = static_cast<float>(guiViewport[3]);
    // In a viewport of 800 by 600, pixel (600, 150) gives x = (1.5 - 1) * 1.333 = 0.667 and y = 1
    // - 0.5 = 0.5.
    float x = (2 * pixelPosition.x / w - 1) * aspect;
    float y = 1 - 2 * pixelPosition.y / h;
    mousePosition = Vector4(x, y, 0, 1);
    MouseMove(x, y);
    return 1;
}

int GLWidget::KeyInput(const unsigned char* keyFlags)
{
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->KeyInput(keyFlags);
    return 1;
}

int GLWidget::MouseMove(float x, float y)
{
    mousePosition = Vector4(x, y, 0, 1);
    hover = IsMouseOver();
    return MoveChildren(x, y);
}

int GLWidget::Update(int elapsedMs)
{
    float r = static_cast<float>(elapsedMs) * guiFadeRate;
    // A step may overshoot: from 0.9 with r = 0.3 highlight becomes 1.2, and the next call reaches
    // the last branch and sets exactly 1. Fading out ends at 0 in the same way.
    if (!theme->hoverHighlight)
        highlight = 1.0f;
    else if (hover && highlight < 1.0f)
        highlight += r;
    else if (!hover && highlight > 0.0001f)
        highlight -= r;
    else
        highlight = hover ? 1.0f : 0.0f;

    if (flash > 0.0001f)
        flash -= r;
    else
        flash = 0.0f;

    for (size_t i = 0; i < children.size(); ++i)
        children[i]->Update(elapsedMs);
    return 1;
}

Vector4 GLWidget::Move(Vector4 offset)
{
    position.x += offset.x;
    position.y += offset.y;
    position.z += offset.z;
    return position;
}

bool GLWidget::IsExclusive() const
{
    return false;
}

std::string GLWidget::GetTypeName() const
{
    return "GLWidget";
}

int GLWidget::AddChild(GLWidget* child)
{
    children.push_back(child);
    GLWidget* first = nullptr;
    // Each added child settles the group anew: its first exclusive member is selected and the
    // others are deselected, whatever was chosen before.
    for (GLWidget* c : children) {
        if (c->IsExclusive()) {
            first = c;
            break;
        }
    }
    if (first) {
        first->Select();
        for (GLWidget* c : children)
            if (c != first && c->IsExclusive())
                c->Deselect(first);
    }
    return 1;
}

Vector4 GLWidget::GetBounds() const
{
    return Vector4(position.x, position.y, position.x + size.x, position.y + size.y);
}

Vector4 GLWidget::GetClientArea() const
{
    return Vector4(0, 0, 0, 1);
}

int GLWidget::FitToChildren()
{
    // Children are fitted first because their bounds decide this size, which only ever grows here.
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->FitToChildren();
    float margin = 6 * theme->border;
    for (GLWidget* c : children) {
        Vector4 b = c->GetBounds();
        if (b.z + margin > size.x)
            size.x = b.z + margin;
        if (b.w + margin > size.y)
            size.y = b.w + margin;
    }
    return 1;
}

int GLWidget::AddTab(uint32_t, std::string)
{
    return 1;
}

int GLWidget::AddTabChild(uint32_t, GLWidget*)
{
    return 1;
}

bool GLWidget::IsMouseOver() const
{
    Vector4 b = GetBounds();
    // The comparisons are strict, so a point on the edge is outside and a widget of zero size is
    // never hit.
    return b.x < mousePosition.x && mousePosition.x < b.z && b.y < mousePosition.y && mousePosition.y < b.w;
}

bool GLWidget::TakeClicked()
{
    bool was = clicked;
    clicked = false;
    return was;
}

int GLWidget::SetText(const std::string& newText)
{
    text = newText;
    return 1;
}

int GLWidget::Select()
{
    checked = true;
    flash = 0.0f;
    return 1;
}

int GLWidget::Highlight()
{
    hover = true;
    highlight = 1.0f;
    return 1;
}

GLWidget* GLWidget::ArbitrateChildren(bool left, bool middle, bool right)
{
    GLWidget* winner = nullptr;
    for (size_t i = 0; i < children.size(); ++i) {
        GLWidget* c = children[i];
        // The call stands left of the && so that every child sees the button states; a true from a
        // child that is not exclusive is dropped.
        if (c->MouseButtons(left, middle, right) && c->IsExclusive())
            winner = c;
    }
    // Without a claim nobody is deselected, so the group keeps its choice when the press lands
    // elsewhere.
    if (winner)
        for (size_t i = 0; i < children.size(); ++i)
            if (children[i] != winner)
                children[i]->Deselect(winner);
    return winner;
}

bool GLWidget::AnyChildHovered() const
{
    for (GLWidget* c : children)
        if (c->IsHovered())
            return true;
    return false;
}

int GLWidget::DeselectChildren(GLWidget* selected)
{
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->Deselect(selected);
    return 1;
}

int GLWidget::MoveChildren(float x, float y)
{
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->MouseMove(x, y);
    return 1;
}

Vector4 GLWidget::ContainerClientArea() const
{
    // The vertical insets are taken from the width too, which makes the margin equal on all four
    // sides before the strip comes off the top.
    float x = position.x, y = position.y, w = size.x, h = size.y;
    return Vector4(x + 0.01f * w, y + 0.01f * w, x + 0.99f * w,
                   y + h - 0.01f * w - theme->lineWidth - 1.5f * theme->fontScale.y);
}

float GLWidget::TextWidth(std::string_view s) const
{
    guiFont.SetScale(theme->fontScale.x, theme->fontScale.y);
    return guiFont.TextWidthOf(s);
}

void GLWidget::PrintText(std::string_view s) const
{
    guiFont.SetScale(theme->fontScale.x, theme->fontScale.y);
    guiFont.PrintText(s);
}
