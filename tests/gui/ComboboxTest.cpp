/*
 * Checks the combo box: the arrow button it owns as a child, its width as items are added, and
 * selection by index and by pointer. The fixture writes the arrow's theme file before a test
 * builds a box, so the first box can read it. The pointer tests send MouseMove and then
 * MouseButtons and look at the open flag, the selection and the marked row after each pair. The
 * rows lie at negative y below the panel, row 0 at the top.
 */
#include "gui/Button.h"
#include "gui/Combobox.h"
#include "gui/GUI.h"
#include "tests/gui/ToolkitFixture.h"

#include <vector>

namespace {

class ComboboxTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The file that the first combo box reads for its arrow button.
        Write("combo_button.theme", ThemeValues().FileText());
    }
    // A root combo box at (0, 0) with the given items; with the built-in
    // theme and glyphs 0.02 wide, its panel ends at (0.21, 0.105).
    Combobox* MakeCombo(const std::vector<std::string>& items)
    {
        Combobox* c = Make<Combobox>("cb", nullptr, Vector4(0, 0, 0, 1), nullptr);
        for (const std::string& item : items)
            c->AddItem(item);
        return c;
    }
};

TEST_F(ComboboxTest, ArrowButtonAndSize)
{
    testsupport::StderrCapture capture;
    capture.Start();
    Combobox* first = MakeCombo({});
    Combobox* second = Make<Combobox>("other", nullptr, Vector4(0, 0, 0, 1), nullptr);
    std::string err = capture.Stop();

    ASSERT_EQ(first->children.size(), 1u);
    GLWidget* arrow = first->children[0];
    // Two boxes exist by now; the name finds the arrow of the first.
    EXPECT_EQ(GetWidget("__cbdropbox"), arrow);
    EXPECT_EQ(arrow->GetTypeName(), "Button");
    EXPECT_EQ(arrow->text, " ");
    EXPECT_EQ(arrow->theme, guiThemes["combo_button.theme"]);
    EXPECT_EQ(second->children[0]->theme, arrow->theme);
    // The theme file is read by the first combo box only.
    EXPECT_EQ(err.find("reading theme combo_button.theme"), err.rfind("reading theme combo_button.theme"));
    // find and rfind also agree when the message is missing, so the line above needs this one.
    EXPECT_NE(err.find("reading theme combo_button.theme"), std::string::npos);
    // The arrow (0.02 + 0.04 by 0.075) plus 3 borders on each side.
    EXPECT_NEAR(first->size.x, 0.09f, 1e-6);
    // 0.06 + 0.03 = 0.09 wide and 0.075 + 0.03 = 0.105 high.
    EXPECT_NEAR(first->size.y, 0.105f, 1e-6);
    EXPECT_EQ(first->GetSelectedText(), "");
    // The selection is 0 even with no items, so the empty text comes from the empty list.
    EXPECT_EQ(first->GetSelection(), 0);
}

TEST_F(ComboboxTest, WidensToItsWidestItem)
{
    Combobox* c = MakeCombo({"a"});
    // A fixed 0.08 + 0.06 + 0.03 = 0.17 is added to the widest item: 0.19 for one glyph, 0.37 for
    // ten.
    EXPECT_NEAR(c->size.x, 0.02f + 0.08f + 0.06f + 0.03f, 1e-6);
    c->AddItem("abcdefghij");
    EXPECT_NEAR(c->size.x, 0.2f + 0.08f + 0.06f + 0.03f, 1e-6);
    // A short item after a wide one must not shrink the box.
    c->AddItem("b");
    EXPECT_NEAR(c->size.x, 0.2f + 0.08f + 0.06f + 0.03f, 1e-6);
    EXPECT_NEAR(c->size.y, 0.105f, 1e-6);
}

TEST_F(ComboboxTest, SetSelectionOutOfRangeIsIgnored)
{
    Combobox* c = MakeCombo({"a", "b", "c", "d"});
    c->SetSelection(3);
    EXPECT_EQ(c->GetSelection(), 3);
    EXPECT_EQ(c->GetSelectedText(), "d");
    // 4 is one past the last index, and UINT32_MAX is what -1 becomes as a 32-bit unsigned value.
    c->SetSelection(4);
    c->SetSelection(UINT32_MAX);
    EXPECT_EQ(c->GetSelection(), 3);
    // Written past SetSelection's range check, to ask for the text at a negative index.
    c->selection = -1;
    EXPECT_EQ(c->GetSelectedText(), "");
}

// One pointer event and the state expected after it; hoveredRow is -1 when no row is marked.
struct Step {
    float x, y;
    bool left, middle;
    bool open;
    int selection;
    int hoveredRow;
};

struct Sequence {
    const char* what;
    std::vector<Step> steps;
};

// Four items, each row 0.1 high below the panel (0, 0)-(0.21, 0.105).
TEST_F(ComboboxTest, PointerSequences)
{
    const float px = 0.15f, py = 0.05f; // on the panel
    // clang-format off
    const Sequence sequences[] = {
        {"press opens, rows are marked, a press on a row selects it",
         {{px, py, true, false, true, 0, -1},
          {px, py, false, false, true, 0, -1},
          {0.1f, -0.25f, false, false, true, 0, 2},
          {0.1f, -0.25f, true, false, false, 2, 2},
          {0.1f, -0.25f, false, false, false, 2, -1}}},
        {"press on the panel and drag onto a row",
         {{px, py, true, false, true, 0, -1}, {0.1f, -0.15f, true, false, false, 1, -1}}},
        {"release over a row selects it",
         {{px, py, true, false, true, 0, -1},
          {px, py, false, false, true, 0, -1},
          {0.5f, 0.5f, true, false, true, 0, -1},
          {0.1f, -0.35f, true, false, true, 0, 3},
          {0.1f, -0.35f, false, false, false, 3, 3}}},
        {"holding the button toggles once",
         {{px, py, true, false, true, 0, -1},
          {px, py, true, false, true, 0, -1},
          {px, py, true, false, true, 0, -1},
          {px, py, false, false, true, 0, -1},
          {px, py, true, false, false, 0, -1}}},
        {"a press on the arrow opens",
         {{0.03f, 0.03f, true, false, true, 0, -1}}},
        {"the edges of the list are on no row",
         {{px, py, true, false, true, 0, -1},
          {px, py, false, false, true, 0, -1},
          {0.1f, -0.4f, false, false, true, 0, -1},
          {0.1f, 0.0f, false, false, true, 0, -1},
          {0.0f, -0.1f, false, false, true, 0, -1},
          {0.1f, -0.39f, false, false, true, 0, 3},
          {0.1f, -0.01f, false, false, true, 0, 0}}},
        {"the middle button does nothing",
         {{px, py, false, true, false, 0, -1}, {0.1f, -0.15f, false, true, false, 0, -1}}},
    };
    // clang-format on
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.what);
        // Comes before the box is built, so each sequence starts from a reset toolkit.
        ResetToolkit();
        // "bb" is the widest: 0.04 + 0.17 = 0.21. The rows reach down to -0.4, so y = -0.25 lies
        // on row 2.
        Combobox* c = MakeCombo({"a", "bb", "c", "d"});
        int n = 0;
        for (const Step& step : s.steps) {
            SCOPED_TRACE(n++);
            c->MouseMove(step.x, step.y);
            // True on every step, even with the pointer off the box at (0.5, 0.5).
            EXPECT_TRUE(c->MouseButtons(step.left, step.middle, false));
            EXPECT_EQ(c->open, step.open);
            EXPECT_EQ(c->GetSelection(), step.selection);
            // The mark can outlast the list: in the first sequence it is still 2 on the step that
            // closes the list, and -1 one step later.
            EXPECT_EQ(c->hoveredRow, step.hoveredRow);
            // DrawChildrenByDepth draws children below -0.5 after the others, so an open list
            // comes after its closed siblings.
            EXPECT_FLOAT_EQ(c->GetDepth(), step.open ? -1.0f : 0.0f);
        }
    }
}

TEST_F(ComboboxTest, EmptyListHasNoRows)
{
    Combobox* c = MakeCombo({});
    c->MouseMove(0.05f, 0.05f);
    c->MouseButtons(true, false, false);
    ASSERT_TRUE(c->open);
    // Just below the panel, where row 0 would be.
    c->MouseMove(0.05f, -0.01f);
    // Release and press are both tried, since either can select a row in a filled list.
    c->MouseButtons(false, false, false);
    c->MouseButtons(true, false, false);
    EXPECT_TRUE(c->open);
    EXPECT_EQ(c->hoveredRow, -1);
    EXPECT_EQ(c->GetSelection(), 0);
}

TEST_F(ComboboxTest, InAContainerTheArrowGetsShiftedCoordinates)
{
    // Away from the origin, where global and shifted coordinates would be equal.
    Combobox* c = Make<Combobox>("cb", nullptr, Vector4(0.5f, 0.5f, 0, 1), nullptr);
    c->MouseMove(0.53f, 0.53f);
    // The arrow sees the pointer relative to the box's position.
    EXPECT_FLOAT_EQ(c->children[0]->mousePosition.x, 0.53f - 0.5f);
    // Hover belongs to the arrow alone, not to the box around it.
    EXPECT_TRUE(c->children[0]->IsHovered());
    EXPECT_FALSE(c->IsHovered());
}

} // namespace
