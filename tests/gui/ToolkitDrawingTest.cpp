// Tests the drawing of Combobox.cpp, TabWindow.cpp, Textbox.cpp and
// MessageBox.cpp, and a whole layout (LayoutFile.cpp), by the pixels it leaves.
#include "gui/Button.h"
#include "gui/Combobox.h"
#include "gui/Frame.h"
#include "gui/GUI.h"
#include "gui/LayoutFile.h"
#include "gui/MessageBox.h"
#include "gui/SharedThemes.h"
#include "gui/TabWindow.h"
#include "gui/Textbox.h"
#include "gui/Theme.h"
#include "platform/OpenGL.h"
#include "tests/gui/ToolkitFixture.h"

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

using testsupport::Pixel;

namespace {

// Adds flat-coloured themes and pixel checks to the GL fixture. Some widgets read theme files of
// their own by fixed names, such as "combo_button.theme", so a test has to write such a file
// before it makes the widget.
class ToolkitDrawingTest : public GuiGLTest {
protected:
    // A theme file with one colour for text, lines and fills, square
    // corners, one-pixel lines and the given brightness factors.
    void WriteFlatTheme(const std::string& file, Vector4 colour, float dim = 1, float bright = 1)
    {
        ThemeValues v;
        // With text, lines and fills alike, a pixel that happens to hit a letter or an outline has
        // the same colour as the panel, and the probes need not avoid them.
        v.textColour = v.lineColour = v.fillColour = colour;
        v.chamfer = 0;
        v.lineWidth = 1;
        v.listAlpha = 1;
        v.dimFactor = dim;
        v.brightFactor = bright;
        Write(file, v.FileText());
    }
    Theme* FlatTheme(const std::string& file, Vector4 colour, float dim = 1, float bright = 1)
    {
        WriteFlatTheme(file, colour, dim, bright);
        // Reading a theme echoes its values to stderr; the capture keeps them out of the test
        // output.
        testsupport::StderrCapture quiet;
        quiet.Start();
        Theme* theme = SharedTheme(file);
        quiet.Stop();
        return theme;
    }
    void Draw()
    {
        // Black is what the probes expect where no widget was drawn. The depth buffer is cleared
        // as well, so that a second Draw in the same test does not depend on the first.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        GUIDraw();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // The pixel at a point in GUI units.
    static Pixel At(float x, float y)
    {
        Vector4 p = PixelOf(x, y, 800, 600);
        // PixelOf counts rows from the top and ReadPixel from the bottom, hence the subtraction.
        // The point (-0.4, -0.36) becomes about (280, 408) and is read at row 192. A point at y =
        // 1 would give row 600, one past the last, so probes must stay below the top edge.
        return testsupport::ReadPixel(static_cast<int>(p.x), 600 - static_cast<int>(p.y));
    }
    static void ExpectColour(Pixel p, int r, int g, int b)
    {
        // The margin of 2 absorbs the rounding of colours such as 0.5, which may be stored as 127
        // or 128.
        EXPECT_NEAR(p.r, r, 2);
        EXPECT_NEAR(p.g, g, 2);
        EXPECT_NEAR(p.b, b, 2);
    }
};

TEST_F(ToolkitDrawingTest, OpenListIsDrawnOverLaterSiblings)
{
    // The result is not needed: the call is made for the file, which the combo box reads for its
    // own button.
    FlatTheme("combo_button.theme", Vector4(0, 0, 1));
    Theme* blue = FlatTheme("blue.theme", Vector4(0, 0, 1));
    Theme* red = FlatTheme("red.theme", Vector4(1, 0, 0));
    Frame* frame = Make<Frame>("f", nullptr, Vector4(-0.5f, -0.5f, 0, 1), nullptr, false);
    guiRootWindows.push_back(frame);
    Combobox* combo = Make<Combobox>("cb", frame, Vector4(0, 0.3f, 0, 1), blue);
    for (const char* item : {"one", "two", "three", "four"})
        combo->AddItem(item);
    // Added after the combo box, under its list (0.3 down to -0.1).
    Button* below = Make<Button>("below", frame, Vector4(0.02f, 0.1f, 0, 1), red, "xxxxxxxxxx");
    frame->AddChild(combo);
    frame->AddChild(below);

    Draw();
    // The probe is at (0.1, 0.14) inside the frame: on the red button, and within the height the
    // list will cover once it is open.
    ExpectColour(At(-0.4f, -0.36f), 255, 0, 0);
    // The combo box is called directly and not through the frame, so the point is in the frame's
    // coordinates, just inside a box whose corner is at (0, 0.3).
    combo->MouseMove(0.15f, 0.35f);
    combo->MouseButtons(true, false, false);
    ASSERT_TRUE(combo->open);
    Draw();
    ExpectColour(At(-0.4f, -0.36f), 0, 0, 255);
    // Below the list, nothing.
    ExpectColour(At(-0.4f, -0.65f), 0, 0, 0);
}

TEST_F(ToolkitDrawingTest, CurrentTabIsAlwaysBright)
{
    // Must be written before the tabs are added. White at a dim factor of 0.5 gives 128, and at a
    // bright factor of 1 gives 255, so the two states are easy to tell apart.
    WriteFlatTheme("tabwin_button.theme", Vector4(1, 1, 1), 0.5f, 1);
    TabWindow* tw = Make<TabWindow>("tw", nullptr, Vector4(-0.8f, -0.5f, 0, 1), nullptr);
    guiRootWindows.push_back(tw);
    testsupport::StderrCapture quiet;
    quiet.Start();
    tw->AddTab(0, "AAAA");
    tw->AddTab(1, "BBBB");
    quiet.Stop();
    tw->AddTabChild(0, Make<Button>("c", tw, Vector4(0, 0, 0, 1), nullptr, Vector4(0.6f, 0.3f, 0, 1)));
    tw->FitToChildren();
    // The bounds hold the lower corner in x and y and the upper corner in z and w. They are read
    // after FitToChildren, when the window has its final layout.
    auto centre = [](const GLWidget* w) {
        Vector4 b = w->GetBounds();
        return Vector4((b.x + b.z) / 2, (b.y + b.w) / 2, 0, 1);
    };
    Vector4 a = centre(tw->pages[0].tabButton), b = centre(tw->pages[1].tabButton);

    Draw();
    ExpectColour(At(a.x, a.y), 255, 255, 255);
    ExpectColour(At(b.x, b.y), 128, 128, 128);

    // Pressing B makes it current; A fades once it is updated.
    guiFadeRate = 1;
    tw->MouseMove(b.x, b.y);
    tw->MouseButtons(true, false, false);
    tw->MouseButtons(false, false, false);
    // Moves the pointer off both tab buttons. If it stayed on B, B could be bright from hovering
    // alone, and the check would say nothing about the current tab.
    tw->MouseMove(0.9f, 0.9f);
    tw->Update(10);
    tw->Update(10);
    Draw();
    ExpectColour(At(a.x, a.y), 128, 128, 128);
    ExpectColour(At(b.x, b.y), 255, 255, 255);
}

TEST_F(ToolkitDrawingTest, TextBoxPanelIsOpaque)
{
    ThemeValues v;
    v.textColour = Vector4(0.2f, 0.6f, 1.0f);
    v.dimFactor = 0.5f;
    v.chamfer = 0;
    Write("box.theme", v.FileText());
    testsupport::StderrCapture quiet;
    quiet.Start();
    Theme* theme = SharedTheme("box.theme");
    Textbox* box = Make<Textbox>("t", nullptr, Vector4(-0.2f, -0.1f, 0, 1), theme, 10, 3);
    quiet.Stop();
    guiRootWindows.push_back(box);
    // Whatever blending earlier drawing left on, the panel covers what is under it.
    glEnable(GL_BLEND);
    // GL_ONE, GL_ONE adds each colour to what is already there, so layers drawn over one another
    // would come out too bright.
    glBlendFunc(GL_ONE, GL_ONE);
    Draw();
    Vector4 b = box->GetBounds();
    // The panel takes the text colour times the dim factor, not the fill colour: (0.2, 0.6, 1.0) x
    // 0.5 x 255 is about (26, 77, 128).
    ExpectColour(At((b.x + b.z) / 2, (b.y + b.w) / 2), 26, 77, 128);
    ExpectColour(At(b.z + 0.05f, (b.y + b.w) / 2), 0, 0, 0);
}

TEST_F(ToolkitDrawingTest, MessageBoxIsCentredOnTheScreen)
{
    WriteFlatTheme("messagebox.theme", Vector4(0, 1, 0));
    MessageBox("Centred", MessageBoxYesNoCancel);
    Draw();
    Vector4 b = GetWidget("__msgbox")->GetBounds();
    // One GUI unit is 300 pixels, so the probes lie 3 pixels inside and 6 pixels outside the
    // bounds. They run along the two axes through the origin, so the box has to cover the centre
    // of the screen as well as match its own bounds.
    const float inset = 0.01f, outside = 0.02f;
    for (float x : {b.x + inset, 0.0f, b.z - inset})
        ExpectColour(At(x, 0), 0, 255, 0);
    for (float y : {b.y + inset, b.w - inset})
        ExpectColour(At(0, y), 0, 255, 0);
    ExpectColour(At(b.x - outside, 0), 0, 0, 0);
    ExpectColour(At(b.z + outside, 0), 0, 0, 0);
    ExpectColour(At(0, b.w + outside), 0, 0, 0);
}

// With the real font and every record kind: the reader's progress lines in
// order, and a GUI that draws without GL errors, a long text included.
TEST_F(ToolkitDrawingTest, WholeLayoutLoadsAndDraws)
{
    const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    Write("gui.cfg", font + "\nunused\n0 0 0.25 0.25\n0.25 0 0.5 0.25\n0.5 0 0.75 0.25\n0.75 0 1 0.25\n"
                            "0 0.25 0.25 0.5\n0.005\n");
    // The combo box's and tab window's button themes are not written here, so those reads fall
    // back to the built-in values.
    Write("panel.theme", ThemeValues().FileText());
    std::string err = Load("// every record\n"
                           "CONF gui.cfg\n"
                           "CADD Win panel NULL 0 0 1 Background colour\n"
                           "THEM panel.theme x\n"
                           "CADD Slide red panel 0.05 0.1 0.5 0\n"
                           "CADD Label status panel 0.05 0.3 Status:\\nnone\n"
                           "CADD Frame box panel 0.05 0.5 1\n"
                           "CADD Butt exitbut box 0.01 0.01 Exit\n"
                           "CADD Check check box 0.2 0.01 Check\n"
                           "CADD Opt opt box 0.4 0.01 Option\n"
                           "CADD Combo combo1 panel 0.6 0.1\n"
                           "TEXT combo1 First\n"
                           "TEXT combo1 Second\n"
                           "CADD TWin tabs NULL -0.9 -0.9\n"
                           "NTAB tabs 0 One\n"
                           "NTAB tabs 1 Two\n"
                           "TADD 0 tabs Text text 0 0 20 3\n"
                           "TADD 1 tabs Butt image 0 0 TEX 0.2 0.1\n"
                           "CHLD\n"
                           "SOLID\n"
                           "CENTRE panel\n");
    // clang-format off
    const std::vector<std::string> expected = {
        "reading theme default.theme", "Loading " + font,        "Loaded.",
        "adding a 'Win' - panel",      "adding window panel 1",  "reading theme panel.theme",
        "adding a 'Slide' - red",      "adding a 'Combo' - combo1", "reading theme combo_button.theme",
        "adding a 'TWin' - tabs",      "added tabwindow",        "reading theme tabwin_button.theme",
        "adding a 'Text' - text",      "textbox 20 3",           "adding a '' - ",
    };
    // clang-format on
    std::istringstream lines(err);
    std::string line;
    for (const std::string& want : expected) {
        // Skips lines that are not listed, such as echoed theme values. The stream is never
        // rewound, so each wanted line has to come after the one before it; if the text runs out
        // first, the assertion below fails.
        while (std::getline(lines, line) && line != want) {
        }
        ASSERT_EQ(line, want) << "missing or out of order\n" << err;
    }
    Draw();

    Textbox* text = dynamic_cast<Textbox*>(GetWidget("text"));
    ASSERT_NE(text, nullptr);
    text->hover = true;
    // Both lines are far longer than the 20 by 3 box, and the percent signs would do harm if the
    // text were ever used as a format string.
    text->beforeCaret = std::string(300, 'w') + "\n" + std::string(300, '%');
    text->SetText(text->beforeCaret);
    // This call takes window pixels, not GUI units: (400, 300) is the middle of the window.
    GUIMouseMove(Vector4(400, 300, 0, 1));
    GUIMouseButtons(true, false, false);
    GUIMouseButtons(false, false, false);
    unsigned char keys[512];
    std::memset(keys, 0, sizeof keys);
    keys[static_cast<int>('x')] = 1;
    GUIKeyInput(keys);
    GUIUpdate(16);
    Draw();
    // The roots are "panel" and "tabs", the two widgets whose parent is NULL in the layout.
    EXPECT_EQ(guiRootWindows.size(), 2u);
}

} // namespace
