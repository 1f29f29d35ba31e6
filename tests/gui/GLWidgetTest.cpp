/*
 * Exercises widgets singly and in trees without a GL context: hover and fading, which child wins a
 * click, option groups, centring, fitting, moving and type names. The pointer position reaches a
 * widget through MouseMove while MouseButtons carries button states alone, so a click on a chosen
 * spot needs the move first. Update turns elapsed milliseconds into fading at guiFadeRate, which
 * the fading tests set themselves because the fixture's reset leaves it at 0. Fields such as
 * hover, highlight and checked are also written directly, to start from a state without the input
 * that leads to it.
 */
#include "gui/Button.h"
#include "gui/Checkbox.h"
#include "gui/Frame.h"
#include "gui/GLWindow.h"
#include "gui/GUI.h"
#include "gui/Label.h"
#include "gui/Optionbox.h"
#include "gui/Slider.h"
#include "tests/gui/ToolkitFixture.h"

#include <cmath>
#include <limits>

TEST_F(GuiTest, HoverIsStrictlyInside)
{
    ProbeWidget* w = Make<ProbeWidget>("w", nullptr, Vector4(0.1f, 0.2f, 0, 1));
    w->size = Vector4(0.5f, 0.25f, 0, 1);
    // NaN makes every ordered comparison false, so a NaN coordinate has to end up outside,
    // whichever axis it is on.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float x, y;
        bool inside;
    } cases[] = {
        {0.3f, 0.3f, true},   {0.1f, 0.3f, false}, // left edge
        {0.6f, 0.3f, false},  {0.3f, 0.2f, false}, // right, bottom
        {0.3f, 0.45f, false}, {0.0f, 0.3f, false}, // top, outside
        {nan, 0.3f, false},   {0.3f, nan, false},
    };
    // The widget covers x from 0.1 to 0.6 and y from 0.2 to 0.45. A point exactly on one of these
    // borders is outside.
    for (const Case& c : cases) {
        w->MouseMove(c.x, c.y);
        EXPECT_EQ(w->IsHovered(), c.inside) << c.x << "," << c.y;
    }
}

TEST_F(GuiTest, HighlightFadesWithOneFrameOvershoot)
{
    guiFadeRate = 0.005f;
    ProbeWidget* w = Make<ProbeWidget>("w");
    // Each step continues from the highlight the previous one left. At 0.005 per millisecond, 100
    // ms adds 0.5, 90 ms brings 0.95 and 30 ms brings 1.1; the next update puts it at 1. Fading
    // out mirrors this: 1 falls to 0.5, then by 0.6 to -0.1, and the update after that gives 0.
    struct Step {
        bool hover;
        int ms;
        float highlight;
    } steps[] = {
        // clang-format off
        {true, 100, 0.5f},  {true, 90, 0.95f}, {true, 30, 1.1f}, // overshoot for one update
        {true, 30, 1.0f},   {false, 100, 0.5f}, {false, 120, -0.1f},
        {false, 10, 0.0f},  {false, 10, 0.0f},
    };
    // clang-format on
    for (const Step& s : steps) {
        w->hover = s.hover;
        w->Update(s.ms);
        EXPECT_NEAR(w->highlight, s.highlight, 1e-5f) << s.hover << " " << s.ms;
    }
    // Exactly 1 and 0 once settled, not merely close.
    w->hover = true;
    // Starting past the end, a 1 ms update has to land on 1 itself, hence the exact comparison
    // instead of EXPECT_NEAR.
    w->highlight = 1.05f;
    w->Update(1);
    EXPECT_EQ(w->highlight, 1.0f);
}

TEST_F(GuiTest, HighlightThresholdAndFixedHighlight)
{
    guiFadeRate = 0.005f;
    ProbeWidget* w = Make<ProbeWidget>("w");
    w->highlight = 0.00005f; // below the threshold: snaps to 0 instead of fading
    // Fading would subtract 0.005 * 10 = 0.05 and give about -0.05, so an exact 0 shows that the
    // snap was taken.
    w->Update(10);
    EXPECT_EQ(w->highlight, 0.0f);

    guiFadeRate = 0.0f;
    w->hover = true;
    w->Update(10);
    EXPECT_EQ(w->highlight, 0.0f); // a zero rate never brightens

    Theme* fixed = MakeTheme();
    fixed->hoverHighlight = false;
    ProbeWidget* f = Make<ProbeWidget>("f");
    f->theme = fixed;
    // With no elapsed time and a fade rate of 0, fading could not change the highlight. The 1
    // comes from hoverHighlight being off in the theme.
    f->Update(0);
    EXPECT_EQ(f->highlight, 1.0f);
}

TEST_F(GuiTest, FlashDecaysToExactlyZero)
{
    guiFadeRate = 0.004f;
    ProbeWidget* w = Make<ProbeWidget>("w");
    w->flash = 1.0f;
    // Each 100 ms update takes 0.004 * 100 = 0.4 off. The flash goes below zero for one update, to
    // -0.2, before it settles at 0.
    const float expected[] = {0.6f, 0.2f, -0.2f, 0.0f, 0.0f};
    for (float e : expected) {
        w->Update(100);
        EXPECT_NEAR(w->flash, e, 1e-5f);
    }
    EXPECT_EQ(w->flash, 0.0f);
}

TEST_F(GuiTest, LaterClaimingExclusiveChildWins)
{
    Frame* frame = Make<Frame>("frame", nullptr, Vector4(), nullptr, false);
    ProbeWidget* a = Make<ProbeWidget>("a", nullptr, Vector4(), true);
    ProbeWidget* plain = Make<ProbeWidget>("plain", nullptr, Vector4(), false);
    ProbeWidget* b = Make<ProbeWidget>("b", nullptr, Vector4(), true);
    ProbeWidget* quiet = Make<ProbeWidget>("quiet", nullptr, Vector4(), true);
    for (ProbeWidget* w : {a, plain, b, quiet})
        frame->AddChild(w);
    // Drops whatever deselections were recorded while the children were being added, so that the
    // lists below hold only what the click caused.
    for (ProbeWidget* w : {a, plain, b, quiet})
        w->deselectedBy.clear();
    a->claims = b->claims = true;
    plain->claims = true; // not exclusive: its claim does not count

    // The click goes to every child even after a has claimed it, which is why b, the last
    // exclusive claimant, can still win.
    EXPECT_TRUE(frame->MouseButtons(true, false, false));
    for (ProbeWidget* w : {a, plain, b, quiet})
        EXPECT_EQ(w->buttonCalls, 1) << w->name;
    // Comparing with a one-element list also proves that Deselect came exactly once, with the
    // winner as its argument. The losing claimant a is treated like quiet, which claimed nothing.
    EXPECT_EQ(a->deselectedBy, std::vector<GLWidget*>{b});
    EXPECT_EQ(plain->deselectedBy, std::vector<GLWidget*>{b}); // non-exclusive ones too
    EXPECT_EQ(quiet->deselectedBy, std::vector<GLWidget*>{b});
    EXPECT_TRUE(b->deselectedBy.empty());

    // Nobody claims: nobody is deselected.
    a->claims = b->claims = false;
    a->deselectedBy.clear();
    frame->MouseButtons(false, false, false);
    EXPECT_TRUE(a->deselectedBy.empty());
}

TEST_F(GuiTest, WinInOuterContainerReachesOptionBoxesInNestedFrame)
{
    GLWindow* window = Make<GLWindow>("win", nullptr, Vector4(), nullptr, "w", true);
    Frame* frame = Make<Frame>("frame", window, Vector4(0, 0.3f, 0, 1), nullptr, true);
    Optionbox* inner1 = Make<Optionbox>("inner1", frame, Vector4(0, 0, 0, 1), nullptr, "");
    Optionbox* inner2 = Make<Optionbox>("inner2", frame, Vector4(0, 0.15f, 0, 1), nullptr, "");
    Optionbox* outer = Make<Optionbox>("outer", window, Vector4(0, 0, 0, 1), nullptr, "");
    Optionbox* outer2 = Make<Optionbox>("outer2", window, Vector4(0.5f, 0, 0, 1), nullptr, "");
    frame->AddChild(inner1);
    frame->AddChild(inner2);
    window->AddChild(outer);
    window->AddChild(outer2);
    window->AddChild(frame);
    // Adding children checks the first exclusive child of each container, so both groups start
    // with a choice of their own: inner1 in the frame and outer in the window.
    ASSERT_TRUE(inner1->IsChecked());
    ASSERT_TRUE(outer->IsChecked());

    // Choosing outer2 turns off outer and, through the frame, inner1.
    Vector4 o = window->GetClientOrigin();
    // Positions of children count from the container's client origin. The point (0.55, 0.05) lies
    // 0.05 inside outer2, which starts at (0.5, 0).
    window->MouseMove(o.x + 0.55f, o.y + 0.05f);
    window->MouseButtons(true, false, false);
    EXPECT_TRUE(outer2->IsChecked());
    EXPECT_FALSE(outer->IsChecked());
    EXPECT_FALSE(inner1->IsChecked());
    EXPECT_FALSE(inner2->IsChecked());
    window->MouseButtons(false, false, false);

    // A win inside the frame leaves the window's own group alone.
    Vector4 f = frame->GetClientOrigin();
    // For a widget in the nested frame both client origins are added up. The 0.2 then falls 0.05
    // above the lower edge of inner2 at 0.15, past inner1 at 0.
    window->MouseMove(o.x + f.x + 0.05f, o.y + f.y + 0.2f);
    window->MouseButtons(true, false, false);
    EXPECT_TRUE(inner2->IsChecked());
    EXPECT_TRUE(outer2->IsChecked());
}

TEST_F(GuiTest, AddChildReselectsFirstExclusiveChild)
{
    Frame* frame = Make<Frame>("frame", nullptr, Vector4(), nullptr, false);
    Optionbox* a = Make<Optionbox>("a", frame, Vector4(), nullptr, "A");
    Optionbox* b = Make<Optionbox>("b", frame, Vector4(), nullptr, "B");
    frame->AddChild(a);
    frame->AddChild(b);
    EXPECT_TRUE(a->IsChecked());
    EXPECT_FALSE(b->IsChecked());
    // Reverses the choice by hand, and gives a a leftover flash, so that the next AddChild has
    // something to undo.
    a->checked = false;
    b->checked = true;
    a->flash = 0.5f;
    // The added child is a label, not an option box, and still the selection goes back to the
    // first exclusive child.
    frame->AddChild(Make<Label>("l", frame, Vector4(), nullptr, "x"));
    EXPECT_TRUE(a->IsChecked());
    EXPECT_EQ(a->flash, 0.0f); // shown at once
    EXPECT_FALSE(b->IsChecked());
    EXPECT_EQ(b->flash, 1.0f); // fading out
}

TEST_F(GuiTest, CenterMovesChildIntoTheMiddle)
{
    // The shift on an axis is half of the container's size minus the child's size minus 0.03. For
    // a width of 1 and a child of 0.2 this is (1 - 0.2 - 0.03) / 2 = 0.385; for a height of 0.5
    // and a child of 0.1 it is 0.135. An axis that is not asked for keeps its position.
    struct Case {
        float containerW, containerH, childW, childH;
        bool horizontal, vertical;
        float dx, dy;
    } cases[] = {
        {1.0f, 0.5f, 0.2f, 0.1f, true, false, 0.385f, 0},
        {1.0f, 0.5f, 0.2f, 0.1f, false, true, 0, (0.5f - 0.1f - 0.03f) / 2 - 0.05f},
        {1.0f, 0.5f, 0.2f, 0.1f, true, true, 0.385f, (0.5f - 0.1f - 0.03f) / 2 - 0.05f},
        {0.2f, 0.5f, 1.0f, 0.1f, true, false, (0.2f - 0.03f) / 2 - 0.5f, 0}, // wider child: negative
    };
    for (const Case& c : cases) {
        // The container's own position of (5, 5) must not enter the result, since a child's
        // position is relative to it.
        ProbeWidget* container = Make<ProbeWidget>("c", nullptr, Vector4(5, 5, 0, 1));
        ProbeWidget* child = Make<ProbeWidget>("child", nullptr, Vector4(0.1f, 0.2f, 0, 1));
        container->size = Vector4(c.containerW, c.containerH, 0, 1);
        child->size = Vector4(c.childW, c.childH, 0, 1);
        container->Center(child, c.horizontal, c.vertical);
        // The shift is added to the position the child already had: 0.1 + 0.385 = 0.485 in the
        // first case.
        EXPECT_NEAR(child->position.x, 0.1f + c.dx, 1e-6f);
        EXPECT_NEAR(child->position.y, 0.2f + c.dy, 1e-6f);
        EXPECT_EQ(child->position.w, 1.0f);
    }
}

TEST_F(GuiTest, FitToChildrenOnlyGrows)
{
    // The needed size is the children's far edge plus 0.03, here 0.4 + 0.03 = 0.43 wide and 0.3 +
    // 0.03 = 0.33 high. Each axis is decided alone: in the last case the width grows to 0.43 while
    // the larger height of 0.5 stays.
    struct Case {
        float startW, startH;
        float w, h;
    } cases[] = {
        {0, 0, 0.43f, 0.33f},
        {1, 1, 1, 1}, // already larger
        {0.1f, 0.5f, 0.43f, 0.5f},
    };
    for (const Case& c : cases) {
        ProbeWidget* container = Make<ProbeWidget>("c");
        ProbeWidget* child = Make<ProbeWidget>("child", nullptr, Vector4(0.1f, 0.1f, 0, 1));
        child->size = Vector4(0.3f, 0.2f, 0, 1); // bounds end at (0.4, 0.3)
        ProbeWidget* low = Make<ProbeWidget>("low", nullptr, Vector4(-2, -2, 0, 1));
        container->size = Vector4(c.startW, c.startH, 0, 1);
        container->AddChild(child);
        container->AddChild(low); // negative positions do not grow the low side
        container->FitToChildren();
        EXPECT_NEAR(container->size.x, c.w, 1e-6f);
        EXPECT_NEAR(container->size.y, c.h, 1e-6f);
        // The child at -2 does not move the container's origin either.
        EXPECT_EQ(container->position.x, 0.0f);
    }
}

TEST_F(GuiTest, FitToChildrenFitsFromTheLeavesUp)
{
    ProbeWidget* outer = Make<ProbeWidget>("outer");
    ProbeWidget* inner = Make<ProbeWidget>("inner", nullptr, Vector4(0.1f, 0.1f, 0, 1));
    ProbeWidget* leaf = Make<ProbeWidget>("leaf", nullptr, Vector4(0.2f, 0.1f, 0, 1));
    leaf->size = Vector4(0.1f, 0.1f, 0, 1);
    inner->AddChild(leaf);
    outer->AddChild(inner);
    // The inner widget has to be fitted before the outer one measures it. The leaf ends at x 0.3,
    // so inner becomes 0.33 wide, ends at 0.1 + 0.33 = 0.43 and makes outer 0.46. In y the leaf
    // ends at 0.2, giving 0.23, then 0.33 and 0.36.
    outer->FitToChildren();
    EXPECT_NEAR(inner->size.x, 0.33f, 1e-6f);
    EXPECT_NEAR(outer->size.x, 0.46f, 1e-6f);
    EXPECT_NEAR(outer->size.y, 0.36f, 1e-6f);
}

TEST_F(GuiTest, MoveKeepsW)
{
    ProbeWidget* w = Make<ProbeWidget>("w", nullptr, Vector4(0, 0, 0, 1));
    // The offset comes with a w of 0, while the position's w has to remain 1, both in the returned
    // value and in the widget.
    Vector4 p = w->Move(Vector4(0.1f, 0.2f, 0, 0));
    EXPECT_FLOAT_EQ(p.x, 0.1f);
    EXPECT_FLOAT_EQ(p.y, 0.2f);
    EXPECT_EQ(p.w, 1.0f);
    EXPECT_EQ(w->position.w, 1.0f);
}

TEST_F(GuiTest, TypeNames)
{
    // ProbeWidget does not override GetTypeName and so reports the name of its base class.
    struct Case {
        GLWidget* widget;
        const char* name;
    } cases[] = {
        {Make<ProbeWidget>("p"), "GLWidget"},
        {Make<Button>("b", nullptr, Vector4(), nullptr, "b"), "Button"},
        {Make<Checkbox>("c", nullptr, Vector4(), nullptr, "c"), "Checkbox"},
        {Make<Optionbox>("o", nullptr, Vector4(), nullptr, "o"), "Optionbox"},
        {Make<Frame>("f", nullptr, Vector4(), nullptr, true), "Frame"},
        {Make<GLWindow>("w", nullptr, Vector4(), nullptr, "w", true), "GLWindow"},
        {Make<Label>("l", nullptr, Vector4(), nullptr, "l"), "Label"},
        {Make<Slider>("s", nullptr, Vector4(), nullptr, Vector4(0.5f, 0, 0, 1)), "Slider"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.widget->GetTypeName(), c.name);
}
