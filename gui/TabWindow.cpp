/*
 * Groups widgets into pages and shows one by copying its list into the window's children, which
 * the base window then handles. AddTab and AddTabChild fill the pages; FitToChildren must follow
 * them, as it sizes the window, narrows children to page 0 and moves the tab row into place. After
 * that, MouseButtons swaps the list when a tab button is held. The tab buttons are not among the
 * children, so moves, clicks, updates and drawing are passed on to them separately.
 */
#include "gui/TabWindow.h"

#include "core/Report.h"
#include "gui/Button.h"
#include "gui/Drawing.h"
#include "gui/GUI.h"
#include "gui/SharedThemes.h"
#include "gui/Theme.h"
#include "platform/OpenGL.h"

namespace {

float Width(const GLWidget& widget)
{
    Vector4 b = widget.GetBounds();
    return b.z - b.x;
}

} // namespace

TabWindow::TabWindow(std::string initialName, GLWidget* initialParent, Vector4 initialPosition, Theme* initialTheme)
    : GLWindow(initialName, initialParent, initialPosition, initialTheme, "", false), currentPage(0)
{
}

TabWindow::~TabWindow() {}

bool TabWindow::MakePage(uint32_t index, const char* operation)
{
    // -1 from a layout file: there is no page after the last index.
    if (index == UINT32_MAX)
        return false;
    if (index >= maxPages) {
        ReportLine("tab window ", name, ": ", operation, " page ", index, " refused, at most ", maxPages, " pages");
        return false;
    }
    // Skipped indexes become empty pages: with one page, index 3 makes four, and pages 1 and 2
    // have no title yet. Growing may relocate the pages, so a TabPage reference must be taken
    // after this call.
    if (index + 1 > pages.size())
        pages.resize(index + 1);
    return true;
}

// Page 2 titled Info in window w gives __wtab2Info; the index keeps pages with equal titles apart.
std::string TabWindow::TabButtonName(size_t index) const
{
    return "__" + name + "tab" + std::to_string(index) + pages[index].title;
}

void TabWindow::DeleteTabButton(TabPage& page)
{
    DeleteWidget(page.tabButton);
    // The other methods test this pointer before using the button, so it must not outlive the
    // deletion.
    page.tabButton = nullptr;
}

int TabWindow::AddTab(uint32_t index, std::string title)
{
    if (!MakePage(index, "naming"))
        return 1;
    // The page keeps its widgets: only its title and its button change.
    pages[index].title = title;
    // The row is laid out from x 0 and shifted later by FitToChildren. A button 0.3 wide with a
    // border of 0.02 puts the next one at 0.34.
    Vector4 offset(0, 0, 0, 1);
    Theme* buttonTheme = SharedTheme("tabwin_button.theme");
    for (size_t i = 0; i < pages.size(); ++i) {
        DeleteTabButton(pages[i]);
        Button* button = new Button(TabButtonName(i), this, offset, buttonTheme, pages[i].title);
        pages[i].tabButton = button;
        offset.x += Width(*button) + 2 * theme->border;
    }
    return 1;
}

float TabWindow::TabRowWidth() const
{
    float row = size.y * theme->chamfer;
    for (const TabPage& page : pages)
        if (page.tabButton)
            row += Width(*page.tabButton) + 2 * theme->border;
    return row;
}

int TabWindow::AddTabChild(uint32_t tab, GLWidget* child)
{
    if (!MakePage(tab, "adding to"))
        return 1;
    TabPage& page = pages[tab];
    // Only the title is set here; the button comes with the next AddTab call, whichever page that
    // call names.
    if (page.title.empty())
        page.title = "unnamed";
    page.children.push_back(child);
    GLWindow::AddChild(child);
    float row = TabRowWidth();
    if (row > size.x)
        size.x = row;
    return 1;
}

int TabWindow::FitToChildren()
{
    // Every page's widgets are children until now, so the largest page fits.
    GLWindow::FitToChildren();
    // From here on, children holds only the shown page, so a later fit would measure that page
    // alone.
    children.clear();
    if (!pages.empty())
        children = pages[0].children;
    float h = size.y;
    // This is a quarter of the font height above the line that Draw puts two font heights below
    // the top. Move takes an offset, so the shift is right only for buttons still at their AddTab
    // places.
    Vector4 rowOrigin = position + Vector4(h * theme->chamfer, h - 1.75f * theme->fontScale.y, 0, 1);
    for (TabPage& page : pages)
        if (page.tabButton)
            page.tabButton->Move(rowOrigin);
    // Measured after the base fit, because the corner cut in the row's width depends on size.y.
    float row = TabRowWidth();
    if (row > size.x)
        size.x = row;
    return 1;
}

int TabWindow::MouseMove(float x, float y)
{
    // The buttons live in the window's own coordinates.
    for (TabPage& page : pages)
        if (page.tabButton)
            page.tabButton->Button::MouseMove(x, y);
    return GLWindow::MouseMove(x, y);
}

bool TabWindow::MouseButtons(bool left, bool middle, bool right)
{
    // Runs before the page switch, so the click that changes pages goes to the old page's widgets
    // and the new page first sees the buttons in the next call.
    GLWindow::MouseButtons(left, middle, right);
    for (TabPage& page : pages)
        if (page.tabButton)
            page.tabButton->Button::MouseButtons(left, middle, right);
    // There is no early exit: if several buttons are checked, the last page wins.
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i].tabButton && pages[i].tabButton->IsChecked()) {
            children = pages[i].children;
            currentPage = static_cast<int>(i);
        }
    return true;
}

int TabWindow::Update(int elapsedMs)
{
    GLWidget::Update(elapsedMs);
    for (TabPage& page : pages)
        if (page.tabButton)
            page.tabButton->Update(elapsedMs);
    return 1;
}

int TabWindow::Draw()
{
    const Theme& t = *theme;
    float w = size.x, h = size.y, fy = t.fontScale.y;
    float b = PanelBrightness(t, highlight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    // No blend function of its own: the one left by earlier drawing applies.
    glEnable(GL_BLEND);
    glPushMatrix();
    glTranslatef(position.x + w / 2, position.y + h / 2, 0);
    glLineWidth(t.lineWidth);
    Vector4 line = Shade(t.lineColour, b, t.fillAlpha);
    DrawChamferPanel(w, h, t.chamfer, 1, h, Shade(t.fillColour, b, t.fillAlpha), line, false);

    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColor4f(line.x, line.y, line.z, line.w);
    glDisable(GL_TEXTURE_2D);
    // Just below the tab row.
    glBegin(GL_LINES);
    glVertex2f(-w / 2, h / 2 - 2 * fy);
    glVertex2f(w / 2, h / 2 - 2 * fy);
    glEnd();
    glPopMatrix();

    glPushMatrix();
    glColor3f(t.textColour.x, t.textColour.y, t.textColour.z);
    // The current tab is always drawn at full brightness.
    size_t current = static_cast<size_t>(currentPage);
    // currentPage is 0 even when there are no pages, hence the range test.
    if (currentPage >= 0 && current < pages.size() && pages[current].tabButton)
        pages[current].tabButton->Highlight();
    for (TabPage& page : pages)
        if (page.tabButton)
            page.tabButton->Button::Draw();
    glPopMatrix();

    DrawChildrenAt(*this, GetClientOrigin());
    return 1;
}

Vector4 TabWindow::Move(Vector4 offset)
{
    GLWidget::Move(offset);
    for (TabPage& page : pages)
        if (page.tabButton)
            page.tabButton->Move(offset);
    return position;
}

std::string TabWindow::GetTypeName() const
{
    return "TabWindow";
}

int TabWindow::Deselect(GLWidget* selected)
{
    return DeselectChildren(selected);
}
