// Tests the drawing of Button.cpp, Checkbox.cpp, Optionbox.cpp, Frame.cpp,
// GLWindow.cpp, Label.cpp and Slider.cpp by the pixels it leaves.
#include "gui/Button.h"
#include "gui/Checkbox.h"
#include "gui/Frame.h"
#include "gui/GLWindow.h"
#include "gui/GUI.h"
#include "gui/Label.h"
#include "gui/Optionbox.h"
#include "gui/Slider.h"
#include "platform/OpenGL.h"
#include "tests/gui/ToolkitFixture.h"

#include <cmath>
#include <cstdlib>

using testsupport::Pixel;
using testsupport::ReadPixel;

namespace {

// The blue of 51 is the 0.2 in ClearAndDraw times 255; the two must be changed together.
const Pixel clearColour{0, 0, 51, 255};

// GUI units to window pixels for the 800 by 600 window.
int PixelX(float x)
{
    // At 800 by 600 one GUI unit is 300 pixels in both directions, so x = -0.5 gives 250 and x =
    // 0.5 gives 550.
    return static_cast<int>(std::lround((x * 600.0f / 800.0f + 1) * 400));
}
int PixelY(float y)
{
    // Counts rows from the bottom, as ReadPixel does: y = 0.3 gives 390.
    return static_cast<int>(std::lround((y + 1) * 300));
}

bool Near(Pixel p, Pixel q)
{
    // Alpha is left out of the comparison, and the margin of 2 allows for rounding.
    return std::abs(p.r - q.r) <= 2 && std::abs(p.g - q.g) <= 2 && std::abs(p.b - q.b) <= 2;
}

std::string Describe(Pixel p)
{
    return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
}

// A flat theme: every panel fills in (1, 0.5, 0) times its brightness and
// any text is drawn in that same colour, so only the panel's shape shows.
Theme* FlatTheme(float brightness)
{
    Theme* t = MakeTheme();
    t->fillColour = Vector4(1, 0.5f, 0, 1);
    // Only the text colour is scaled here. The fill gets its brightness from the widget's
    // highlight and the two factors below, so the caller has to pass the brightness that its
    // highlight will lead to, or the letters will show against the panel.
    t->textColour = Vector4(brightness, 0.5f * brightness, 0, 1);
    t->lineColour = Vector4(0, 1, 0, 1);
    t->fillAlpha = 1;
    t->dimFactor = 0.5f;
    t->brightFactor = 1.0f;
    t->pressOffset = Vector4(0.05f, -0.05f, 0, 1);
    return t;
}

void ClearAndDraw()
{
    glClearColor(0, 0, 0.2f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    GUIDraw();
}

} // namespace

// The highlight moves the brightness from the dim to the bright factor: 0.5 + 0.5 x (1 - 0.5) =
// 0.75 for the window. With the built-in chamfer of 0.1 and a height of 0.6, a cut of 0.18 means a
// factor of 3 for buttons, and 0.06 a factor of 1 for windows.
TEST_F(GuiGLTest, PanelsShowTheirCutCornersAndBrightness)
{
    struct Case {
        const char* kind;
        float highlight;
        float brightness;
        float cut; // corner cut length: cutFactor x chamfer x height
    } cases[] = {
        {"button", 0, 0.5f, 0.18f},
        {"button", 1, 1.0f, 0.18f},
        {"window", 0.5f, 0.75f, 0.06f},
    };
    for (const Case& c : cases) {
        Theme* theme = FlatTheme(c.brightness);
        const float x = -0.5f, y = -0.3f, w = 1.0f, h = 0.6f;
        GLWidget* widget;
        if (std::string(c.kind) == "button") {
            widget = Make<Button>("w", nullptr, Vector4(x, y, 0, 1), theme, "x");
        } else {
            widget = Make<GLWindow>("w", nullptr, Vector4(x, y, 0, 1), theme, "x", true);
        }
        // Set after construction to replace the size the widget chose for its short text.
        widget->size = Vector4(w, h, 0, 1);
        widget->highlight = c.highlight;
        guiRootWindows = {widget};
        ClearAndDraw();
        // The casts cut off the fraction: at 0.5 this is (127, 63, 0).
        const Pixel panel{static_cast<uint8_t>(255 * c.brightness), static_cast<uint8_t>(127.5f * c.brightness), 0,
                          255};
        const int inset = 3;
        // The corner probes are 3 pixels in from both sides, well within even the smaller cut of
        // 18 pixels. The probe at 0.75 of the cut from both sides is past the diagonal, as 0.75 +
        // 0.75 is more than 1, so it must show the panel. Together they catch a cut that is
        // missing or much too long.
        struct Probe {
            const char* where;
            int px, py;
            Pixel expected;
        } probes[] = {
            {"centre", PixelX(x + w / 2), PixelY(y + h / 2), panel},
            {"top-right (square)", PixelX(x + w) - inset, PixelY(y + h) - inset, panel},
            {"top-left (cut)", PixelX(x) + inset, PixelY(y + h) - inset, clearColour},
            {"bottom-right (cut)", PixelX(x + w) - inset, PixelY(y) + inset, clearColour},
            {"just inside the top-left cut", PixelX(x + c.cut * 0.75f), PixelY(y + h - c.cut * 0.75f), panel},
            {"outside", PixelX(x) - inset, PixelY(y + h / 2), clearColour},
        };
        for (const Probe& p : probes) {
            Pixel got = ReadPixel(p.px, p.py);
            EXPECT_TRUE(Near(got, p.expected)) << c.kind << " " << c.highlight << ", " << p.where << ": got "
                                               << Describe(got) << ", expected " << Describe(p.expected);
        }
    }
}

TEST_F(GuiGLTest, HeldButtonIsDrawnShiftedByThePressOffset)
{
    for (bool held : {false, true}) {
        Theme* theme = FlatTheme(0.5f);
        Button* button = Make<Button>("b", nullptr, Vector4(-0.5f, -0.3f, 0, 1), theme, "x");
        button->size = Vector4(1.0f, 0.6f, 0, 1);
        // Set directly to stand for a held button, so that no mouse input, which could also change
        // the highlight, is needed.
        button->checked = held;
        guiRootWindows = {button};
        ClearAndDraw();
        const Pixel panel{127, 63, 0, 255};
        // The offset (0.05, -0.05) is 15 pixels right and 15 down.
        int left = PixelX(-0.5f), right = PixelX(0.5f), mid = PixelY(0);
        // At rest the panel spans 250 to 550; held, it spans 265 to 565. So 255 is covered only at
        // rest, and 555 only while held.
        EXPECT_TRUE(Near(ReadPixel(left + 5, mid), held ? clearColour : panel)) << held;
        EXPECT_TRUE(Near(ReadPixel(right + 5, mid), held ? panel : clearColour)) << held;
        // The shifted top-right corner is at (565, 375), and this probe at (562, 372) lies 3
        // pixels inside it, which checks the shift downwards too.
        EXPECT_TRUE(Near(ReadPixel(right + 12, PixelY(0.3f) - 18), held ? panel : clearColour))
            << held; // square corner
    }
}

TEST_F(GuiGLTest, LaterChildAtLowDepthIsDrawnOnTop)
{
    Theme* red = FlatTheme(1.0f);
    red->fillColour = red->textColour = Vector4(1, 0, 0, 1);
    Theme* green = FlatTheme(1.0f);
    green->fillColour = green->textColour = Vector4(0, 1, 0, 1);
    Frame* frame = Make<Frame>("f", nullptr, Vector4(-0.5f, -0.5f, 0, 1), nullptr, false);
    Button* onTop = Make<Button>("top", frame, Vector4(0, 0, 0, 1), red, "x");
    Button* below = Make<Button>("below", frame, Vector4(0.2f, 0, 0, 1), green, "x");
    for (Button* b : {onTop, below}) {
        b->size = Vector4(0.6f, 0.6f, 0, 1);
        // Full highlight uses the bright factor of 1, so the panels show pure red and green.
        b->highlight = 1;
        frame->AddChild(b);
    }
    // The red button was added first, so in plain order the green one would cover it.
    onTop->depth = -1; // as an open list would be
    guiRootWindows = {frame};
    ClearAndDraw();
    // In the frame red spans 0 to 0.6 and green 0.2 to 0.8: 0.4 lies in both, and 0.7 in green
    // alone.
    Pixel overlap = ReadPixel(PixelX(-0.5f + 0.4f), PixelY(-0.5f + 0.3f));
    EXPECT_TRUE(Near(overlap, Pixel{255, 0, 0, 255})) << Describe(overlap);
    Pixel greenOnly = ReadPixel(PixelX(-0.5f + 0.7f), PixelY(-0.5f + 0.3f));
    EXPECT_TRUE(Near(greenOnly, Pixel{0, 255, 0, 255})) << Describe(greenOnly);
}

TEST_F(GuiGLTest, TextIsPrintedAtTheWidgetsOwnFontScale)
{
    Theme* small = MakeTheme();
    Theme* large = MakeTheme();
    large->fontScale = Vector4(0.2f, 0.3f, 0, 1);
    struct Scale : Label {
        using Label::Label;
        int Draw() override
        {
            // Must run before the scale is read: the font is shared, so its scale right after this
            // call is the one this label printed with.
            Label::Draw();
            x = guiFont.GetScaleX();
            y = guiFont.GetScaleY();
            return 1;
        }
        float x = 0, y = 0;
    };
    Scale* first = Make<Scale>("first", nullptr, Vector4(), small, "a");
    Scale* second = Make<Scale>("second", nullptr, Vector4(), large, "b");
    guiRootWindows = {first, second};
    ClearAndDraw();
    EXPECT_FLOAT_EQ(first->x, 0.04f);
    EXPECT_FLOAT_EQ(first->y, 0.05f);
    EXPECT_FLOAT_EQ(second->x, 0.2f);
}

TEST_F(GuiGLTest, EveryWidgetDrawsWithoutGLErrors)
{
    guiMarkCoords[4] = Vector4(0, 0, 1, 1);
    // The percent sign here, and the "%s" in the label below, check that widget texts are not
    // taken as format strings.
    GLWindow* window = Make<GLWindow>("w", nullptr, Vector4(-0.8f, -0.8f, 0, 1), nullptr, "Window 100%", true);
    Frame* frame = Make<Frame>("f", window, Vector4(0, 0.6f, 0, 1), nullptr, true);
    GLWidget* widgets[] = {
        Make<Button>("b", window, Vector4(0, 0, 0, 1), nullptr, "Button"),
        Make<Button>("i", window, Vector4(0.3f, 0, 0, 1), nullptr, Vector4(0.2f, 0.1f, 0, 1)),
        Make<Label>("l", window, Vector4(0, 0.15f, 0, 1), nullptr, "two\nlines %s"),
        Make<Slider>("h", window, Vector4(0, 0.3f, 0, 1), nullptr, Vector4(0.5f, 0, 0, 1)),
        Make<Slider>("v", window, Vector4(0.7f, 0, 0, 1), nullptr, Vector4(0, 0.5f, 0, 1)),
        Make<Checkbox>("c", window, Vector4(0, 0.45f, 0, 1), nullptr, "check"),
    };
    for (GLWidget* w : widgets)
        window->AddChild(w);
    Optionbox* option = Make<Optionbox>("o", frame, Vector4(0, 0, 0, 1), nullptr, "option");
    frame->AddChild(option);
    option->flash = 0.5f;
    window->AddChild(frame);
    // Comes after all children are added, the frame included, because the window is sized from
    // them.
    window->FitToChildren();
    guiRootWindows = {window};
    ClearAndDraw();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    GLint depth;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    // The modelview stack starts at depth 1, so any other value means that a push was left without
    // its pop. glGetError alone would miss that until the stack overflowed.
    EXPECT_EQ(depth, 1);
}
