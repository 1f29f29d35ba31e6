// Tests Frame.cpp and GLWindow.cpp: client areas, fitting, dragging.
#include "gui/Button.h"
#include "gui/Frame.h"
#include "gui/GLWindow.h"
#include "gui/GUI.h"
#include "tests/gui/ToolkitFixture.h"

// Checks the coordinate arithmetic of frames and windows: client areas, sizes fitted around
// children, and the positions that drags give. A pointer position given to a container is passed
// on to its child less the container's own position and client margin, with y growing upwards. A
// drag spans several calls: MouseButtons with the left button down on the title strip grabs the
// window, later MouseMove calls shift it, and a release ends it.
TEST_F(GuiTest, FrameClientAreaAndChildCoordinates)
{
    Frame* sized = Make<Frame>("f", nullptr, Vector4(), nullptr, true);
    sized->size = Vector4(1.0f, 0.5f, 0, 1);
    Vector4 area = sized->GetClientArea();
    EXPECT_FLOAT_EQ(area.x, 0.01f);
    EXPECT_FLOAT_EQ(area.y, 0.01f);
    EXPECT_FLOAT_EQ(area.z, 0.99f);
    EXPECT_FLOAT_EQ(area.w, -1.585f);

    struct Case {
        bool solid;
        float shift;
    } cases[] = {{true, 0.015f}, {false, 0.0f}};
    // The pointer at (0.5, 0.4) less the frame's (0.2, 0.1) leaves 0.3 on both axes; a solid frame
    // takes off its margin of 0.015 as well, which gives 0.285.
    for (const Case& c : cases) {
        Frame* frame = Make<Frame>("f", nullptr, Vector4(0.2f, 0.1f, 0, 1), nullptr, c.solid);
        ProbeWidget* child = Make<ProbeWidget>("c", frame);
        frame->AddChild(child);
        frame->MouseMove(0.5f, 0.4f);
        EXPECT_FLOAT_EQ(child->mousePosition.x, 0.3f - c.shift);
        EXPECT_FLOAT_EQ(child->mousePosition.y, 0.3f - c.shift);
        EXPECT_FALSE(frame->IsHovered());
        EXPECT_TRUE(frame->MouseButtons(false, false, false));
    }
}

TEST_F(GuiTest, WindowSizesFollowCaptionAndChildren)
{
    // "Title": 5 glyphs of 0.02 plus 2 x 0.04 = 0.18.
    GLWindow* window = Make<GLWindow>("w", nullptr, Vector4(), nullptr, "Title", true);
    // The child reaches only 0.05 across, 0.08 with both margins, so the caption keeps deciding
    // the width. Its top at 0.05 + 0.05 = 0.1 decides the height, but only once FitToChildren
    // runs: AddChild alone leaves it at 0.
    ProbeWidget* child = Make<ProbeWidget>("c", window, Vector4(0, 0.05f, 0, 1));
    child->size = Vector4(0.05f, 0.05f, 0, 1);
    window->AddChild(child);
    EXPECT_FLOAT_EQ(window->size.x, 0.18f);
    EXPECT_EQ(window->size.y, 0.0f);
    window->FitToChildren();
    EXPECT_FLOAT_EQ(window->size.x, 0.18f);
    EXPECT_FLOAT_EQ(window->size.y, 0.1f + 0.03f + 0.1f); // title strip above the children
    Vector4 area = window->GetClientArea();
    EXPECT_FLOAT_EQ(area.z, 0.99f * 0.18f);
}

TEST_F(GuiTest, TextIsMeasuredAtTheWidgetsOwnFontScale)
{
    Theme* large = MakeTheme();
    large->fontScale = Vector4(0.1f, 0.1f, 0, 1);
    GLWindow* window = Make<GLWindow>("w", nullptr, Vector4(), nullptr, "Title", true);
    // Building it leaves the GUI font at the large scale.
    Button* big = Make<Button>("b", window, Vector4(), large, "x");
    // A glyph is half the font scale wide, so "x" takes 0.05 at scale 0.1, plus one fontScale.x
    // around it.
    EXPECT_FLOAT_EQ(big->size.x, 0.05f + 0.1f);
    window->AddChild(big);
    // At the large scale the five glyphs of the title alone would take 0.25, so 0.18 shows that
    // the window's own scale was used.
    EXPECT_FLOAT_EQ(window->size.x, 0.18f);
}

namespace {

// A root window at (0, 0) holding button "B" at (0.05, 0.05): 0.18 by 0.255,
// its title strip 0.155 < y < 0.255.
struct Dragged {
    GLWindow* window;
    Button* button;
};

// The button is added before the fit because FitToChildren measures the children the window
// already has. The button's right edge needs less than the title's 0.18, so only the height comes
// from it.
Dragged MakeWindow(bool movable)
{
    GLWindow* window = Make<GLWindow>("w", nullptr, Vector4(), nullptr, "Title", movable);
    Button* button = Make<Button>("b", window, Vector4(0.05f, 0.05f, 0, 1), nullptr, "B");
    window->AddChild(button);
    window->FitToChildren();
    return {window, button};
}

} // namespace

TEST_F(GuiTest, WindowDragSequences)
{
    // One pointer move followed by one button report, so a grab made in a step moves the window
    // from the next step on.
    struct Step {
        float x, y;
        bool left;
    };
    // The window starts at (0, 0), so the final position is also the distance dragged: from the
    // grab at (0.1, 0.2) to (0.2, 0.15) is (0.1, -0.05). Unlike a check box, the strip needs no
    // fresh press: in the last case the grab happens at (0.1, 0.2), where the held button first
    // meets the strip, not where it went down.
    struct Case {
        const char* what;
        bool movable;
        std::vector<Step> steps;
        float x, y; // final window position
    } cases[] = {
        // clang-format off
        {"dragged by its title strip", true, {{0.1f, 0.2f, false}, {0.1f, 0.2f, true}, {0.2f, 0.15f, true}}, 0.1f, -0.05f},
        {"released: no further motion", true,
         {{0.1f, 0.2f, true}, {0.2f, 0.15f, true}, {0.2f, 0.15f, false}, {0.4f, 0.4f, false}}, 0.1f, -0.05f},
        {"not movable", false, {{0.1f, 0.2f, true}, {0.2f, 0.15f, true}}, 0, 0},
        {"press below the title strip", true, {{0.1f, 0.15f, true}, {0.2f, 0.1f, true}}, 0, 0},
        {"press on a child", true, {{0.1f, 0.1f, true}, {0.2f, 0.05f, true}}, 0, 0},
        {"button already held when the pointer reaches the strip", true,
         {{0.1f, 0.15f, true}, {0.1f, 0.2f, true}, {0.15f, 0.25f, true}}, 0.05f, 0.05f},
    };
    // clang-format on
    for (const Case& c : cases) {
        Dragged d = MakeWindow(c.movable);
        guiRootWindows = {d.window};
        for (const Step& s : c.steps) {
            d.window->MouseMove(s.x, s.y);
            d.window->MouseButtons(s.left, false, false);
        }
        EXPECT_FLOAT_EQ(d.window->position.x, c.x) << c.what;
        EXPECT_FLOAT_EQ(d.window->position.y, c.y) << c.what;
    }
}

TEST_F(GuiTest, DraggedWindowsChildrenSeeItsNewClientOrigin)
{
    // The last move shifts the window to (0.1, -0.05), and the button must be told a position
    // relative to that new place: (0.085, 0.185). Passing the pointer on before shifting would
    // give (0.185, 0.135).
    Dragged d = MakeWindow(true);
    d.window->MouseMove(0.1f, 0.2f);
    d.window->MouseButtons(true, false, false);
    d.window->MouseMove(0.2f, 0.15f);
    EXPECT_TRUE(d.window->IsHovered());
    EXPECT_FLOAT_EQ(d.button->mousePosition.x, 0.2f - 0.1f - 0.015f);
    EXPECT_FLOAT_EQ(d.button->mousePosition.y, 0.15f + 0.05f - 0.015f);
}

TEST_F(GuiTest, NestedWindowDragsInsideItsParent)
{
    // The inner window, 0.3 square at (0.2, 0.2) in its parent's client
    // space, is grabbed by its title strip and moved by (dx, dy).
    struct Case {
        const char* parentKind;
        float dx, dy;
        bool moves;
    } cases[] = {
        // clang-format off
        {"window", 0.1f, -0.05f, true},    {"solid frame", 0.1f, -0.05f, true},
        {"plain frame", -0.1f, 0.2f, true}, {"window", 0.5f, 0, false}, // past the right edge
        {"plain frame", 0, 0.5f, false},                                // past the top
        {"solid frame", -0.25f, 0, false},                              // past the left edge
    };
    // clang-format on
    for (const Case& c : cases) {
        std::string kind = c.parentKind;
        GLWidget* parent;
        Vector4 origin;
        if (kind == "window") {
            GLWindow* w = Make<GLWindow>("outer", nullptr, Vector4(0.1f, -0.3f, 0, 1), nullptr, "Outer", false);
            origin = w->GetClientOrigin();
            parent = w;
        } else {
            Frame* f = Make<Frame>("outer", nullptr, Vector4(0.1f, -0.3f, 0, 1), nullptr, kind == "solid frame");
            origin = f->GetClientOrigin();
            parent = f;
        }
        // Both sizes are set by hand, without a fit, so that the edges the inner window may not
        // cross lie at known places.
        parent->size = Vector4(1, 1, 0, 1);
        GLWindow* inner = Make<GLWindow>("inner", parent, Vector4(0.2f, 0.2f, 0, 1), nullptr, "In", true);
        inner->size = Vector4(0.3f, 0.3f, 0, 1);
        parent->AddChild(inner);
        // The inner window spans 0.2 to 0.5 on both axes, so this point is at mid-width and 0.05
        // below its top, well inside the strip of 0.1.
        float gx = origin.x + 0.35f, gy = origin.y + 0.45f; // on the inner title strip
        parent->MouseMove(gx, gy);
        parent->MouseButtons(true, false, false);
        // Without this check, the cases that expect no motion would also pass if the grab itself
        // had failed.
        ASSERT_TRUE(inner->dragging) << kind;
        parent->MouseMove(gx + c.dx, gy + c.dy);
        // A move that would cross an edge is dropped whole, not cut short at the edge: 0.5 to the
        // right would put the right side at 1.0, past the client area, so x stays 0.2.
        EXPECT_FLOAT_EQ(inner->position.x, c.moves ? 0.2f + c.dx : 0.2f) << kind << " " << c.dx << "," << c.dy;
        EXPECT_FLOAT_EQ(inner->position.y, c.moves ? 0.2f + c.dy : 0.2f) << kind << " " << c.dx << "," << c.dy;
    }
}
