#include "gui/Button.h"
#include "gui/GUI.h"
#include "gui/TabWindow.h"
#include "tests/gui/ToolkitFixture.h"

#include <cstdint>

namespace {

class TabWindowTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Written before any page is named, since the tab buttons take their theme by this file
        // name.
        Write("tabwin_button.theme", ThemeValues().FileText());
        tw = Make<TabWindow>("tw", nullptr, Vector4(0.1f, 0.2f, 0, 1), nullptr);
    }
    Button* Image(const std::string& name, float w, float h)
    {
        return Make<Button>(name, tw, Vector4(0, 0, 0, 1), nullptr, Vector4(w, h, 0, 1));
    }
    // One pointer event at (x, y) with the left button in the given state.
    void Pointer(float x, float y, bool left)
    {
        // The move comes first, because a press acts on what the pointer was last over.
        tw->MouseMove(x, y);
        tw->MouseButtons(left, false, false);
    }
    // Pages A and B, with a (0.3 by 0.2) on page 0 and b (0.1 by 0.1) on page 1.
    void TwoPages()
    {
        tw->AddTab(0, "A");
        tw->AddTab(1, "B");
        a = Image("a", 0.3f, 0.2f);
        b = Image("b", 0.1f, 0.1f);
        tw->AddTabChild(0, a);
        tw->AddTabChild(1, b);
    }
    TabWindow* tw = nullptr;
    Button* a = nullptr;
    Button* b = nullptr;
};

TEST_F(TabWindowTest, NamingAPageMakesEveryPageBeforeIt)
{
    tw->AddTab(2, "C");
    ASSERT_EQ(tw->pages.size(), 3u);
    const char* names[] = {"__twtab0", "__twtab1", "__twtab2C"};
    const char* captions[] = {"", "", "C"};
    const float xs[] = {0, 0.05f, 0.1f}; // each button's width plus 2 borders
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Button* tab = tw->pages[i].tabButton;
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(GetWidget(names[i]), tab);
        EXPECT_EQ(tab->text, captions[i]);
        EXPECT_EQ(tab->theme, guiThemes["tabwin_button.theme"]);
        EXPECT_NEAR(tab->position.x, xs[i], 1e-6);
    }
    // An empty caption gives a button one padding unit wide.
    EXPECT_NEAR(tw->pages[0].tabButton->size.x, 0.04f, 1e-6);
    EXPECT_TRUE(tw->children.empty());
}

// With h = 0.33 the first tab starts at x = 0.1 + 0.033 and the row lies at y = 0.2 + 0.33 -
// 0.0875 = 0.4425; two borders, 0.01, separate the tabs.
TEST_F(TabWindowTest, FittingShowsPageZeroAndPlacesTheRow)
{
    TwoPages();
    // Before fitting every page is shown.
    EXPECT_EQ(tw->children, (std::vector<GLWidget*>{a, b}));

    tw->FitToChildren();
    EXPECT_EQ(tw->children, (std::vector<GLWidget*>{a}));
    EXPECT_EQ(tw->currentPage, 0);
    // The largest page: 0.2 high plus 6 borders and the tab strip.
    float h = 0.2f + 0.03f + 0.1f;
    EXPECT_NEAR(tw->size.y, h, 1e-6);
    EXPECT_NEAR(tw->size.x, 0.33f, 1e-6);
    Button* first = tw->pages[0].tabButton;
    Button* second = tw->pages[1].tabButton;
    EXPECT_NEAR(first->position.x, 0.1f + h * 0.1f, 1e-6);
    EXPECT_NEAR(second->position.x, first->GetBounds().z + 0.01f, 1e-6);
    EXPECT_NEAR(first->position.y, 0.2f + h - 1.75f * 0.05f, 1e-6);
    EXPECT_FLOAT_EQ(second->position.y, first->position.y);
}

// The child alone would need 0.05 plus 6 borders, 0.08, so the row decides the width. The size is
// up to date without a call to FitToChildren.
TEST_F(TabWindowTest, RowWidensTheWindow)
{
    for (uint32_t i = 0; i < 4; ++i)
        tw->AddTab(i, "Title" + std::to_string(i));
    tw->AddTabChild(0, Image("a", 0.05f, 0.05f));
    // Four buttons of 6 letters: 4 x (0.12 + 0.04 + 0.01).
    EXPECT_NEAR(tw->size.x, 0.68f, 1e-6);
}

TEST_F(TabWindowTest, TabPressSwitchesThePage)
{
    TwoPages();
    tw->FitToChildren();
    // Read after fitting, which is what puts the tab buttons in their row.
    Vector4 tab = tw->pages[1].tabButton->GetBounds();
    float tx = (tab.x + tab.z) / 2, ty = (tab.y + tab.w) / 2;

    struct Step {
        float x, y;
        bool left;
        int page;
    };
    const Step steps[] = {
        {tx, ty, false, 0},      // over the tab, no press
        {tx, ty, true, 1},       // the press switches
        {tx, ty, false, 1},      // and the page stays after the release
        {-0.9f, -0.9f, true, 1}, // a press elsewhere changes nothing
    };
    for (const Step& s : steps) {
        Pointer(s.x, s.y, s.left);
        EXPECT_EQ(tw->currentPage, s.page);
        EXPECT_EQ(tw->children, s.page == 0 ? std::vector<GLWidget*>{a} : std::vector<GLWidget*>{b});
    }
}

TEST_F(TabWindowTest, RenamingAPageKeepsItsWidgets)
{
    Button* image = Image("a", 0.1f, 0.1f);
    tw->AddTabChild(0, image);
    EXPECT_EQ(tw->pages[0].title, "unnamed");
    tw->AddTab(0, "Renamed");
    tw->FitToChildren();
    EXPECT_EQ(tw->pages[0].children, (std::vector<GLWidget*>{image}));
    EXPECT_EQ(tw->children, (std::vector<GLWidget*>{image}));
    EXPECT_EQ(tw->pages[0].tabButton->text, "Renamed");
}

// Naming page 0 also remakes page 1's button. The old names of page 0 must then give null, and
// page 1's name must pass from the outsider to the new button.
TEST_F(TabWindowTest, ReplacedButtonsLeaveNoNameBehind)
{
    tw->AddTab(0, "A");
    tw->AddTab(1, "B");
    // Someone else takes page 1's button name before the buttons are made anew.
    Button* other = Make<Button>("__twtab1B", nullptr, Vector4(0, 0, 0, 1), nullptr, "x");
    tw->AddTab(0, "C");
    tw->AddTab(0, "D");
    EXPECT_EQ(GetWidget("__twtab0A"), nullptr);
    EXPECT_EQ(GetWidget("__twtab0C"), nullptr);
    EXPECT_EQ(GetWidget("__twtab0D"), tw->pages[0].tabButton);
    EXPECT_EQ(GetWidget("__twtab1B"), tw->pages[1].tabButton);
    EXPECT_NE(tw->pages[1].tabButton, other);
    // Under the sanitizers, a name holding a deleted widget fails here.
    for (auto& entry : guiWidgets) {
        // A name may stay in the map with a null widget.
        if (entry.second) {
            EXPECT_FALSE(entry.second->GetTypeName().empty()) << entry.first;
        }
    }
}

// UINT32_MAX is passed over in silence, other indices from maxPages up are reported, and neither
// makes a page. The last valid index, maxPages - 1, fills the window up to maxPages pages.
TEST_F(TabWindowTest, PageIndicesOutOfRange)
{
    struct Case {
        uint32_t index;
        size_t pages;
        bool reported;
    };
    const Case cases[] = {
        {UINT32_MAX, 0, false}, // -1 in a layout file
        {UINT32_MAX - 1, 0, true},
        {TabWindow::maxPages, 0, true},
        {TabWindow::maxPages - 1, TabWindow::maxPages, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        for (bool naming : {true, false}) {
            TabWindow* w = Make<TabWindow>("w", nullptr, Vector4(0, 0, 0, 1), nullptr);
            Button* child = Image("child", 0.1f, 0.1f);
            testsupport::StderrCapture capture;
            capture.Start();
            if (naming) {
                w->AddTab(c.index, "T");
            } else {
                w->AddTabChild(c.index, child);
            }
            std::string err = capture.Stop();
            EXPECT_EQ(w->pages.size(), c.pages);
            EXPECT_EQ(err.find("tab window w: ") != std::string::npos, c.reported) << err;
            // Naming adds no widget; the child appears only where a page was made for it.
            EXPECT_EQ(w->children.size(), !naming && c.pages ? 1u : 0u);
        }
    }
}

// The buttons hold positions of their own, so Move has to shift them by the same amount as the
// window.
TEST_F(TabWindowTest, MovingMovesTheTabButtons)
{
    tw->AddTab(0, "A");
    Vector4 before = tw->pages[0].tabButton->position;
    Vector4 moved = tw->Move(Vector4(0.1f, -0.2f, 0, 1));
    EXPECT_NEAR(moved.x, 0.2f, 1e-6);
    EXPECT_NEAR(moved.y, 0.0f, 1e-6);
    EXPECT_NEAR(tw->pages[0].tabButton->position.x, before.x + 0.1f, 1e-6);
    EXPECT_NEAR(tw->pages[0].tabButton->position.y, before.y - 0.2f, 1e-6);
}

// Update raises a hovered widget's highlight by rate times time, 0.01 x 10 = 0.1. Both images are
// marked hovered, so b staying at 0 shows that its hidden page is left out.
TEST_F(TabWindowTest, HiddenPagesGetNoUpdates)
{
    guiFadeRate = 0.01f;
    TwoPages();
    tw->FitToChildren();
    a->hover = b->hover = true;
    tw->Update(10);
    EXPECT_FLOAT_EQ(a->highlight, 0.1f);
    EXPECT_FLOAT_EQ(b->highlight, 0.0f);
    // The tab buttons are updated too.
    tw->pages[1].tabButton->hover = true;
    tw->Update(10);
    EXPECT_FLOAT_EQ(tw->pages[1].tabButton->highlight, 0.1f);
}

} // namespace
